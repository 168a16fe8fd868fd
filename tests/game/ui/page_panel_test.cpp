/*
 * Checks how a paged grid lays out its cells, steps between pages and is turned by a timer. The
 * fixture builds a view, two page buttons and a rotator, and links panel and rotator both ways.
 * Each test adds cells through Fill, then steps by hand or lets simulated time run, and reads the
 * page number, the callback counter or the view's clip offset.
 */
#include "game/ui/widgets/page_panel.h"
#include "engine/widgets/spring.h"
#include "engine/widgets/ui_root.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// A clipping view of one page of 3 x 2 cells of 200 x 220 with 4 units of padding, with page buttons and a rotator.
class PagePanelTest : public SceneTest {
protected:
    PagePanelTest() {
        engine::UiRoot::SetWindowSize({1280, 720});
        engine::Ref<engine::Object> ui = engine::Object::Create("ui");
        ui->Add<engine::UiRoot>();
        view = engine::Object::Create("view", ui);
        // The view stays off until padding, buttons and rotator are set, so its components go live
        // with all of them in place.
        view->SetActive(false);
        engine::Ref<engine::Panel> panel = view->Add<engine::Panel>();
        panel->clipping = engine::Clipping::Clip;
        panel->pivot = {0, 0};
        panel->size = {3 * 208, 2 * 228};
        view->Add<engine::ScrollView>()->movement = engine::ScrollView::Movement::Horizontal;
        pages = view->Add<PagePanel>();
        pages->padding = {4, 4};
        pages->left = engine::Object::Create("left", ui)->Add<engine::Button>();
        pages->right = engine::Object::Create("right", ui)->Add<engine::Button>();
        pages->onPage.Add(ui.get(), [this] { ++steps; });
        rotator = engine::Object::Create("rotator", ui)->Add<UIRotator>();
        rotator->page = pages;
        pages->rotator = rotator;
        view->SetActive(true);
        RunFrames(1);
    }

    // Names start again at cell0 on each call and earlier cells stay, so a lookup by name is only
    // clear after a single Fill.
    void Fill(int count) {
        for (int index = 0; index < count; ++index) {
            engine::Ref<engine::Widget> cell =
                engine::Object::Create("cell" + std::to_string(index), view)->Add<engine::Widget>();
            cell->size = {200, 220};  // pivot in the middle
        }
        pages->Reposition();
    }
    float ShownX() { return view->Get<engine::Panel>()->clipOffset.x; }

    engine::Ref<engine::Object> view;
    engine::Ref<PagePanel> pages;
    engine::Ref<UIRotator> rotator;
    int steps = 0;
};

TEST_F(PagePanelTest, CellsFillPagesSideBySide) {
    // Six cells make a page, so the seventh opens a second one. A cell takes 200 + 2 * 4 = 208 by
    // 228, and its middle lies at 4 + 100 = 104, 4 + 110 = 114.
    Fill(7);
    EXPECT_EQ(pages->numPages(), 2);
    // The top left of each cell's content sits at its place plus the padding.
    EXPECT_EQ(view->Find("cell0")->localPosition(), engine::Vec3(104, 114, 0));
    EXPECT_EQ(view->Find("cell2")->localPosition(), engine::Vec3(104 + 2 * 208, 114, 0));
    EXPECT_EQ(view->Find("cell3")->localPosition(), engine::Vec3(104, 114 + 228, 0));
    EXPECT_EQ(view->Find("cell6")->localPosition(), engine::Vec3(104 + 3 * 208, 114, 0));
    EXPECT_FALSE(pages->left->isEnabled());
    EXPECT_TRUE(pages->right->isEnabled());
}

TEST_F(PagePanelTest, TheButtonsStepWithinThePages) {
    // Simulated time runs below, and a turn by the rotator would change both the page and the step
    // count.
    rotator->SetEnabled(false);
    Fill(7);
    pages->onLeft();  // already on the first page
    EXPECT_EQ(steps, 0);
    pages->onRight();
    EXPECT_EQ(pages->page, 1);
    EXPECT_EQ(steps, 1);
    RunSeconds(2);
    EXPECT_NEAR(ShownX(), 3 * 208, 0.5);
    EXPECT_TRUE(pages->left->isEnabled());
    EXPECT_FALSE(pages->right->isEnabled());
    pages->onRight();  // already on the last page
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(pages->page, 1);
    pages->onLeft();
    RunSeconds(2);
    EXPECT_EQ(pages->page, 0);
    EXPECT_NEAR(ShownX(), 0, 0.5);
}

TEST_F(PagePanelTest, TheRotatorTurnsAndRewindsButNotASinglePage) {
    Fill(0);
    EXPECT_EQ(pages->numPages(), 0);
    EXPECT_FALSE(pages->left->isEnabled());
    EXPECT_FALSE(pages->right->isEnabled());
    RunSeconds(9);
    EXPECT_EQ(steps, 0);

    Fill(5);
    EXPECT_EQ(pages->numPages(), 1);
    RunSeconds(9);
    EXPECT_EQ(steps, 0);

    Fill(8);  // 13 cells: three pages
    EXPECT_EQ(pages->numPages(), 3);
    // Two turns fit into 8.1 seconds, from page 0 to 2; the next one goes back to page 0 instead
    // of past the end.
    RunSeconds(8.1);
    EXPECT_EQ(pages->page, 2);
    RunSeconds(4);
    EXPECT_EQ(pages->page, 0);
    RunSeconds(1);
    EXPECT_NEAR(ShownX(), 0, 0.5);
}

}  // namespace
}  // namespace velk
