#pragma once

#include <optional>
#include <utility>

#include "engine/scene/component.h"
#include "engine/widgets/draw_list.h"

namespace engine {

class Panel;

/// What a widget's fill needs of its surroundings.
struct DrawContext {
    DrawList& list;
    float pixelScale;          // window pixels per unit
    std::optional<Rect> clip;  // window pixels
    Vec2 softness{};           // window pixels over which a soft clip fades out

    /// A quad in units of the virtual screen, faded at its corners where the clip is soft.
    void Quad(const DrawImage& image, Rect units, Rect uv, Color color);
    /// Any four corners in units, clockwise from the top left; two alike make a triangle.
    void Polygon(const DrawImage& image, const std::array<Vec2, 4>& units, const std::array<Vec2, 4>& uv, Color color);
};

/// Where a widget sits when it is anchored to a point of its parent's (or the screen's) rectangle.
enum class AnchorPoint { None, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class AnchorTarget { Parent, Screen };

/// A rectangle of the interface, in units of the virtual screen with y down. Its object's local position places its
/// pivot relative to the parent widget's pivot, or to the anchor point; a side that is given (`left: 8`) pins that edge
/// at that inset from the target's edge, and two opposite sides stretch it. The object's scale scales it about its
/// pivot, and children with it. Alpha multiplies down the tree; colour is the widget's own.
class Widget : public Component {
public:
    static void Describe(Type<Widget>& type);

    // Set by content or code.
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};  // 0,0 is the top left
    int depth = 0;           // order within its panel
    Color color;
    float alpha = 1;
    AnchorPoint anchor = AnchorPoint::None;
    AnchorTarget anchorTo = AnchorTarget::Parent;
    std::optional<float> left, right, top, bottom;
    /// Takes the pointer even with no listener, so that what lies below cannot be clicked.
    bool raycastTarget = false;

    /// In its own units, the pivot at 0,0.
    Rect localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

    // What the last layout found. Until then the rectangle is empty.

    /// In units of the virtual screen.
    const Rect& screenRect() const { return screenRect_; }
    Vec2 screenScale() const { return screenScale_; }
    /// The alpha of all above it times its own.
    float finalAlpha() const { return finalAlpha_; }
    Color finalColor() const { return color.WithAlpha(color.a * finalAlpha_); }
    /// The object's local position at the last layout, to tell how far it moved since.
    Vec3 laidPosition() const { return laidPosition_; }
    Vec2 ToScreen(Vec2 local) const { return origin + screenScale_ * local; }
    Vec2 FromScreen(Vec2 screen) const;

    /// Before the layout: a widget whose size follows its content sets it here.
    virtual void Measure(float pixelScale) { static_cast<void>(pixelScale); }
    /// Adds its quads. The clip of its panel is in the context.
    virtual void Fill(DrawContext& context) { static_cast<void>(context); }

private:
    friend class UiRoot;

    Vec2 origin{};
    Vec2 screenScale_{1};
    Rect screenRect_{};
    float finalAlpha_ = 1;
    Vec3 laidPosition_{};
};

/// Receives the pointer events of the widget on its object. Events are synchronous and come only on a change.
class PointerListener {
public:
    virtual ~PointerListener() = default;

    virtual void OnHover(bool over) { static_cast<void>(over); }
    virtual void OnPress(bool pressed) { static_cast<void>(pressed); }
    virtual void OnClick() {}
    virtual void OnSelect(bool selected) { static_cast<void>(selected); }
    /// A drag goes to the nearest object at or above the pressed one whose listener wants it.
    virtual bool WantsDrag() const { return false; }
    virtual void OnDragStart() {}
    /// In units of the virtual screen.
    virtual void OnDrag(Vec2 delta) { static_cast<void>(delta); }
    virtual void OnDragEnd() {}
    /// The wheel goes up the tree from the pointed object until a listener takes it. Steps are positive upward.
    virtual bool OnScroll(float steps) { return static_cast<void>(steps), false; }
    /// Typing goes to the selected object.
    virtual void OnText(std::string_view text) { static_cast<void>(text); }
    virtual void OnKey(std::string_view key) { static_cast<void>(key); }
};

/// While a widget runs its listeners, `T::current()` names it, so that one handler can serve many widgets. Nested
/// runs give the outer one back.
template <class T>
class CurrentSender {
public:
    static Ref<T> current() { return Slot(); }

protected:
    class Scope {
    public:
        explicit Scope(T* sender) : previous(std::exchange(Slot(), Ref<T>(sender))) {}
        ~Scope() { Slot() = previous; }
        Scope(const Scope&) = delete;

    private:
        Ref<T> previous;
    };

private:
    static Ref<T>& Slot() {
        static Ref<T> slot;
        return slot;
    }
};

/// The nearest component of that class at or above the object.
template <class T>
Ref<T> FindAbove(Object* object) {
    for (; object; object = object->parent().get()) {
        if (Ref<T> found = object->Get<T>()) return found;
    }
    return {};
}

}  // namespace engine
