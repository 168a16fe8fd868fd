/*
 * Turns the command line into ServiceOptions, starts the services from them and holds the calling
 * thread until a signal ends the program. Each option's text is checked alone while the line is
 * parsed, and the regions are checked against one another once the list is whole. RunServer needs
 * its order of steps: the ending signals are blocked, then the host is started, and only then does
 * the thread wait for a signal and stop the host.
 */
#include "services/server/server_program.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/wire/signature.h"

namespace services {
namespace {

constexpr int kHighestPort = 65535;

std::filesystem::path DefaultDataFolder() {
    // An empty variable counts as unset. Without HOME either, the folder is
    // .local/share/velk-server below the working directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "velk-server";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "velk-server";
}

sigset_t EndSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

}  // namespace

std::optional<wire::ListedRegion> ReadRegionOption(std::string_view text) {
    std::size_t equals = text.find('=');
    int code = wire::ParseRegion(text.substr(0, equals));
    // Without an equals sign, substr(0, npos) is the whole text, so one call reads the name in
    // both forms. A name with a slash is refused even when ParseRegion finds a code for it.
    if (code == wire::kNoRegion || text.substr(0, equals).find('/') != std::string_view::npos) return std::nullopt;
    if (equals == std::string_view::npos) return wire::ListedRegion{.code = code, .port = 0};
    std::optional<int> port = engine::ParseInt(text.substr(equals + 1));
    // 0 is refused because it marks a region without a port of its own: "eu" gives port 0,
    // "eu=5056" gives 5056 and "eu=0" gives nothing.
    if (!port || *port < 1 || *port > kHighestPort) return std::nullopt;
    return wire::ListedRegion{.code = code, .port = *port};
}

std::string CheckRegions(const std::vector<wire::ListedRegion>& regions) {
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].port == 0 && i > 0) return "only the first region may go without a port";
        // Comparing with the earlier regions alone meets each pair once: with ports 0, 5056 and
        // 5056, the third is caught against the second.
        for (std::size_t j = 0; j < i; ++j) {
            if (regions[j].code == regions[i].code) return "a region comes twice";
            if (regions[j].port != 0 && regions[j].port == regions[i].port) return "two regions share a port";
        }
    }
    return {};
}

std::variant<ServiceOptions, int> ParseServerCommandLine(int argumentCount, char** arguments) {
    ServiceOptions options{.dataFolder = DefaultDataFolder(), .port = 9933};
    options.contentFolder = engine::ProgramFolder() / "content";
    std::string signingKey;

    CLI::App app("Runs the game's backend and realtime server for several players.");
    app.add_option("--listen", options.listenAddress, "the address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "the backend on this TCP port, the realtime server on this UDP port")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--data-dir", options.dataFolder, "where the database and the keys are kept");
    app.add_option("--signing-key", signingKey,
                   "32 hexadecimal digits shared with the clients; without it the key "
                   "kept in the data folder, made on the first start")
        ->check(
            [](const std::string& key) { return wire::ParseSigningKey(key) ? "" : "expected 32 hexadecimal digits"; });
    std::vector<std::string> regions;
    app.add_option("--region", regions,
                   "a region to serve, as NAME or NAME=UDP-PORT (eu, us, asia ...), once for each; the first "
                   "without a port takes --port, and without any one region, eu, is served there")
        ->check([](const std::string& text) { return ReadRegionOption(text) ? "" : "expected NAME or NAME=PORT"; });
    try {
        app.parse(argumentCount, arguments);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a ParseError; exit prints the help or the fault and
        // returns the matching status.
        return app.exit(error);
    }
    if (!signingKey.empty()) options.signingKey = signingKey;
    // Each text has already passed ReadRegionOption in the option's check, so the result holds a
    // value here.
    for (const std::string& text : regions) options.regions.push_back(*ReadRegionOption(text));
    if (std::string fault = CheckRegions(options.regions); !fault.empty()) {
        std::fprintf(stderr, "--region: %s\n", fault.c_str());
        return EXIT_FAILURE;
    }
    return options;
}

int RunServer(int argumentCount, char** arguments) {
    std::variant<ServiceOptions, int> parsed = ParseServerCommandLine(argumentCount, arguments);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    ServiceOptions options = std::move(std::get<ServiceOptions>(parsed));
    engine::SetPrintedLogLevel(engine::LogLevel::Info);

    // Blocked before any thread starts, so that every thread leaves them to sigwait.
    sigset_t signals = EndSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::unique_ptr<ServiceHost> host = ServiceHost::Start(std::move(options));
    if (!host) return EXIT_FAILURE;
    int received = 0;
    // A signal that came during the start is still pending and is taken at once. Which of the two
    // it was makes no difference.
    sigwait(&signals, &received);
    engine::Log("velk-server: stopping");
    host->Stop();
    return EXIT_SUCCESS;
}

}  // namespace services
