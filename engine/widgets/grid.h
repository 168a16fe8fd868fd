#pragma once

#include <functional>

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

enum class Arrangement { Horizontal, Vertical };
enum class ChildSorting { None, Alphabetic, Custom };

/// Places its children in cells of one size, line by line: a horizontal grid fills rows of up to `maxPerLine` cells
/// (0: one row), a vertical one columns. It lays out when it starts and whenever asked.
class Grid : public Component {
public:
    static void Describe(Type<Grid>& type);

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;
    bool hideInactive = true;
    ChildSorting sorting = ChildSorting::None;
    /// For ChildSorting::Custom: true when the first goes before the second. An inconsistent one is harmless.
    std::function<bool(Object&, Object&)> customSort;

    /// Lays out at the end of this frame's updates.
    void RequestReposition();
    void Reposition();

    void Start() override;
    void LateUpdate() override;

private:
    bool repositionNow = false;
};

/// Places its children in rows of `columns` cells (0: one row), each column as wide as its widest child and each row
/// as high as its highest, with `padding` around every cell.
class UiTable : public Component {
public:
    static void Describe(Type<UiTable>& type);

    int columns = 0;
    Vec2 padding{};
    bool hideInactive = true;
    ChildSorting sorting = ChildSorting::None;
    std::function<bool(Object&, Object&)> customSort;
    Signal<> repositioned;

    void RequestReposition();
    void Reposition();

    void Start() override;
    void LateUpdate() override;

private:
    bool repositionNow = false;
};

/// The children that a grid or a table lays out, in their order.
std::vector<Ref<Object>> LaidOutChildren(Object& parent, bool hideInactive, ChildSorting sorting,
                                         const std::function<bool(Object&, Object&)>& customSort);

}  // namespace engine
