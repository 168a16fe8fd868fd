/*
 * Writes the error line for an exception that Guard caught, as in "Exception in Probe.Update:
 * text", without the dot when what is empty.
 */
#include "engine/scene/guard.h"

#include "engine/base/log.h"

namespace engine {

void LogEscapedException(std::string_view where, std::string_view what, const std::exception& exception) {
    LogError("Exception in {}{}{}: {}", where, what.empty() ? "" : ".", what, exception.what());
}

void LogEscapedException(std::string_view where, std::string_view what) {
    LogError("Exception in {}{}{}: something that is no std::exception", where, what.empty() ? "" : ".", what);
}

}  // namespace engine
