#pragma once

#include <functional>
#include <string_view>

#include "engine/base/subscription.h"

/// Where command lines from outside the game reach its console: velk-drive's scripts. Main thread only.
namespace engine::Console {

/// The console registers itself for as long as it exists; the latest to register is the one that runs lines.
[[nodiscard]] Subscription Register(std::function<void(std::string_view line)> execute);

/// False, with an error logged, when no console has registered.
bool Execute(std::string_view line);

}  // namespace engine::Console
