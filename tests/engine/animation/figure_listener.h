#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

/// Sits on a test figure: it notes the clip events it hears, and may turn the chest in LateUpdate as aiming does.
class FigureListener : public engine::Component {
public:
    static void Describe(engine::Type<FigureListener>& type);

    void LateUpdate() override;
    void AEStopJump() { heard.push_back("AEStopJump"); }
    void Tick() { heard.push_back("Tick"); }

    std::vector<std::string> heard;
    std::optional<engine::Quat> chestOffset;
    engine::Quat chestBeforeOverride;
};
