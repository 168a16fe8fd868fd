#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/base/subscription.h"

/// The log of the whole process. Any thread may write to it.
namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogListener = std::function<void(LogLevel, std::string_view)>;

/// Writes a line as it stands.
void WriteLog(LogLevel level, std::string_view line);
void WriteLog(LogLevel level, fmt::string_view format, fmt::format_args arguments);

/// The listener hears every line, on the thread that wrote it and one line at a time.
[[nodiscard]] Subscription ListenToLog(LogListener listener);

/// Lines below this level are not printed to standard error. Listeners still hear them.
void SetPrintedLogLevel(LogLevel level);

/// While one lives, what its thread writes goes nowhere: for work that repeats what is reported elsewhere once.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

template <class... Args>
void Log(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteLog(LogLevel::Info, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteLog(LogLevel::Warning, format, fmt::make_format_args(arguments...));
}

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... arguments) {
    WriteLog(LogLevel::Error, format, fmt::make_format_args(arguments...));
}

/// Seconds of the engine's clock in which one sender's lines of one kind give one line.
inline constexpr double kPeerLogQuiet = 10;
/// Senders and kinds remembered at once; a line of a new one beyond them is held back.
inline constexpr std::size_t kPeerLogKinds = 1024;

/// A line about what another process sent and was refused, ignored or malformed. A sender may send that without end,
/// so of one sender and kind only the first line in kPeerLogQuiet seconds is written, with the count of those held
/// back since the last. `sender` is the sender's number, such as his actor.
void WritePeerLog(LogLevel level, int sender, std::string_view kind, fmt::string_view format,
                  fmt::format_args arguments);

/// The line's own format is its kind.
template <class... Args>
void LogPeerWarning(int sender, fmt::format_string<Args...> format, Args&&... arguments) {
    fmt::string_view text = format;
    WritePeerLog(LogLevel::Warning, sender, {text.data(), text.size()}, text, fmt::make_format_args(arguments...));
}

template <class... Args>
void LogPeerError(int sender, fmt::format_string<Args...> format, Args&&... arguments) {
    fmt::string_view text = format;
    WritePeerLog(LogLevel::Error, sender, {text.data(), text.size()}, text, fmt::make_format_args(arguments...));
}

}  // namespace engine
