#pragma once

#include <string>

namespace CLI {
class App;
}

/// The start-up that velk and velk-drive share: their common options, the data folder and the first scene.
namespace velk {

struct LaunchOptions {
    std::string dataDir;  // empty for $XDG_DATA_HOME/velk
    std::string server;   // HOST:PORT of a velk-server, empty for the services inside this process
};

void AddLaunchOptions(CLI::App& app, LaunchOptions& options);

/// Makes the data folder and asks for the first scene of config/start.yaml, which loads in the next frame. False,
/// with the reason logged, when either fails.
bool StartGame(const LaunchOptions& options);

/// velk's main: parses the command line, opens the window and runs frames on real time until it is closed.
int RunGame(int argumentCount, char** arguments);

}  // namespace velk
