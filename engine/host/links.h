#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Opens a web address in the system's browser. Only http and https addresses are taken, and they reach the opener
/// as one argument, never through a shell. False, with an error logged, for anything else or when no opener starts.
bool OpenLink(std::string_view address);

/// Takes the place of the system's opener for the addresses that pass the check, as a driven game's does, which
/// notes them and starts no browser; an empty one gives the place back.
using LinkOpener = std::function<bool(const std::string& address)>;
void SetLinkOpener(LinkOpener opener);

}  // namespace engine
