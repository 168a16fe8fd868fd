#pragma once

#include <exception>
#include <string_view>

namespace engine {

void LogEscapedException(std::string_view where, std::string_view what, const std::exception& exception);
/// For something thrown that is no std::exception.
void LogEscapedException(std::string_view where, std::string_view what);

/// The last guard around foreign code: an exception is logged as an error, and the engine goes on. False when one
/// was thrown. `what` names the callback of `where`, as in "Probe" and "Update".
template <class Function>
bool Guard(std::string_view where, std::string_view what, Function&& function) {
    try {
        function();
        return true;
    } catch (const std::exception& exception) {
        LogEscapedException(where, what, exception);
    } catch (...) {
        LogEscapedException(where, what);
    }
    return false;
}

template <class Function>
bool Guard(std::string_view where, Function&& function) {
    return Guard(where, {}, function);
}

}  // namespace engine
