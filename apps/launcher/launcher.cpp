#include "apps/launcher/launcher.h"

#include <CLI/CLI.hpp>

#include "apps/launcher/start_settings.h"
#include "engine/assets/assets.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/data_folder.h"
#include "engine/host/window.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"

namespace velk {
namespace fs = std::filesystem;
namespace {

constexpr engine::Vec2Int kWindowSize{1280, 720};
// A frame after a stall covers no more than this, so that physics does not try to catch up on it all at once.
constexpr double kLongestFrame = 0.25;  // seconds

std::string CheckServer(const std::string& address) {
    std::size_t colon = address.rfind(':');
    std::optional<int> port = colon == std::string::npos ? std::nullopt : engine::ParseInt(address.substr(colon + 1));
    if (colon == 0 || !port || *port < 1 || *port > 65535) return "expected HOST:PORT, with a port from 1 to 65535";
    return {};
}

std::string CheckWindowSize(const std::string& size) {
    std::size_t x = size.find('x');
    std::optional<int> width = engine::ParseInt(size.substr(0, x));
    std::optional<int> height = x == std::string::npos ? std::nullopt : engine::ParseInt(size.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1) return "expected WIDTHxHEIGHT in pixels, such as 1280x720";
    return {};
}

engine::Vec2Int ParseWindowSize(const std::string& size) {
    if (size.empty()) return kWindowSize;
    std::size_t x = size.find('x');
    return {*engine::ParseInt(size.substr(0, x)), *engine::ParseInt(size.substr(x + 1))};
}

}  // namespace

void AddLaunchOptions(CLI::App& app, LaunchOptions& options) {
    app.add_option("--data-dir", options.dataDir,
                   "Folder for preferences and the account (default $XDG_DATA_HOME/velk)");
    app.add_option("--server", options.server, "Join the velk-server at HOST:PORT")->check(CheckServer, "HOST:PORT");
}

bool StartGame(const LaunchOptions& options) {
    if (!options.dataDir.empty()) engine::SetDataFolder(fs::absolute(options.dataDir));
    if (!options.server.empty()) engine::LogWarning("Joining a server comes with the services; playing here instead");

    std::shared_ptr<StartSettings> settings = engine::LoadAsset<StartSettings>("config/start");
    if (!settings || !engine::SceneExists(settings->firstScene)) {
        engine::LogError("config/start names no scene that exists: '{}'", settings ? settings->firstScene : "");
        return false;
    }
    engine::LoadScene(settings->firstScene);
    return true;
}

int RunGame(int argumentCount, char** arguments) {
    CLI::App app("Velk, a shooter in block worlds");
    LaunchOptions options;
    std::string windowSize;
    AddLaunchOptions(app, options);
    app.add_option("--window", windowSize, "Size of the window in pixels (default 1280x720)")
        ->check(CheckWindowSize, "WxH");
    CLI11_PARSE(app, argumentCount, arguments);

    engine::Window& window = engine::Window::Instance();
    if (!window.Open("Velk", ParseWindowSize(windowSize), engine::Window::Mode::Shown)) return 1;
    if (!StartGame(options)) return 1;

    bool closing = false;
    window.closeRequested.Add([&closing] { closing = true; });
    double last = engine::Clock::Monotonic();
    while (!closing && window.isOpen()) {
        double now = engine::Clock::Monotonic();
        engine::RunFrame(std::min(now - last, kLongestFrame), true);
        window.Present();
        last = now;
    }
    engine::ResetWorld();
    window.Close();
    return 0;
}

}  // namespace velk
