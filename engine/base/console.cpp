/*
 * Keeps the one function that runs command lines and passes each line to it.
 */
#include "engine/base/console.h"

#include <memory>

#include "engine/base/log.h"

namespace engine::Console {
namespace {

using Executor = std::function<void(std::string_view)>;

std::shared_ptr<Executor>& Current() {
    static std::shared_ptr<Executor> current;
    return current;
}

}  // namespace

Subscription Register(std::function<void(std::string_view line)> execute) {
    auto registered = std::make_shared<Executor>(std::move(execute));
    Current() = registered;
    return Subscription([weak = std::weak_ptr(registered)] {
        // Unregisters only itself: a console that registered later stays.
        if (Current() == weak.lock()) Current().reset();
    });
}

bool Execute(std::string_view line) {
    // This copy keeps the function alive if the line it runs makes the console unregister.
    std::shared_ptr<Executor> console = Current();
    if (!console) {
        LogError("No console to run \"{}\"", line);
        return false;
    }
    (*console)(line);
    return true;
}

}  // namespace engine::Console
