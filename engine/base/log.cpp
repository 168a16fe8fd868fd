/*
 * Sends each line to standard error and to the listeners under one lock, and limits lines about
 * peers before they get there. WritePeerLog asks PassPeerLine whether the line may pass, then
 * hands it to WriteLog. The limiter has its own state and mutex, separate from those of the log.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/base/clock.h"

namespace engine {
namespace {

struct LogState {
    // Recursive because listeners are called with it held and may themselves write to the log.
    std::recursive_mutex mutex;
    // A list, because each subscription keeps an iterator to its entry, which has to stay valid
    // while others are added and removed.
    std::list<LogListener> listeners;
    LogLevel printedLevel = LogLevel::Warning;
};

// Never freed: destructors of other statics may still log.
LogState& State() {
    static LogState* const state = std::make_unique<LogState>().release();
    return *state;
}

std::string_view Label(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return {};
}

// A count rather than a flag, so that QuietLog objects can nest; each thread has its own.
thread_local int quiet = 0;

struct PeerLines {
    double loggedAt = 0;
    int held = 0;  // lines not written since then
};

struct PeerLogState {
    std::mutex mutex;
    std::map<std::pair<int, std::string>, PeerLines> lines;
};

PeerLogState& PeerState() {
    static PeerLogState* const state = std::make_unique<PeerLogState>().release();
    return *state;
}

bool Quiet(const PeerLines& lines, double now) {
    // A clock set back, as a test's virtual one, ends the quiet at once.
    return now >= lines.loggedAt && now - lines.loggedAt < kPeerLogQuiet;
}

/// Whether the line may be written now, and how many of its kind were held back before it.
std::optional<int> PassPeerLine(int sender, std::string_view kind) {
    double now = Clock::Monotonic();
    PeerLogState& state = PeerState();
    std::lock_guard lock(state.mutex);
    std::pair<int, std::string> key(sender, kind);
    auto found = state.lines.find(key);
    if (found == state.lines.end()) {
        // Entries whose quiet has ended are removed only when the table is full, and their held
        // counts go with them. If none can go, the new line is dropped uncounted.
        if (state.lines.size() >= kPeerLogKinds)
            std::erase_if(state.lines, [now](const auto& entry) { return !Quiet(entry.second, now); });
        if (state.lines.size() >= kPeerLogKinds) return std::nullopt;
        state.lines.emplace(std::move(key), PeerLines{now, 0});
        return 0;
    }
    PeerLines& lines = found->second;
    if (Quiet(lines, now)) {
        ++lines.held;
        return std::nullopt;
    }
    int held = lines.held;
    // The count is read before this reset. With lines at 0, 3, 7 and 12 seconds, the first is
    // written, two are held, and the one at 12 reports 2 more.
    lines = {now, 0};
    return held;
}

}  // namespace

QuietLog::QuietLog() { ++quiet; }
QuietLog::~QuietLog() { --quiet; }

void WriteLog(LogLevel level, std::string_view line) {
    if (quiet > 0) return;
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level >= state.printedLevel) std::fputs(fmt::format("[{}] {}\n", Label(level), line).c_str(), stderr);
    for (const LogListener& listener : state.listeners) listener(level, line);
}

void WriteLog(LogLevel level, fmt::string_view format, fmt::format_args arguments) {
    WriteLog(level, fmt::vformat(format, arguments));
}

void WritePeerLog(LogLevel level, int sender, std::string_view kind, fmt::string_view format,
                  fmt::format_args arguments) {
    // Tested before PassPeerLine, so a silenced line doesn't start the quiet period for later
    // ones.
    if (quiet > 0) return;
    std::optional<int> held = PassPeerLine(sender, kind);
    // Held lines return before any formatting, so a flood costs little more than the lookup.
    if (!held) return;
    std::string line = fmt::vformat(format, arguments);
    if (*held > 0) line += fmt::format(", and {} more since the last", *held);
    WriteLog(level, line);
}

Subscription ListenToLog(LogListener listener) {
    std::lock_guard lock(State().mutex);
    auto entry = State().listeners.insert(State().listeners.end(), std::move(listener));
    return Subscription([entry] {
        std::lock_guard lock(State().mutex);
        State().listeners.erase(entry);
    });
}

void SetPrintedLogLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().printedLevel = level;
}

}  // namespace engine
