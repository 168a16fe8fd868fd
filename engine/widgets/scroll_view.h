#pragma once

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

/// Scrolls the content of the clipping panel on its object: a drag anywhere on it or on its children moves the panel
/// and its clip offset, as does the wheel, and content dragged past its edges springs back when let go.
class ScrollView : public Component, public PointerListener {
public:
    static void Describe(Type<ScrollView>& type);

    enum class Movement { Horizontal, Vertical, Both };

    Movement movement = Movement::Vertical;
    float wheelStep = 48;  // units per step of the wheel
    float springStrength = 13;
    Signal<> dragFinished;

    /// Moves the content by an offset in units, along the allowed axes.
    void Scroll(Vec2 offset);
    /// Springs, or jumps, back inside the window; the offset that was needed.
    Vec2 RestrictWithinBounds(bool instantly);
    /// Back to where the content began.
    void ResetPosition();

    void Start() override;
    bool WantsDrag() const override { return true; }
    void OnDragStart() override;
    void OnDrag(Vec2 delta) override;
    void OnDragEnd() override;
    bool OnScroll(float steps) override;

private:
    Vec2 Allowed(Vec2 offset) const;

    Vec3 startPosition{};
    Vec2 startClipOffset{};
};

}  // namespace engine
