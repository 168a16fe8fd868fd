#include "apps/launcher/launcher.h"

#include "apps/launcher/start_settings.h"
#include "engine/assets/assets.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/host/data_folder.h"
#include "engine/host/window.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"

namespace velk {
namespace fs = std::filesystem;
namespace {

// A frame after a stall covers no more than this, so that physics does not try to catch up on it all at once.
constexpr double kLongestFrame = 0.25;  // seconds

}  // namespace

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
    std::variant<GameOptions, int> parsed = ParseGameCommandLine(argumentCount, arguments);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const GameOptions& options = std::get<GameOptions>(parsed);

    engine::Window& window = engine::Window::Instance();
    if (!window.Open("Velk", options.windowSize, engine::Window::Mode::Shown)) return 1;
    if (!StartGame(options.launch)) return 1;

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
