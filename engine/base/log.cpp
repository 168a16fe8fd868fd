#include "engine/base/log.h"

#include <cstdio>
#include <list>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::recursive_mutex mutex;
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

thread_local int quiet = 0;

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
