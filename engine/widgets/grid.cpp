/*
 * Lays out the children of an object in equal cells or in a table fitted to their sizes. Both
 * components take their children from LaidOutChildren, which filters and sorts them, and then
 * write only local x and y, so z stays as it was. RequestReposition just sets a flag that
 * LateUpdate takes, so several requests before it cost one layout. Reposition does the work at
 * once and clears the flag first.
 */
#include "engine/widgets/grid.h"

#include "engine/widgets/stable_sort.h"

namespace engine {
namespace {

// In the child's own units, around its widget and the widgets below it that do not move with a layout of their own.
Rect ExtentOf(Object& child) {
    Ref<Widget> widget = child.Get<Widget>();
    // A child without a widget counts as an empty rectangle: it still takes a cell but adds no
    // width or height.
    Rect rect = widget ? widget->localRect() : Rect{};
    Vec3 scale = child.localScale();
    return {rect.x * scale.x, rect.y * scale.y, rect.width * scale.x, rect.height * scale.y};
}

}  // namespace

std::vector<Ref<Object>> LaidOutChildren(Object& parent, bool hideInactive, ChildSorting sorting,
                                         const std::function<bool(Object&, Object&)>& customSort) {
    std::vector<Ref<Object>> children;
    for (Object* child : parent.childList()) {
        if (!hideInactive || child->activeSelf()) children.emplace_back(child);
    }
    // With None, or with Custom but no function set, the children stay in the order of childList.
    // The sorts are stable, so children that compare equal keep that order too.
    if (sorting == ChildSorting::Alphabetic) {
        StableSort(children, [](const Ref<Object>& a, const Ref<Object>& b) { return a->name() < b->name(); });
    } else if (sorting == ChildSorting::Custom && customSort) {
        StableSort(children, [&](const Ref<Object>& a, const Ref<Object>& b) { return customSort(*a, *b); });
    }
    return children;
}

void Grid::Describe(Type<Grid>& type) {
    type.Field("arrangement", &Grid::arrangement)
        .Field("cellWidth", &Grid::cellWidth)
        .Field("cellHeight", &Grid::cellHeight)
        .Field("maxPerLine", &Grid::maxPerLine)
        .Field("hideInactive", &Grid::hideInactive)
        .Field("sorting", &Grid::sorting);
}

void Grid::RequestReposition() { repositionNow = true; }
void Grid::Start() { Reposition(); }
void Grid::LateUpdate() {
    if (std::exchange(repositionNow, false)) Reposition();
}

void Grid::Reposition() {
    repositionNow = false;
    int line = 0, place = 0;
    for (const Ref<Object>& child : LaidOutChildren(*object(), hideInactive, sorting, customSort)) {
        Vec3 at = child->localPosition();
        bool rows = arrangement == Arrangement::Horizontal;
        at.x = (rows ? place : line) * cellWidth;
        at.y = (rows ? line : place) * cellHeight;
        child->SetLocalPosition(at);
        // The increment inside the condition runs only when there is a limit; without one the last
        // branch advances `place`, so it moves on once per child either way.
        if (maxPerLine > 0 && ++place >= maxPerLine)
            place = 0, ++line;
        else if (maxPerLine <= 0)
            ++place;
    }
}

void UiTable::Describe(Type<UiTable>& type) {
    type.Field("columns", &UiTable::columns)
        .Field("padding", &UiTable::padding)
        .Field("hideInactive", &UiTable::hideInactive)
        .Field("sorting", &UiTable::sorting)
        .Field("repositioned", &UiTable::repositioned);
}

void UiTable::RequestReposition() { repositionNow = true; }
void UiTable::Start() { Reposition(); }
void UiTable::LateUpdate() {
    if (std::exchange(repositionNow, false)) Reposition();
}

void UiTable::Reposition() {
    repositionNow = false;
    std::vector<Ref<Object>> children = LaidOutChildren(*object(), hideInactive, sorting, customSort);
    // At least 1 even without children, since the row count below divides by it.
    std::size_t perRow = columns > 0 ? static_cast<std::size_t>(columns) : std::max<std::size_t>(children.size(), 1);
    // The division rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows, and no children
    // give none.
    std::vector<float> widths(perRow, 0), heights((children.size() + perRow - 1) / perRow, 0);
    std::vector<Rect> extents;
    // Every extent is measured before anything moves, because a column's width is known only once
    // its last child has been seen.
    for (std::size_t index = 0; index < children.size(); ++index) {
        extents.push_back(ExtentOf(*children[index]));
        widths[index % perRow] = std::max(widths[index % perRow], extents.back().width);
        heights[index / perRow] = std::max(heights[index / perRow], extents.back().height);
    }
    float y = 0;
    for (std::size_t row = 0; row < heights.size(); ++row) {
        float x = 0;
        for (std::size_t column = 0; column < perRow && row * perRow + column < children.size(); ++column) {
            std::size_t index = row * perRow + column;
            Vec3 at = children[index]->localPosition();
            // Subtracting the extent's own origin lines up the visible edge and not the pivot. A
            // 100-unit child whose rectangle starts at -50 goes, with padding 10, to x = 0 + 10 +
            // 50 = 60 in the first column, so its left edge is at 10.
            at.x = x + padding.x - extents[index].x;
            at.y = y + padding.y - extents[index].y;
            children[index]->SetLocalPosition(at);
            x += widths[column] + 2 * padding.x;
        }
        y += heights[row] + 2 * padding.y;
    }
    // Raised after all positions are set, also for an empty table. The flag was cleared at the
    // start, so a reposition requested by a handler is kept for a later LateUpdate.
    repositioned();
}

}  // namespace engine
