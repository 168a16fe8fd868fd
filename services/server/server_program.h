#pragma once

/// velk-server: the backend, and beside it the realtime server, for several players until it is told to stop.
namespace services {

/// Parses the command line and serves until SIGINT or SIGTERM. The exit status of the program.
int RunServer(int argumentCount, char** arguments);

}  // namespace services
