#include "apps/launcher/launcher.h"

#include <chrono>
#include <thread>

#include "apps/launcher/start_settings.h"
#include "engine/assets/assets.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/data_folder.h"
#include "engine/host/window.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/backend/service_start.h"
#include "game/core/velk.h"
#include "game/core/velk_screen.h"
#include "game/platform/i_platform.h"
#include "services/service_host.h"
#include "services/wire/signature.h"

namespace velk {
namespace fs = std::filesystem;
namespace {

// A frame after a stall covers no more than this, so that physics does not try to catch up on it all at once.
constexpr double kLongestFrame = 0.25;  // seconds

/// Sleeps out what is left of the frame that began at `start`, when the game asks for a frame rate.
void PaceFrame(double start) {
    int rate = engine::Time::targetFrameRate();
    if (rate <= 0) return;
    double left = start + 1.0 / rate - engine::Clock::Monotonic();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

std::unique_ptr<services::ServiceHost>& Services() {
    static std::unique_ptr<services::ServiceHost> running;
    return running;
}

/// The command line has checked the address.
bool JoinServer(const LaunchOptions& options) {
    std::optional<std::string> key = services::wire::ParseSigningKey(options.signingKey);
    if (!key) {
        engine::LogError("Joining {} takes the signing key of that server: --signing-key HEX", options.server);
        return false;
    }
    std::size_t colon = options.server.rfind(':');
    SetServiceStart({
        .backendAddress = "http://" + options.server + "/",
        .realtimeHost = options.server.substr(0, colon),
        .realtimePort = engine::ParseInt(options.server.substr(colon + 1)).value_or(0),
        .signingKey = std::move(*key),
    });
    return true;
}

bool StartServices(const LaunchOptions& options) {
    StopServices();
    if (!options.server.empty()) return JoinServer(options);
    services::ServiceOptions serviceOptions = services::EmbeddedServiceOptions(engine::DataFolder() / "services");
    if (!options.signingKey.empty()) serviceOptions.signingKey = options.signingKey;
    std::string host = serviceOptions.listenAddress;
    Services() = services::ServiceHost::Start(std::move(serviceOptions));
    if (!Services()) return false;
    services::Backend& backend = Services()->backend();
    SetServiceStart({
        .backendAddress = backend.address(),
        .realtimeHost = host,
        .realtimePort = Services()->port(),
        .signingKey = backend.signingKey(),
    });
    return true;
}

/// The state holders of a scene that has just woken, before they start: the backend client learns where the
/// backend is and the key they share, and the first run speaks English until the platform sets the player's
/// language. Holders that know already are left as they are.
void SetUpStateHolders(const std::string&) {
    const ServiceStart& start = GetServiceStart();
    if (Velk::SS && !Velk::SS->hasSigningKey() && !start.signingKey.empty()) {
        Velk::SS->phpServer = start.backendAddress;
        Velk::SS->SetSigningKey(start.signingKey);
    }
    if (Velk::GPS && Velk::GPS->locale() == LocaleEnum::BAD) Velk::GPS->SetLocale(LocaleEnum::en_US);
}

}  // namespace

void StopServices() {
    if (Services()) Services()->Stop();
    Services().reset();
    SetServiceStart({});
}

bool StartGame(const LaunchOptions& options) {
    if (!options.dataDir.empty()) engine::SetDataFolder(fs::absolute(options.dataDir));
    if (!StartServices(options)) return false;

    std::shared_ptr<StartSettings> settings = engine::LoadAsset<StartSettings>("config/start");
    if (!settings || !engine::SceneExists(settings->firstScene)) {
        engine::LogError("config/start names no scene that exists: '{}'", settings ? settings->firstScene : "");
        return false;
    }
    engine::OnSceneLoaded(&SetUpStateHolders);
    engine::LoadScene(settings->firstScene);
    return true;
}

int RunGame(int argumentCount, char** arguments) {
    std::variant<GameOptions, int> parsed = ParseGameCommandLine(argumentCount, arguments);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    const GameOptions& options = std::get<GameOptions>(parsed);

    engine::Window& window = engine::Window::Instance();
    if (!window.Open("Velk", options.windowSize, engine::Window::Mode::Shown)) return kExitNoWindow;
    if (!StartGame(options.launch)) return 1;
    // The full-screen key's last choice, which needed the data folder that the start has set.
    if (engine::Window::RememberedFullscreen()) VelkScreen::SetFullScreen(true);

    bool closing = false;
    window.closeRequested.Add([&closing] { closing = true; });
    double last = engine::Clock::Monotonic();
    while (!closing && window.isOpen()) {
        double now = engine::Clock::Monotonic();
        engine::RunFrame(std::min(now - last, kLongestFrame), true);
        window.Present();
        last = now;
        PaceFrame(now);
    }
    engine::ResetWorld();
    StopServices();
    window.Close();
    return 0;
}

}  // namespace velk
