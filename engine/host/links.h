#pragma once

#include <string_view>

namespace engine {

/// Opens a web address in the system's browser. Only http and https addresses are taken, and they reach the opener
/// as one argument, never through a shell. False, with an error logged, for anything else or when no opener starts.
bool OpenLink(std::string_view address);

}  // namespace engine
