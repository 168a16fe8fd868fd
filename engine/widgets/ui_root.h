#pragma once

#include <vector>

#include "engine/widgets/widget.h"

namespace engine {

enum class Clipping { None, Clip, SoftClip };

/// A group of widgets drawn together: panels are drawn in the order of their depth, and their widgets in theirs within
/// them. A clipping panel shows only what lies inside its rectangle moved by the clip offset, and nested clips meet.
/// A scroll view moves the panel one way and the clip offset the other, so the window stays while the content moves.
/// A panel is also a screen to the pointer: a click acts on the showing of the screen it was pressed on, and a screen
/// with an opening grace that shows by itself, not from a pointer's event, lets no press reach it for that long.
class Panel : public Widget {
public:
    static void Describe(Type<Panel>& type);

    Clipping clipping = Clipping::None;
    Vec2 softness{4, 4};  // units over which a soft clip fades out
    Vec2 clipOffset{};
    float openGrace = 0;  // seconds

    /// In its own units.
    Rect clipRect() const;
    /// In units of the virtual screen, the clips above taken in; none when nothing clips it.
    const std::optional<Rect>& screenClip() const { return screenClip_; }

    /// Counts up each time a panel shows, across all of them, so that a showing is told from a later one.
    std::uint64_t showing() const { return showing_; }
    /// The seconds of its opening grace still to run: 0 unless it showed by itself less than `openGrace` ago.
    float graceLeft() const;

    void Enable() override;

private:
    friend class UiRoot;

    std::optional<Rect> screenClip_;
    std::uint64_t showing_ = 0;
    double shownAt = 0;  // unscaled seconds
    bool shownByPointer = false;
};

/// The top of an interface: it lays its tree out on a virtual screen at least `minimumWidth` by `minimumHeight` units,
/// with the window's aspect, and scales it to the window's pixels. Layout runs after LateUpdate; pointer events use the
/// layout that was last drawn.
class UiRoot : public Panel {
public:
    static void Describe(Type<UiRoot>& type);

    float minimumWidth = 1000;
    float minimumHeight = 600;

    /// In window pixels. The host keeps it up to date.
    static void SetWindowSize(Vec2Int pixels);
    static Vec2Int windowSize();
    /// Those that are enabled, oldest first: the later ones lie above.
    static std::vector<Ref<UiRoot>> roots();

    /// Window pixels per unit.
    float pixelScale() const { return pixelScale_; }
    Vec2 ToUnits(Vec2 pixels) const { return pixels / pixelScale_; }
    Vec2 ToPixels(Vec2 units) const { return units * pixelScale_; }

    void Layout();
    /// Adds the quads of every visible widget, in the order of drawing.
    void Collect(DrawList& list);
    /// The topmost widget under a point in units that takes the pointer.
    Ref<Widget> HitTest(Vec2 units) const;

    void Enable() override;
    void Disable() override;

private:
    struct Frame {
        Vec2 origin{};
        Vec2 scale{1};
        Rect target{};  // the rectangle that anchors refer to, in this frame's units
    };
    struct Entry {
        Ref<Widget> widget;
        std::optional<Rect> clip;  // units
        Vec2 softness{};
    };
    struct Group {
        Ref<Panel> panel;
        int depth = 0;
        std::vector<Entry> entries;
    };

    void Visit(Object& object, const Frame& frame, float alpha, int group);
    Frame Place(Widget& widget, const Frame& parent, Vec3 position, Vec3 scale) const;
    void StartGroup(Panel& panel, int parentGroup);

    float pixelScale_ = 1;
    std::vector<Group> groups;
    std::vector<Entry> order;  // drawing order
};

/// The rectangle in screen units around every active widget at or below the object; none when there is none.
std::optional<Rect> WidgetBounds(const Object& tree);

}  // namespace engine
