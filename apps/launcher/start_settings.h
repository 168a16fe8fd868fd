#pragma once

#include <string>

#include "engine/scene/type.h"

namespace velk {

/// What the game starts with: content/config/start.yaml.
struct StartSettings {
    static void Describe(engine::Type<StartSettings>& type);

    std::string firstScene;
};

}  // namespace velk
