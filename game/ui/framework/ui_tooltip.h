#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Label;
}

namespace velk {

/// The one tooltip of a scene's interface: a small panel with a text, shown beside the widget under the pointer for
/// as long as the pointer rests on it. Widgets ask for it from their hover events; it is the UI root's object
/// "tooltip".
class UITooltip : public engine::Component {
public:
    static void Describe(engine::Type<UITooltip>& type);

    /// Shows the text beside the hovered widget, or hides the tooltip for none. Nothing happens without a tooltip in
    /// the scene.
    static void ShowText(const std::optional<std::string>& text);

    engine::Ref<engine::Label> text;
    float gap = 8;  // units between the widget and the tooltip

private:
    void Show(const std::string& shown);
};

}  // namespace velk
