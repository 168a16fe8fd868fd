#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "apps/launcher/launcher.h"
#include "engine/base/files.h"
#include "engine/base/math.h"
#include "engine/base/subscription.h"

/// velk-drive: the whole game under a Lua script, on a virtual clock of 60 frames a second.
namespace velk::drive {

/// The state of one run that the script's calls share: the clock, the pointer and the errors that the log has seen.
class Drive {
public:
    explicit Drive(DriveOptions options);
    ~Drive();

    static Drive& Current();
    const DriveOptions& options() const { return options_; }

    /// False, with the reason logged, when the game cannot start.
    bool Start();
    /// One frame of 1/60 s, or of the time that has really passed.
    void Frame();
    /// A virtual clock moves on by `seconds` in one frame, as a game left open that long finds it.
    void Skip(double seconds);
    /// Seconds of the clock that frames follow.
    double Now() const;
    /// Real seconds that the last frame's own work took: on a real clock the wait for the frame's time is left out.
    double lastFrameWork() const { return frameWork; }

    /// Draws what the last frame left and writes it as a PNG; the folder is made when missing. False, with the
    /// reason logged, when there is no picture.
    bool Screenshot(const std::string& file);

    /// Where the pointer is, in window pixels; scripts move it and the device queue follows.
    engine::Vec2 pointer{640, 360};

    /// Error lines logged since the last call.
    std::vector<std::string> TakeErrors();

    /// The web addresses that the game opened, in their order; none reaches a browser.
    std::vector<std::string> links;

private:
    bool OpenWindow(bool shown);

    DriveOptions options_;
    std::unique_ptr<engine::TemporaryFolder> temporaryData;
    engine::Subscription listening;
    std::mutex errorsLock;
    std::vector<std::string> errors;
    double lastFrame = 0;
    double frameWork = 0;
};

/// Parses the command line, runs the script and answers the exit status.
int Main(int argumentCount, char** arguments);

}  // namespace velk::drive
