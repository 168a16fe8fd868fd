/*
 * Turns the argument lists of the two programs into option structs, or into an exit status when
 * CLI11 ends the parse. AddLaunchOptions registers what both share and each parser adds its own.
 * CLI11 keeps references to the fields and fills them during parse, so the struct must exist
 * before the options are added. The checks run inside parse, so the code after it can rely on the
 * format of each checked value.
 */
#include "apps/launcher/command_line.h"

#include <CLI/CLI.hpp>

#include "engine/base/text.h"
#include "services/wire/signature.h"

namespace velk {
namespace {

// An empty result tells CLI11 that the value is good; other text is the error to show. The last
// colon splits the address, so "[::1]:7000" has port 7000, while ":7000" fails for want of a host.
std::string CheckServer(const std::string& address) {
    std::size_t colon = address.rfind(':');
    std::optional<int> port = colon == std::string::npos ? std::nullopt : engine::ParseInt(address.substr(colon + 1));
    if (colon == 0 || !port || *port < 1 || *port > 65535) return "expected HOST:PORT, with a port from 1 to 65535";
    return {};
}

// Without an 'x' the whole text is read as the width, but the height stays empty, so "1280" gives
// nothing. "1280x720" gives {1280, 720}, and "0x720" fails because both sides must be at least 1.
std::optional<engine::Vec2Int> ParseSize(const std::string& size) {
    std::size_t x = size.find('x');
    std::optional<int> width = engine::ParseInt(size.substr(0, x));
    std::optional<int> height = x == std::string::npos ? std::nullopt : engine::ParseInt(size.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    return engine::Vec2Int{*width, *height};
}

void AddLaunchOptions(CLI::App& app, LaunchOptions& options) {
    app.add_option("--data-dir", options.dataDir,
                   "Folder for preferences and the account (default $XDG_DATA_HOME/velk)")
        ->type_name("DIR");
    app.add_option("--server", options.server, "Join the velk-server at HOST:PORT")
        ->check(CheckServer)
        ->type_name("HOST:PORT");
    app.add_option("--signing-key", options.signingKey, "The signing key of the server, as velk-server was given it")
        ->check([](const std::string& key) {
            return services::wire::ParseSigningKey(key) ? "" : "expected 32 hexadecimal digits";
        })
        ->type_name("HEX");
}

/// CLI11's own exit status, with its message printed.
int Failed(const CLI::App& app, const CLI::ParseError& error) { return app.exit(error); }

}  // namespace

std::variant<GameOptions, int> ParseGameCommandLine(int argumentCount, char** arguments) {
    CLI::App app("Velk, a shooter in block worlds");
    GameOptions options;
    std::string windowSize;
    AddLaunchOptions(app, options.launch);
    auto checkSize = [](const std::string& size) {
        return ParseSize(size) ? "" : "expected WIDTHxHEIGHT in pixels, such as 1280x720";
    };
    app.add_option("--window", windowSize, "Size of the window in pixels (default 1280x720)")
        ->check(checkSize)
        ->type_name("WxH");
    try {
        app.parse(argumentCount, arguments);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here too, since CLI11 throws it as a ParseError.
        return Failed(app, error);
    }
    // The check has accepted this same text during the parse, so there is a value to take. Without
    // the option the default size stays.
    if (!windowSize.empty()) options.windowSize = *ParseSize(windowSize);
    return options;
}

std::variant<DriveOptions, int> ParseDriveCommandLine(int argumentCount, char** arguments) {
    CLI::App app("velk-drive: plays the game under a Lua script");
    DriveOptions options;
    AddLaunchOptions(app, options.launch);
    app.add_flag("--window", options.window, "Draw every frame in a window");
    app.add_flag("--real-time", options.realTime, "Follow the wall clock instead of a virtual one");
    app.add_option("--seed", options.seed, "Seed of the game's random numbers")->type_name("N");
    app.footer("SCRIPT.lua [ARG...]: the script, and its own arguments as arg[1]... and ...");
    app.prefix_command();  // all from the script on is the script's, options included
    try {
        app.parse(argumentCount, arguments);
    } catch (const CLI::ParseError& error) {
        return Failed(app, error);
    }
    std::vector<std::string> rest = app.remaining();
    if (rest.empty()) {
        fmt::print(stderr, "{}\nSCRIPT.lua is missing\n", app.help());
        return 2;
    }
    options.script = rest.front();
    // With "a.lua 3 --fast" the script is "a.lua" and its arguments are "3" and "--fast".
    options.arguments.assign(rest.begin() + 1, rest.end());
    // Joining a server turns real time on even when the flag was not given.
    if (!options.launch.server.empty()) options.realTime = true;
    return options;
}

}  // namespace velk
