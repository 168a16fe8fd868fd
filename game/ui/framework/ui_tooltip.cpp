/*
 * Places and fills the scene's tooltip panel. ShowText finds it by name even while it is switched
 * off, and hides it or hands the text to Show. Show sets the label, sizes the frame by its line
 * count, places it by the hovered widget's screen rectangle and switches the panel on last, so it
 * appears complete. With nothing hovered it keeps its former place.
 */
#include "game/ui/framework/ui_tooltip.h"

#include <algorithm>

#include "engine/widgets/label.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::string_view kName = "tooltip";
constexpr float kPadding = 16, kLineHeight = 20;  // units

}  // namespace

void UITooltip::Describe(engine::Type<UITooltip>& type) {
    type.Field("text", &UITooltip::text).Field("gap", &UITooltip::gap);
}

void UITooltip::ShowText(const std::optional<std::string>& text) {
    engine::Ref<UITooltip> tooltip = Lox2UI::Find<UITooltip>(kName);
    if (!tooltip) return;
    if (!text) return tooltip->object()->SetActive(false);
    tooltip->Show(*text);
}

void UITooltip::Show(const std::string& shown) {
    if (text) text->SetText(shown);
    engine::Ref<engine::Widget> frame = object()->Get<engine::Widget>();
    engine::Ref<engine::Object> hovered = engine::UiEvents::hovered();
    engine::Ref<engine::Widget> near = hovered ? hovered->Get<engine::Widget>() : engine::Ref<engine::Widget>();
    engine::Ref<engine::Object> parent = object()->parent();
    engine::Ref<engine::Widget> bounds = parent ? parent->Get<engine::Widget>() : engine::Ref<engine::Widget>();
    if (frame) {
        // As tall as its lines; a text that wraps further shrinks into them.
        auto lines = static_cast<float>(std::ranges::count(shown, '\n') + 1);
        // Two lines give 16 + 20 * 2 = 56 units; an empty text still counts as one line.
        frame->size.y = kPadding + kLineHeight * lines;
    }
    if (frame && near && bounds) {
        // Under the widget, or over it where the screen ends below; kept inside the screen sideways.
        const engine::Rect& at = near->screenRect();
        const engine::Rect& screen = bounds->screenRect();
        float y = at.y + at.height + gap;
        if (y + frame->size.y > screen.y + screen.height) y = at.y - gap - frame->size.y;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a tooltip wider than the screen then starts at its left edge.
        float x = std::clamp(at.x + at.width / 2 - frame->size.x / 2, screen.x,
                             std::max(screen.x, screen.x + screen.width - frame->size.x));
        // The position below is an offset from the parent's top left corner, so anchor and pivot
        // must both be there.
        frame->anchor = engine::AnchorPoint::TopLeft;
        frame->pivot = {0, 0};
        object()->SetLocalPosition({x - screen.x, y - screen.y, 0});
    }
    object()->SetActive(true);
}

}  // namespace velk
