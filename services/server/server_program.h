#pragma once

#include <variant>

#include "services/service_host.h"

/// velk-server: the backend, and beside it the realtime server, for several players until it is told to stop.
namespace services {

/// The options, or the exit status after help was asked for or the line was wrong, which is printed.
std::variant<ServiceOptions, int> ParseServerCommandLine(int argumentCount, char** arguments);

/// Parses the command line and serves until SIGINT or SIGTERM. The exit status of the program.
int RunServer(int argumentCount, char** arguments);

}  // namespace services
