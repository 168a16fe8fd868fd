#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/service_host.h"

/// velk-server: the backend, and beside it the realtime server, for several players until it is told to stop.
namespace services {

/// A region of "--region": a name, or a name, "=" and a UDP port from 1 to 65535.
std::optional<wire::ListedRegion> ReadRegionOption(std::string_view text);
/// Why the regions cannot be served together, or nothing: a name or a port twice, or a region after the first
/// without a port of its own.
std::string CheckRegions(const std::vector<wire::ListedRegion>& regions);

/// The options, or the exit status after help was asked for or the line was wrong, which is printed.
std::variant<ServiceOptions, int> ParseServerCommandLine(int argumentCount, char** arguments);

/// Parses the command line and serves until SIGINT or SIGTERM. The exit status of the program.
int RunServer(int argumentCount, char** arguments);

}  // namespace services
