/*
 * Keeps the log's lines in a list behind a mutex and runs command lines. Wake registers Execute
 * for commands, while Enable and Disable only start and stop the log listener. A logged line
 * passes through HandleLog, which drops repeats, floods and warnings before storing the rest; a
 * command passes through Execute, which echoes it and sends it to a "CMD_" handler. Nothing here
 * logs or runs a handler while holding the mutex, because the listener takes it too and it is not
 * recursive.
 */
#include "game/core/console/gui_console.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/base/clock.h"
#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/host/data_folder.h"
#include "engine/host/preferences.h"
#include "game/core/velk.h"

namespace velk {
namespace {

constexpr double kBurstGap = 5;  // seconds between lines that make them one burst
constexpr int kBurstErrors = 5;  // errors of a burst that are kept
constexpr int kRepeatedExceptions = 10;
// Both the length that triggers Limit and the number of lines it leaves: 130 entries lose their
// first 2.
constexpr std::size_t kLimitAbove = 128;
constexpr std::size_t kBacklog = 5;

std::string_view TypeName(GUIConsole::LogType type) {
    switch (type) {
        case GUIConsole::LogType::Error: return "Error";
        case GUIConsole::LogType::Assert: return "Assert";
        case GUIConsole::LogType::Warning: return "Warning";
        case GUIConsole::LogType::Exception: return "Exception";
        default: return "Log";
    }
}

// Assert never comes from here: what is neither a warning nor information becomes an exception or
// an error by its opening words.
GUIConsole::LogType TypeOf(engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) return GUIConsole::LogType::Warning;
    if (level == engine::LogLevel::Info) return GUIConsole::LogType::Log;
    // What the engine caught at a callback.
    return line.starts_with("Exception in ") ? GUIConsole::LogType::Exception : GUIConsole::LogType::Error;
}

}  // namespace

void GUIConsole::Describe(engine::Type<GUIConsole>& type) {
    type.Field("maxLinesConsoleSave", &GUIConsole::maxLinesConsoleSave)
        .Field("canOpen", &GUIConsole::canOpen)
        .Field("show", &GUIConsole::show)
        .Message("CMD_clr", &GUIConsole::CMD_clr)
        .Message("CMD_set", &GUIConsole::CMD_set)
        .Message("CMD_get", &GUIConsole::CMD_get)
        .Message("CMD_geti", &GUIConsole::CMD_geti)
        .Message("CMD_getf", &GUIConsole::CMD_getf)
        .Message("CMD_onfilter", &GUIConsole::CMD_onfilter)
        .Message("CMD_throw", &GUIConsole::CMD_throw);
}

void GUIConsole::Wake() {
    Velk::console.Take(this);
    // The lambda holds `this`, so the registration must not outlive the component; Destroy clears
    // it.
    commandLines = engine::Console::Register([this](std::string_view line) { Execute(line); });
}

void GUIConsole::Enable() {
    listening = engine::ListenToLog(
        [this](engine::LogLevel level, std::string_view line) { HandleLog(line, {}, TypeOf(level, line)); });
}

void GUIConsole::Disable() { listening = {}; }

void GUIConsole::Destroy() {
    commandLines = {};
    Velk::console.Release(this);
}

void GUIConsole::HandleLog(std::string_view message, std::string_view stackTrace, LogType type) {
    std::lock_guard guard(lock);
    if (stop) return;
    // Tested ahead of the counters, so a hidden repeat adds neither to its exception's count nor
    // to the burst. Only the last stored line is compared, so A, B, A are all kept.
    if (collapse && !entries.empty() && entries.back().message == message) return;
    if (type == LogType::Exception) {
        auto [count, added] = excpt.try_emplace(std::string(message), 0);
        // The tenth arrival of a text still passes and the eleventh is dropped, but the count goes
        // on rising for CMD_throw to report. Clear does not reset it.
        if (++count->second > kRepeatedExceptions) return;
    }
    double now = engine::Clock::Monotonic();
    // The gap is measured from the previous line, not from the start of the burst: errors arriving
    // every 4 seconds stay one burst, and from the sixth on they are dropped. A plain log line
    // below sets the count back to 0.
    if (now - lastError > kBurstGap) nnErrors = 0;
    lastError = now;
    ++nnErrors;
    if (type == LogType::Warning) return;
    if (type == LogType::Log) nnErrors = 0;
    if (IsFailureType(type) && nnErrors > kBurstErrors) return;
    entries.push_back({std::string(message), std::string(stackTrace), type});
    scrollToEnd = true;
}

