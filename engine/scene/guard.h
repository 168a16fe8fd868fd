#pragma once

#include <exception>
#include <string_view>

namespace engine {

void LogEscapedException(std::string_view where, std::string_view what, const std::exception& exception);

/// The last guard around foreign code: an exception is logged as an error, and the engine goes on.
template <class Function>
void Guard(std::string_view where, Function&& function) {
    try {
        function();
    } catch (const std::exception& exception) {
        LogEscapedException(where, {}, exception);
    }
}

}  // namespace engine
