/*
 * Moves a panel's content by drag and wheel and brings it back when it leaves its window. Both
 * inputs go through Scroll, which stops a running spring, drops the axis that is not allowed and
 * lets MovePanel change position and clip offset together. RestrictWithinBounds then measures the
 * children against the panel's clip. A drag is checked only at its end and springs back, so it may
 * overshoot meanwhile; a wheel step is checked at once and jumps.
 */
#include "engine/widgets/scroll_view.h"

#include "engine/widgets/spring.h"
#include "engine/widgets/ui_root.h"

namespace engine {
namespace {

// How far content must move along one axis so that it covers the window, or starts at its start when smaller.
float Correction(float windowStart, float windowLength, float contentStart, float contentLength) {
    // For a window from 0 to 100, content 300 long that starts at 20 must move by -20. If it
    // starts at -250 it ends at 50, so the overshoot below is 50 and it moves forward by that.
    if (contentLength <= windowLength || contentStart > windowStart) return windowStart - contentStart;
    float overshoot = windowStart + windowLength - (contentStart + contentLength);
    return overshoot > 0 ? overshoot : 0;
}

}  // namespace

void ScrollView::Describe(Type<ScrollView>& type) {
    type.Field("movement", &ScrollView::movement)
        .Field("wheelStep", &ScrollView::wheelStep)
        .Field("springStrength", &ScrollView::springStrength)
        .Field("dragFinished", &ScrollView::dragFinished);
}

void ScrollView::Start() {
    startPosition = object()->localPosition();
    if (Ref<Panel> panel = object()->Get<Panel>()) startClipOffset = panel->clipOffset;
}

Vec2 ScrollView::Allowed(Vec2 offset) const {
    if (movement == Movement::Horizontal) offset.y = 0;
    if (movement == Movement::Vertical) offset.x = 0;
    return offset;
}

void ScrollView::Scroll(Vec2 offset) {
    // A spring left running would pull the panel on toward its old target, against the hand or the
    // wheel.
    if (Ref<SpringPanel> spring = object()->Get<SpringPanel>()) spring->SetEnabled(false);
    MovePanel(*object(), Allowed(offset));
}

Vec2 ScrollView::RestrictWithinBounds(bool instantly) {
    Ref<Panel> panel = object()->Get<Panel>();
    // Without a panel or a screen clip there is no window to measure against, so nothing moves and
    // the offset is zero.
    if (!panel || !panel->screenClip()) return {};
    std::optional<Rect> content;
    for (Object* child : object()->childList()) {
        std::optional<Rect> bounds = WidgetBounds(*child);
        if (!bounds) continue;
        Vec2 low = content ? glm::min(content->min(), bounds->min()) : bounds->min();
        Vec2 high = content ? glm::max(content->max(), bounds->max()) : bounds->max();
        content = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    }
    if (!content) return {};
    // The layout is a frame old: the panel may have moved since, and its content with it.
    Vec2 scale = panel->screenScale();
    // A panel moved by 10 units since its layout, at a scale of 2, shifts the measured content by
    // 20 screen points.
    Vec2 moved = Vec2(object()->localPosition() - panel->laidPosition()) * scale;
    const Rect& window = *panel->screenClip();
    Vec2 offset{Correction(window.x, window.width, content->x + moved.x, content->width),
                Correction(window.y, window.height, content->y + moved.y, content->height)};
    // The corrections are in screen points, while local positions are in units, hence the
    // division.
    offset = Allowed(offset) / scale;
    // Tiny remainders count as being in place, so rounding does not start a spring.
    if (glm::length(offset) < 0.01f) return {};
    if (instantly) {
        MovePanel(*object(), offset);
    } else {
        // Here the returned offset is still to be covered by the spring; in the other branch it
        // has already been applied.
        SpringPanel::Begin(*object(), object()->localPosition() + Vec3(offset, 0), springStrength);
    }
    return offset;
}

void ScrollView::ResetPosition() {
    if (Ref<SpringPanel> spring = object()->Get<SpringPanel>()) spring->SetEnabled(false);
    Ref<Panel> panel = object()->Get<Panel>();
    // The position and the clip offset are restored as a pair, since they are also moved as a
    // pair; restoring one alone would shift the window.
    object()->SetLocalPosition(startPosition);
    if (panel) panel->clipOffset = startClipOffset;
}

void ScrollView::OnDragStart() {
    if (Ref<SpringPanel> spring = object()->Get<SpringPanel>()) spring->SetEnabled(false);
}

void ScrollView::OnDrag(Vec2 delta) {
    Vec2 scale = object()->Get<Widget>() ? object()->Get<Widget>()->screenScale() : Vec2{1};
    Scroll(delta / scale);
}

void ScrollView::OnDragEnd() {
    RestrictWithinBounds(false);
    // Runs when the drag is let go, which can be before the spring has arrived.
    dragFinished();
}

bool ScrollView::OnScroll(float steps) {
    // The wheel never pulls content past its edges.
    Scroll(movement == Movement::Horizontal ? Vec2{steps * wheelStep, 0} : Vec2{0, steps * wheelStep});
    // This works in the same frame as the move above, because the restriction adds what the panel
    // has moved since its layout.
    RestrictWithinBounds(true);
    return true;
}

}  // namespace engine
