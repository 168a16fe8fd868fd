/*
 * Turns each tree of widgets into a flat drawing order and answers pointer hits from that same
 * list. In the Settle phase every listed root sizes its virtual screen from the window, then Visit
 * walks the objects depth first, writes each widget's place and alpha, and files it in the group
 * of its nearest panel. The groups are sorted by depth and flattened into `order`, which Collect
 * reads forwards to draw and HitTest backwards to find the topmost widget.
 */
#include "engine/widgets/ui_root.h"

#include <limits>

#include "engine/scene/frame.h"
#include "engine/scene/guard.h"
#include "engine/scene/time.h"
#include "engine/widgets/stable_sort.h"
#include "engine/widgets/ui_events.h"

namespace engine {
namespace {

// Widgets below this final alpha are skipped in drawing and in hit tests alike, so a faded-out
// button takes no clicks.
constexpr float kInvisible = 0.001f;

Vec2Int& WindowSize() {
    static Vec2Int size{1280, 720};
    return size;
}

std::vector<Ref<UiRoot>>& Roots() {
    static std::vector<Ref<UiRoot>> roots;
    return roots;
}

// A side pinned at an inset, two sides stretching, an anchor point, or the parent's pivot: the origin of the pivot.
float PlaceAxis(float targetStart, float targetLength, std::optional<float> low, std::optional<float> high,
                std::optional<float> anchorFraction, float pivot, float offset, float& size) {
    // In a target from 0 to 100, insets of 10 and 20 make the size 70, and a pivot of 0.5 lands at
    // 45. `size` is the widget's own field, so the stretched value stays there after the layout.
    if (low && high) {
        size = std::max(0.f, targetLength - *low - *high);
        return targetStart + *low + pivot * size + offset;
    }
    if (low) return targetStart + *low + pivot * size + offset;
    if (high) return targetStart + targetLength - *high - (1 - pivot) * size + offset;
    // The fraction places the pivot and not an edge: with pivot 0.5, a widget anchored to the
    // right hangs half outside until its offset pulls it in.
    if (anchorFraction) return targetStart + *anchorFraction * targetLength + offset;
    return offset;
}

std::optional<float> Fraction(AnchorPoint anchor, bool vertical) {
    using enum AnchorPoint;
    if (anchor == None) return std::nullopt;
    // Relies on the order of the enumerators. Right has index 5, so its row is 5 / 3 = 1, giving
    // 0.5, and its column 5 % 3 = 2, giving 1.
    int index = static_cast<int>(anchor) - static_cast<int>(TopLeft);  // 0..8, rows from the top
    return (vertical ? index / 3 : index % 3) * 0.5f;
}

Rect Intersect(const Rect& a, const Rect& b) {
    Vec2 low = glm::max(a.min(), b.min());
    // Raising the far corner to at least the near one makes rectangles that don't meet give an
    // empty one, not a negative size.
    Vec2 high = glm::max(low, glm::min(a.max(), b.max()));
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// A scale of 0 hides a tree, which must still be placed; a tiny one keeps the division by it finite.
Vec2 NonZero(Vec3 scale) {
    constexpr float kTiny = 1e-6f;
    return {scale.x == 0 ? kTiny : scale.x, scale.y == 0 ? kTiny : scale.y};
}

bool TakesPointer(const Widget& widget) {
    if (widget.raycastTarget) return true;
    for (Component* component : widget.object()->componentList()) {
        if (component->live() && dynamic_cast<PointerListener*>(component)) return true;
    }
    return false;
}

void LayoutAll() {
    // roots() returns a copy, so a root that is enabled or disabled during a layout does not
    // disturb this loop.
    for (const Ref<UiRoot>& root : UiRoot::roots()) Guard("the interface's layout", [&] { root->Layout(); });
}

FrameHook layout(FramePhase::Settle, &LayoutAll);

}  // namespace

void Panel::Describe(Type<Panel>& type) {
    type.Base<Widget>()
        .Field("clipping", &Panel::clipping)
        .Field("softness", &Panel::softness)
        .Field("clipOffset", &Panel::clipOffset)
        .Field("openGrace", &Panel::openGrace);
}

void Panel::Enable() {
    static std::uint64_t showings = 0;
    // Numbers start at 1, which leaves 0 for a panel that was never shown.
    showing_ = ++showings;
    shownAt = Time::unscaledNow();
    shownByPointer = UiEvents::delivering();
}

float Panel::graceLeft() const {
    if (shownByPointer || openGrace <= 0) return 0;
    // With a grace of 0.5 and a showing 0.2 seconds ago, 0.3 is left. The times are subtracted as
    // doubles before narrowing, or a long run would lose the fraction.
    return std::max(0.f, openGrace - static_cast<float>(Time::unscaledNow() - shownAt));
}

Rect Panel::clipRect() const {
    Rect rect = localRect();
    return {rect.x + clipOffset.x, rect.y + clipOffset.y, rect.width, rect.height};
}

void UiRoot::Describe(Type<UiRoot>& type) {
    type.Base<Panel>().Field("minimumWidth", &UiRoot::minimumWidth).Field("minimumHeight", &UiRoot::minimumHeight);
}

// At least one pixel each way, since Layout and ToUnits divide by a scale made from this size.
void UiRoot::SetWindowSize(Vec2Int pixels) { WindowSize() = glm::max(pixels, Vec2Int{1}); }
Vec2Int UiRoot::windowSize() { return WindowSize(); }

std::vector<Ref<UiRoot>> UiRoot::roots() {
    // Refs that have become empty are dropped here, before the list is handed out.
    std::erase_if(Roots(), [](const Ref<UiRoot>& root) { return !root; });
    return Roots();
}

void UiRoot::Enable() {
    Panel::Enable();
    // The search keeps a root from being listed twice. One that was disabled and enabled again
    // goes to the end, and so above the others.
    if (std::ranges::find(Roots(), Ref<UiRoot>(this)) == Roots().end()) Roots().push_back(this);
}

void UiRoot::Disable() { std::erase(Roots(), Ref<UiRoot>(this)); }

void UiRoot::Layout() {
    Vec2 window = WindowSize();
    // The smaller ratio keeps both minimums: a 1920 by 1080 window over 1000 by 600 gives
    // min(1.92, 1.8) = 1.8, and a screen of 1067 by 600 units after rounding.
    pixelScale_ = std::min(window.x / std::max(minimumWidth, 1.f), window.y / std::max(minimumHeight, 1.f));
    size = {std::nearbyint(window.x / pixelScale_), std::nearbyint(window.y / pixelScale_)};
    pivot = {0, 0};
    origin = {0, 0};
    screenScale_ = {1, 1};
    screenRect_ = {0, 0, size.x, size.y};
    finalAlpha_ = alpha;
    screenClip_ = clipping == Clipping::None ? std::nullopt : std::optional(screenRect_);

    // Visit only looks at children, so the root's own group and entry are made by hand. Its
    // object's position and scale play no part: the tree starts at 0,0 with scale 1.
    groups.assign(1, {this, depth, {}});
    groups[0].entries.push_back({this, screenClip_, {}});
    Visit(*object(), {{0, 0}, {1, 1}, screenRect_}, finalAlpha_, 0);

    order.clear();
    // Groups are not nested here: a panel of depth 0 inside one of depth 5 is drawn beneath it.
    // Equal depths keep the order of the tree, the later above.
    StableSort(groups, std::less<>(), &Group::depth);
    for (Group& group : groups) {
        // A panel's depth orders its group among the others; inside its group it lies below its own widgets, or a
        // scroll view on a deep panel would take every press from the tiles it holds.
        const Widget* holder = group.panel.get();
        StableSort(group.entries, std::less<>(), [holder](const Entry& entry) {
            return entry.widget.get() == holder ? std::numeric_limits<int>::min() : entry.widget->depth;
        });
        for (Entry& entry : group.entries) order.push_back(std::move(entry));
    }
    groups.clear();
}

UiRoot::Frame UiRoot::Place(Widget& widget, const Frame& parent, Vec3 position, Vec3 scale) const {
    Rect target = parent.target;
    if (widget.anchorTo == AnchorTarget::Screen) {
        // The screen expressed in the parent's units: with the parent's origin at 200 and scale 2,
        // a screen 1000 wide starts at -100 and is 500 wide, so `left: 0` comes out at 200 + 2 *
        // -100 = 0.
        Vec2 start = (Vec2{0, 0} - parent.origin) / parent.scale;
        target = {start.x, start.y, size.x / parent.scale.x, size.y / parent.scale.y};
    }
    Vec2 local;
    local.x = PlaceAxis(target.x, target.width, widget.left, widget.right, Fraction(widget.anchor, false),
                        widget.pivot.x, position.x, widget.size.x);
    local.y = PlaceAxis(target.y, target.height, widget.top, widget.bottom, Fraction(widget.anchor, true),
                        widget.pivot.y, position.y, widget.size.y);
    // localRect() must be read after both axes are placed, because stretching rewrites the size
    // and the children anchor to the new rectangle.
    return {parent.origin + parent.scale * local, parent.scale * NonZero(scale), widget.localRect()};
}

// ToScreen reads the panel's origin and scale, so Visit must have written them first. The parent
// comes as an index because the push below can move the groups.
void UiRoot::StartGroup(Panel& panel, int parentGroup) {
    std::optional<Rect> clip = groups[parentGroup].panel ? groups[parentGroup].panel->screenClip_ : std::nullopt;
    if (panel.clipping != Clipping::None) {
        Rect local = panel.clipRect();
        Rect own{panel.ToScreen(local.min()).x, panel.ToScreen(local.min()).y, local.width * panel.screenScale_.x,
                 local.height * panel.screenScale_.y};
        clip = clip ? Intersect(*clip, own) : own;
    }
    panel.screenClip_ = clip;
    groups.push_back({&panel, panel.depth, {}});
}

void UiRoot::Visit(Object& object, const Frame& frame, float alpha, int group) {
    for (Object* child : object.childList()) {
        if (!child->active()) continue;
        Ref<Widget> widget = child->Get<Widget>();
        if (widget && dynamic_cast<UiRoot*>(widget.get())) continue;  // it lays its own tree out
        // A plain object or a disabled widget still moves and scales what is below it, while
        // anchors reach through to the target above. A target 0 to 100 seen from position 10 and
        // scale 2 becomes -5 to 45, the same place on screen.
        if (!widget || !widget->enabled()) {
            Vec2 position = child->localPosition();
            Vec2 scale = NonZero(child->localScale());
            Frame inner{frame.origin + frame.scale * position,
                        frame.scale * scale,
                        {(frame.target.x - position.x) / scale.x, (frame.target.y - position.y) / scale.y,
                         frame.target.width / scale.x, frame.target.height / scale.y}};
            Visit(*child, inner, alpha, group);
            continue;
        }
        // Measure may change the size that Place works with, so it comes first.
        widget->Measure(pixelScale_);
        Frame inner = Place(*widget, frame, child->localPosition(), child->localScale());
        widget->origin = inner.origin;
        widget->laidPosition_ = child->localPosition();
        widget->screenScale_ = inner.scale;
        Rect local = widget->localRect();
        widget->screenRect_ = {inner.origin.x + inner.scale.x * local.x, inner.origin.y + inner.scale.y * local.y,
                               inner.scale.x * local.width, inner.scale.y * local.height};
        widget->finalAlpha_ = alpha * widget->alpha;

        int own = group;
        // A panel is filed in the group it opens, not in its parent's, so its own quads are cut by
        // its own clip too.
        if (auto* panel = dynamic_cast<Panel*>(widget.get())) {
            StartGroup(*panel, group);
            own = static_cast<int>(groups.size()) - 1;
        }
        // This refers into `groups`, which the recursive Visit may reallocate, so it must not be
        // read after that call.
        const Ref<Panel>& holder = groups[own].panel;
        // Clips are inherited but softness is not: a panel that doesn't clip softly itself gives
        // its widgets hard edges, even within a soft one.
        Vec2 softness = holder && holder->clipping == Clipping::SoftClip ? holder->softness : Vec2{};
        groups[own].entries.push_back({widget, holder ? holder->screenClip_ : std::nullopt, softness});
        Visit(*child, inner, widget->finalAlpha_, own);
    }
}

void UiRoot::Collect(DrawList& list) {
    for (const Entry& entry : order) {
        Widget* widget = entry.widget.get();
        // The list outlives the layout, so a widget may have gone since.
        if (!widget || !widget->live() || widget->finalAlpha_ < kInvisible) continue;
        std::optional<Rect> clip;
        if (entry.clip) {
            clip = Rect{entry.clip->x * pixelScale_, entry.clip->y * pixelScale_, entry.clip->width * pixelScale_,
                        entry.clip->height * pixelScale_};
        }
        DrawContext context{list, pixelScale_, clip, entry.softness * pixelScale_};
        Guard("a widget's drawing", [&] { widget->Fill(context); });
    }
}

Ref<Widget> UiRoot::HitTest(Vec2 units) const {
    for (const Entry& entry : std::views::reverse(order)) {
        Widget* widget = entry.widget.get();
        if (!widget || !widget->live() || !widget->object()->active() || widget->finalAlpha_ < kInvisible) continue;
        if (entry.clip && !entry.clip->Contains(units)) continue;
        auto* panel = dynamic_cast<Panel*>(widget);
        // A panel with a clip is tested over that window and not its own rectangle, so a scroll
        // view takes presses across the window wherever its content has moved.
        const Rect& area = panel && panel->screenClip_ ? *panel->screenClip_ : widget->screenRect_;
        // A widget that doesn't take the pointer lets the search go on to those below it. The
        // cheap area test spares most widgets the walk over their components.
        if (area.Contains(units) && TakesPointer(*widget)) return entry.widget;
    }
    return {};
}

std::optional<Rect> WidgetBounds(const Object& tree) {
    std::optional<Rect> bounds;
    // A lambda can't name itself, so it is passed to itself to recurse. An inactive object ends
    // its branch, while one with a disabled widget or none still has its children counted. The
    // rectangles are those of the last layout, with no clip applied.
    auto include = [&](const Object& object, auto& self) -> void {
        if (!object.active()) return;
        if (Ref<Widget> widget = object.Get<Widget>(); widget && widget->enabled()) {
            const Rect& rect = widget->screenRect();
            // The first rectangle is taken as it is; growing from an empty one would pull the
            // bounds towards 0,0.
            if (!bounds) {
                bounds = rect;
            } else {
                Vec2 low = glm::min(bounds->min(), rect.min());
                Vec2 high = glm::max(bounds->max(), rect.max());
                bounds = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
            }
        }
        for (Object* child : object.childList()) self(*child, self);
    };
    include(tree, include);
    return bounds;
}

}  // namespace engine
