/*
 * Checks the components that place widgets: a grid and a table that arrange children when
 * Reposition is called, and tweens and a spring that move or fade a widget as frames run. The
 * expected layouts list children in child order, whatever order they were sorted in.
 */
#include "engine/base/random.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/spring.h"
#include "engine/widgets/tween.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;
using ArrangementTest = WidgetTest;

// Inactive children are included, and z is dropped.
std::vector<Vec2> Positions(const Ref<Object>& parent) {
    std::vector<Vec2> positions;
    for (const Ref<Object>& child : parent->children()) positions.emplace_back(child->localPosition());
    return positions;
}

TEST_F(ArrangementTest, AGridFillsLinesOfCellsAndSkipsInactiveChildren) {
    Ref<Object> holder = Object::Create("grid", root->object());
    for (const char* name : {"c", "a", "hidden", "b", "d"}) Make(name, {30, 30}, {}, holder);
    holder->Find("hidden")->SetActive(false);
    Ref<Grid> grid = holder->Add<Grid>();
    grid->cellWidth = 40;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    grid->Reposition();
    // The inactive child keeps its (0, 0) and takes up no cell, so b starts the second line.
    EXPECT_THAT(Positions(holder), ElementsAre(Vec2(0, 0), Vec2(40, 0), Vec2(0, 0), Vec2(0, 50), Vec2(40, 50)));

    // When vertical, maxPerLine limits the cells in a column instead of a row.
    grid->arrangement = Arrangement::Vertical;
    grid->sorting = ChildSorting::Alphabetic;
    grid->Reposition();  // a, b in the first column, c, d in the second
    EXPECT_THAT(Positions(holder), ElementsAre(Vec2(40, 0), Vec2(0, 0), Vec2(0, 0), Vec2(0, 50), Vec2(40, 50)));
}

TEST_F(ArrangementTest, ATableSizesItsCellsAndSurvivesAnInconsistentSort) {
    Ref<Object> holder = Object::Create("table", root->object());
    const Vec2 sizes[] = {{100, 20}, {40, 60}, {80, 30}, {20, 20}, {60, 10}};
    for (int index = 0; const Vec2& size : sizes)
        Make(fmt::format("cell{}", index++), size, {}, holder)->pivot = {0, 0};
    Ref<UiTable> table = holder->Add<UiTable>();
    table->columns = 2;
    table->padding = {2, 4};
    int repositioned = 0;
    table->repositioned.Add(holder.get(), [&repositioned] { ++repositioned; });
    // The second column starts at 2 + 100 + 2 + 2 = 106, the second row at 4 + 60 + 4 + 4 = 72 and
    // the third at 72 + 30 + 4 + 4 = 110.
    table->Reposition();
    // Columns as wide as 100 and 40, rows as high as 60, 30 and 10, with padding on every side.
    EXPECT_THAT(Positions(holder), ElementsAre(Vec2(2, 4), Vec2(106, 4), Vec2(2, 72), Vec2(106, 72), Vec2(2, 110)));
    EXPECT_EQ(repositioned, 1);

    Random random(3);
    table->sorting = ChildSorting::Custom;
    // Random answers break the ordering that std::sort requires, so the table must cope with a
    // comparison that contradicts itself.
    table->customSort = [&random](Object&, Object&) { return random.Range(0, 2) == 0; };
    for (int round = 0; round < 20; ++round) table->Reposition();
    std::vector<Vec2> placed = Positions(holder);
    // The final order is unpredictable, so just the number of children and the top row's y are
    // checked.
    std::ranges::sort(placed, [](Vec2 a, Vec2 b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    EXPECT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed.front().y, 4);
    EXPECT_EQ(repositioned, 21);
}

TEST_F(ArrangementTest, TweensFollowTheirCurveAndFinishOnce) {
    Ref<Widget> widget = Make("fading", {10, 10});
    Ref<TweenAlpha> fade = TweenAlpha::Begin(*widget->object(), 1, 0, Ease::EaseOut);
    int finished = 0;
    fade->finished.Add(widget.get(), [&finished] { ++finished; });
    RunSeconds(0.5);
    EXPECT_NEAR(widget->alpha, 1 - Eased(Ease::EaseOut, 0.5f), 0.03f);
    EXPECT_LT(widget->alpha, 0.5f);  // ease-out covers most of the way early
    // Runs well past the end, to show that the tween stops on its exact target and reports it
    // once.
    RunSeconds(1);
    EXPECT_EQ(widget->alpha, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fade->enabled());

    EXPECT_NEAR(Eased(Ease::EaseInOut, 0.25f), 1 - Eased(Ease::EaseInOut, 0.75f), 1e-5f);
    Ref<TweenPosition> bounce = TweenPosition::Begin(*widget->object(), 1, {100, 0, 0});
    bounce->ease = Ease::Linear;
    bounce->style = TweenStyle::PingPong;
    RunSeconds(1.5);
    // One second takes it to 100 and the next half second halfway back.
    EXPECT_NEAR(widget->object()->localPosition().x, 50, 2);
    EXPECT_TRUE(bounce->enabled());

    Ref<SpringPosition> spring = SpringPosition::Begin(*widget->object(), {0, 40, 0}, 10);
    // Both components move the same object, so the tween must stop before the spring can settle.
    bounce->SetEnabled(false);
    RunSeconds(2);
    // An exact comparison: the spring lands on its target and then switches itself off.
    EXPECT_EQ(widget->object()->localPosition(), Vec3(0, 40, 0));
    EXPECT_FALSE(spring->enabled());
}

}  // namespace
}  // namespace engine
