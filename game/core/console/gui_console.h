#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/subscription.h"
#include "engine/scene/component.h"

/// The in-game log window and command line for testers and support. It keeps the log's lines, shows them filtered and
/// with repeats hidden, saves the last of them to "log.txt" in the data folder, and runs typed commands: its own, and
/// those of any active object with a message named "CMD_" and the command's word, which get the line's words.
/// Driving scripts reach it through engine::Console.
namespace velk {

class GUIConsole : public engine::Component {
public:
    enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

    struct ConsoleMessage {
        std::string message;
        std::string stackTrace;
        LogType type = LogType::Log;

        bool operator==(const ConsoleMessage&) const = default;
    };

    static void Describe(engine::Type<GUIConsole>& type);

    void Wake() override;
    void Enable() override;
    void Update() override;
    void LateUpdate() override;
    void Disable() override;
    void Destroy() override;

    /// Runs one command line, which it echoes first.
    void Execute(std::string_view line);
    /// What the log listener does with each line; any thread may call it.
    void HandleLog(std::string_view message, std::string_view stackTrace, LogType type);
    void Clear();
    /// Keeps the last 128 lines of a long list.
    void Limit();
    /// Replaces "log.txt" in the data folder with the last lines.
    void SaveLastLogs(int maxLines);
    /// The last five lines, for a hang report made outside the frame loop.
    std::string DumpBacklog();
    std::vector<ConsoleMessage> Entries();

    /// The profile allows the console to be opened.
    bool canOpen = false;
    bool show = false;
    // Read by the log's listener on any thread.
    std::atomic<bool> stop = false;
    std::atomic<bool> collapse = true;
    std::string filter;
    int maxLinesConsoleSave = 300;

private:
    using Words = std::vector<std::string>;

    void CMD_clr(const Words& words);
    void CMD_set(const Words& words);
    void CMD_get(const Words& words);
    void CMD_geti(const Words& words);
    void CMD_getf(const Words& words);
    void CMD_onfilter(const Words& words);
    void CMD_throw(const Words& words);

    static bool IsFailureType(LogType type) { return type != LogType::Warning && type != LogType::Log; }
    void FollowSwipe();
    void DrawWindow();

    std::mutex lock;  // over the lines, which the log may add from any thread
    std::vector<ConsoleMessage> entries;
    int nnErrors = 0;
    double lastError = -1e9;
    std::map<std::string, int, std::less<>> excpt;

    bool waitForUp = false;
    engine::Vec2 waitDownPos;
    float scrollPos = 0;
    std::atomic<bool> scrollToEnd = false;
    std::string typed;
    engine::Subscription commandLines;
    engine::Subscription listening;
};

}  // namespace velk