void GUIConsole::Execute(std::string_view line) {
    Words words = engine::Split(line, ' ');
    {
        // The lock ends with this block, before the command runs, because handlers such as CMD_clr
        // take it themselves. The echo goes straight into the list, so it appears even while
        // `stop` is set.
        std::lock_guard guard(lock);
        entries.push_back({fmt::format("> {}", line), {}, LogType::Log});
        scrollToEnd = true;
    }
    std::string method = "CMD_" + words.front();
    engine::Value argument = engine::ToValue(words);
    // The console's own handler goes first, and only a line it does not take is sent on to other
    // objects. All words travel as one argument, with the command's word at index 0: "set volume
    // 5" calls CMD_set with three words.
    if (!Receive(method, std::span(&argument, 1))) Velk::SendMonoMessage(method, {argument});
}

void GUIConsole::Clear() {
    std::lock_guard guard(lock);
    entries.clear();
}

void GUIConsole::Limit() {
    std::lock_guard guard(lock);
    if (entries.size() > kLimitAbove) entries.erase(entries.begin(), entries.end() - kLimitAbove);
}

std::vector<GUIConsole::ConsoleMessage> GUIConsole::Entries() {
    std::lock_guard guard(lock);
    return entries;
}

void GUIConsole::SaveLastLogs(int maxLines) {
    std::string text;
    {
        std::lock_guard guard(lock);
        // Clamped at both ends, so that `end() - count` cannot pass the beginning; a negative
        // `maxLines` counts as 0 and writes an empty file.
        std::size_t count = std::min<std::size_t>(entries.size(), std::max(maxLines, 0));
        for (auto entry = entries.end() - count; entry != entries.end(); ++entry) {
            text += fmt::format("[{}] {}\n", TypeName(entry->type), entry->message);
            if (!entry->stackTrace.empty()) text += fmt::format("Stack Trace: {}\n", entry->stackTrace);
            text += '\n';
        }
    }
    std::filesystem::path path = engine::DataFolder() / "log.txt";
    if (engine::WriteFile(path, text)) {
        engine::Log("Logs saved: {}", path.string());
    } else {
        engine::LogError("Log save error: {} could not be written", path.string());
    }
}

std::string GUIConsole::DumpBacklog() {
    std::lock_guard guard(lock);
    std::string text = "Watchdog ANR\n";
    std::size_t count = std::min(entries.size(), kBacklog);
    for (auto entry = entries.end() - count; entry != entries.end(); ++entry) {
        if (IsFailureType(entry->type) && entry->type != LogType::Assert) text += entry->stackTrace;
        text += entry->message + "\n";
    }
    return text;
}

void GUIConsole::CMD_clr(const Words&) { Clear(); }

void GUIConsole::CMD_set(const Words& words) {
    if (words.size() < 3) {
        engine::LogError("set needs a key and a value");
        return;
    }
    const std::string& key = words[1];
    const std::string& value = words[2];
    std::optional<double> number = engine::ParseDouble(value);
    // The form of the value picks the stored type: "5" and "5.0" become an int, "0.5" a float and
    // "abc" text. A whole number too large for an int, such as 3000000000, falls through to float.
    // Words after the third are ignored.
    if (number && std::trunc(*number) == *number && std::abs(*number) <= std::numeric_limits<int>::max()) {
        engine::Preferences::SetInt(key, static_cast<int>(*number));
    } else if (number && std::abs(*number) <= std::numeric_limits<float>::max()) {
        engine::Preferences::SetFloat(key, static_cast<float>(*number));
    } else {
        engine::Preferences::SetText(key, value);
    }
}

// The three readers match the types that CMD_set writes: text here, int in CMD_geti, float in
// CMD_getf. Without a key they do nothing.
void GUIConsole::CMD_get(const Words& words) {
    if (words.size() > 1) engine::Log("{} = {}", words[1], engine::Preferences::GetText(words[1]));
}

void GUIConsole::CMD_geti(const Words& words) {
    if (words.size() > 1) engine::Log("{} = {}", words[1], engine::Preferences::GetInt(words[1]));
}

void GUIConsole::CMD_getf(const Words& words) {
    if (words.size() > 1) engine::Log("{} = {}", words[1], engine::Preferences::GetFloat(words[1]));
}

// Without a word the filter is cleared. It affects only what DrawWindow shows; the stored lines
// stay.
void GUIConsole::CMD_onfilter(const Words& words) { filter = words.size() > 1 ? words[1] : std::string(); }

void GUIConsole::CMD_throw(const Words&) {
    std::map<std::string, int, std::less<>> seen;
    {
        std::lock_guard guard(lock);
        // Copied so that the lock is free for the loop below, whose lines may come back through
        // the listener into HandleLog.
        seen = excpt;
    }
    for (const auto& [text, count] : seen) engine::Log("{} {}", text, count);
}

}  // namespace velk
