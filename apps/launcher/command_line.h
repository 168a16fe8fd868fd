#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/math.h"

/// The command lines of velk and velk-drive. They are parsed in one file, since CLI11 takes seconds to compile.
namespace velk {

struct LaunchOptions {
    std::string dataDir;     // empty for $XDG_DATA_HOME/velk
    std::string server;      // HOST:PORT of a velk-server, empty for the services inside this process
    std::string signingKey;  // 32 hexadecimal digits, the server's; empty for the key the services keep
};

struct GameOptions {
    LaunchOptions launch;
    engine::Vec2Int windowSize{1280, 720};  // pixels
};

struct DriveOptions {
    LaunchOptions launch;
    bool window = false;    // draw every frame, in a window that shows
    bool realTime = false;  // frames follow the wall clock
    std::uint64_t seed = 1;
    std::string script;
    std::vector<std::string> arguments;  // the script's
};

/// The options, or the exit status after help was asked for or the line was wrong, which is printed.
std::variant<GameOptions, int> ParseGameCommandLine(int argumentCount, char** arguments);
std::variant<DriveOptions, int> ParseDriveCommandLine(int argumentCount, char** arguments);

}  // namespace velk
