/*
 * Runs the game one frame at a time for a script, on a virtual or a real clock. Main parses the
 * options and makes a Drive and then a Script, whose Run calls Start before any frame. Frame and
 * Skip move time on, run the engine's frame and present it when a window was asked for;
 * `lastFrame` carries the clock's reading from one to the next. Meanwhile a log listener gathers
 * error lines under a lock until TakeErrors empties the list.
 */
#include "tools/drive/drive.h"

#include <thread>

#include "engine/assets/content.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/host/links.h"
#include "engine/host/preferences.h"
#include "engine/host/window.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "tools/drive/script.h"

namespace velk::drive {
namespace {

constexpr double kFrameLength = 1.0 / 60;     // seconds
constexpr double kStartDate = 1'800'000'000;  // seconds since 1970, for a virtual clock
constexpr engine::Vec2Int kWindowSize{1280, 720};

// Set by the constructor and cleared by the destructor, so Current may be called just while a
// Drive lives, and there should be one at a time.
Drive* current = nullptr;

}  // namespace

Drive::Drive(DriveOptions options) : options_(std::move(options)) {
    current = this;
    listening = engine::ListenToLog([this](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Error) return;
        // Lines may be logged on other threads while the script's thread takes them. The text is
        // copied, as the view need not outlast this call.
        std::lock_guard lock(errorsLock);
        errors.emplace_back(line);
    });
    // A script's click on a link would start a browser on the desktop that runs it.
    engine::SetLinkOpener([this](const std::string& address) {
        links.push_back(address);
        return true;
    });
}

Drive::~Drive() {
    // Objects go first, while the services, preferences and window that they may use still exist.
    // The temporary folder is a member, so it outlives this whole body.
    engine::ResetWorld();
    StopServices();
    // Now, and not at exit, when a temporary data folder is already gone and writing would make it again.
    engine::Preferences::Save();
    engine::Window::Instance().Close();
    engine::SetLinkOpener({});
    current = nullptr;
}

Drive& Drive::Current() { return *current; }

bool Drive::Start() {
    engine::IncludeTestContent();
    // A fixed date and seed, set before the game starts, let a run on the virtual clock repeat.
    if (!options_.realTime) engine::Clock::MakeVirtual(kStartDate);
    engine::Rng() = engine::Random(options_.seed);
    if (options_.launch.dataDir.empty()) {
        temporaryData = std::make_unique<engine::TemporaryFolder>();
        options_.launch.dataDir = temporaryData->path().string();
    }
    if (options_.window && !OpenWindow(true)) return false;
    // What the interface is laid out for while no window is open.
    if (!options_.window) engine::Window::Instance().SetSize(kWindowSize);
    // Without this the first real-time frame would count all the time since the clock's zero.
    lastFrame = engine::Clock::Monotonic();
    return StartGame(options_.launch);
}

void Drive::Frame() {
    double seconds = kFrameLength;
    if (options_.realTime) {
        // If the last frame began at 10.000 and it is now 10.005, this sleeps about 12 ms. If it
        // is already late, the sleep is zero and the longer time goes into `seconds`; no extra
        // frames make up for it.
        double due = lastFrame + kFrameLength;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, due - engine::Clock::Monotonic())));
        seconds = engine::Clock::Monotonic() - lastFrame;
    } else {
        engine::Clock::WaitUntilIdle();
        engine::Clock::Advance(kFrameLength);
    }
    lastFrame = engine::Clock::Monotonic();
    double start = engine::Clock::Wall();
    engine::RunFrame(seconds, options_.window);
    if (options_.window) engine::Window::Instance().Present();
    frameWork = engine::Clock::Wall() - start;
}

void Drive::Skip(double seconds) {
    engine::Clock::WaitUntilIdle();
    // The skipped time comes on top of a normal frame, so Skip(0) still moves the clock on by one
    // frame.
    engine::Clock::Advance(seconds + kFrameLength);
    lastFrame = engine::Clock::Monotonic();
    engine::RunFrame(seconds + kFrameLength, options_.window);
    if (options_.window) engine::Window::Instance().Present();
}

bool Drive::Screenshot(const std::string& file) {
    if (!engine::Window::Instance().isOpen() && !OpenWindow(false)) return false;
    // Draws without RunFrame, so taking a picture does not move the game on.
    engine::DrawFrame();
    engine::Window::Instance().Present();
    return engine::SaveScreenshot(file);
}

double Drive::Now() const { return engine::Clock::Monotonic(); }

std::vector<std::string> Drive::TakeErrors() {
    std::lock_guard lock(errorsLock);
    return std::exchange(errors, {});
}

bool Drive::OpenWindow(bool shown) {
    using Mode = engine::Window::Mode;
    // The first picture opens the hidden window at the size that the script may have set before it.
    engine::Window& window = engine::Window::Instance();
    engine::Vec2Int size = window.size().x > 0 ? window.size() : kWindowSize;
    return window.Open("Velk", size, shown ? Mode::Shown : Mode::OffScreen);
}

int Main(int argumentCount, char** arguments) {
    std::variant<DriveOptions, int> parsed = ParseDriveCommandLine(argumentCount, arguments);
    // An int means that parsing already settled the exit status and no game is to run.
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    DriveOptions options = std::get<DriveOptions>(std::move(parsed));
    Drive drive(std::move(options));
    // Declared after `drive`, so it is destroyed first; it holds a reference to it.
    Script script(drive);
    return script.Run() ? 0 : 1;
}

}  // namespace velk::drive
