// The state holder's telemetry and tools: the frame rate and ping, the play-time statistics, the frame-rate lock,
// the full-screen and screenshot keys and the console commands that it offers.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/host/device.h"
#include "engine/host/window.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/widgets/immediate.h"
#include "game/backend/content_delivery.h"
#include "game/backend/server_script.h"
#include "game/core/console/gui_console.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/core/velk_screen.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"
#include "game/platform/velk_analytics.h"

namespace velk {
namespace {

constexpr int kFrameRate = 60;
constexpr int kLockedFrameRate = 30;
constexpr double kTelemetryPeriod = 1;  // seconds
constexpr float kSmoothing = 0.2f;      // share of the newest frame in the smoothed frame time
constexpr float kDesignHeight = 600;    // units of the interface's height
const engine::Color kLabelColor{0.95f, 0.96f, 0.98f, 1};

/// The analytics statistic that each length of play sends once.
constexpr std::array<std::pair<float, std::string_view>, 8> kPlayTimes{{
    {30, "play30sec"},
    {60, "play1min"},
    {120, "play2min"},
    {300, "play5min"},
    {600, "play10min"},
    {1200, "play20min"},
    {3600, "play60min"},
    {7200, "play120min"},
}};

}  // namespace

void ObjectsHolderScript::SchedulePlayTime() {
    for (const auto& [seconds, name] : kPlayTimes) {
        CallLater(seconds, [name] { VelkAnalytics::SendStat(name); });
    }
}

void ObjectsHolderScript::SetFpslock(bool value) {
    if (value == _fpslock) return;
    _fpslock = value;
    engine::Time::SetTargetFrameRate(value ? kLockedFrameRate : kFrameRate);
}

int ObjectsHolderScript::GetFPS() const { return static_cast<int>(std::lround(fps)); }

void ObjectsHolderScript::ResetFPS() {
    accum = 0;
    frames = 0;
    fps = 0;
    timeleft = updateFPSInterval;
}

// On the unscaled clock, so that a paused or slowed game still shows how fast it draws.
void ObjectsHolderScript::MeasureFrame() {
    float delta = engine::Time::unscaledDelta();
    if (delta <= 0) return;
    smoothDelta = smoothDelta <= 0 ? delta : smoothDelta + (delta - smoothDelta) * kSmoothing;
    if (engine::Time::unscaledNow() >= nextTelemetry) {
        CurrentPing = OrdaneNetwork::GetPing();
        CurrentFPS = static_cast<int>(std::lround(1 / smoothDelta));
        nextTelemetry = engine::Time::unscaledNow() + kTelemetryPeriod;
    }
    timeleft -= delta;
    accum += 1 / delta;
    ++frames;
    if (timeleft <= 0) {
        fps = accum / static_cast<float>(frames);
        timeleft = updateFPSInterval;
        accum = 0;
        frames = 0;
    }
}

void ObjectsHolderScript::Update() {
    MeasureFrame();
    if (engine::Input::KeyUp("f12")) VelkScreen::SetFullScreen(!VelkScreen::fullScreen());
    if (engine::Input::KeyUp("f11") && Velk::SN) Velk::SN->TakeScreenshot();
    friendList.Tick(engine::Time::now());
}

void ObjectsHolderScript::LateUpdate() {
    // The console's window covers the screen, and it draws the frame's only immediate list. The labels sit on the
    // top edge, above the panels of the screens.
    if ((!showFPS && !showPing) || (Velk::console && Velk::console->show)) return;
    engine::Vec2Int size = engine::Window::Instance().size();
    if (size.x <= 0 || size.y <= 0) size = engine::Device::screenSize();
    float scale = static_cast<float>(std::max(size.y, 1)) / kDesignHeight;
    float width = static_cast<float>(size.x) / scale;
    namespace ui = engine::Immediate;
    ui::Begin(scale);
    if (showFPS && smoothDelta > 0)
        ui::Text({width - 140, 0, 100, 16}, fmt::format("{:.2f} FPS", 1 / smoothDelta), kLabelColor, 13);
    if (showPing) ui::Text({10, 0, 100, 16}, fmt::format("{:.2f}", static_cast<float>(CurrentPing)), kLabelColor, 13);
    ui::End();
}

engine::Routine ObjectsHolderScript::WaitDownloadingAssets() {
    while (true) {
        ContentDelivery* content = Velk::SS ? ContentDelivery::Of(*Velk::SS.get()) : nullptr;
        if (!content || !content->isDownloading()) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine ObjectsHolderScript::EndLoadingAfterWait() {
    co_await WaitDownloadingAssets();
    engine::Log("End loading?");
    co_await engine::NextFrame();
    EndLoading();
}

void ObjectsHolderScript::CMD_fps(const Words&) { showFPS = !showFPS; }

void ObjectsHolderScript::CMD_ping(const Words&) { showPing = !showPing; }

void ObjectsHolderScript::CMD_quit(const Words&) { QuitApplication(); }

void ObjectsHolderScript::CMD_anr(const Words&) {
    engine::LogError("anr begin:");
    // A phone's hang watchdog would be made to see a hang here; a desktop has none, so only the two lines mark it.
    engine::LogError("anr end!");
}

}  // namespace velk
