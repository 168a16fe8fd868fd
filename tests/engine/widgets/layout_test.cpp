#include <algorithm>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

using LayoutTest = WidgetTest;

TEST_F(LayoutTest, AnchorsHoldAtEveryAspectFrom4To3To21To9) {
    struct Case {
        Vec2Int window;
        Vec2 units;
    };
    const Case cases[] = {{{1024, 768}, {1000, 750}},
                          {{1920, 1080}, {1067, 600}},
                          {{1280, 720}, {1067, 600}},
                          {{2560, 1080}, {1422, 600}},
                          {{800, 1280}, {1000, 1600}}};
    Ref<Widget> corner = Make("play", {200, 64}, {-16, -16});
    corner->anchor = AnchorPoint::BottomRight;
    corner->pivot = {1, 1};
    Ref<Widget> bar = Make("bar", {0, 64});
    bar->left = 8;
    bar->right = 8;
    bar->top = 0;
    bar->pivot = {0, 0};
    Ref<Widget> middle = Make("middle", {400, 300});
    middle->anchor = AnchorPoint::Center;
    Ref<Widget> pinned = Make("pinned", {40, 40}, {}, middle->object());
    pinned->anchorTo = AnchorTarget::Screen;
    pinned->anchor = AnchorPoint::TopRight;
    pinned->pivot = {1, 0};
    Ref<Widget> inner = Make("inner", {10, 10}, {5, 0}, middle->object());
    inner->right = 0;
    middle->object()->SetLocalScale({2, 2, 1});

    for (const Case& test : cases) {
        UiRoot::SetWindowSize(test.window);
        Layout();
        Vec2 screen = root->size;
        EXPECT_EQ(screen, test.units);
        EXPECT_NEAR(root->pixelScale(), std::min(test.window.x / 1000.f, test.window.y / 600.f), 1e-4f);
        EXPECT_EQ(corner->screenRect(), (Rect{screen.x - 216, screen.y - 80, 200, 64}));
        EXPECT_EQ(bar->screenRect(), (Rect{8, 0, screen.x - 16, 64}));
        EXPECT_EQ(middle->screenRect(), (Rect{screen.x / 2 - 400, screen.y / 2 - 300, 800, 600}));
        EXPECT_EQ(pinned->screenRect(), (Rect{screen.x - 80, 0, 80, 80}));  // the parent's scale still applies
        // The right edge of a scaled parent, moved by the position.
        EXPECT_EQ(inner->screenRect().max().x, middle->screenRect().max().x + 10);
    }
}

TEST_F(LayoutTest, AlphaMultipliesDownAndResizingLabelsTakeTheirTextsSize) {
    Ref<Panel> panel = Make<Panel>("panel", {300, 300});
    panel->alpha = 0.5f;
    Ref<Sprite> sprite = Make<Sprite>("sprite", {10, 10}, {}, panel->object());
    sprite->alpha = 0.5f;
    sprite->color = kWhite.WithAlpha(0.8f);
    Ref<Label> label = Make<Label>("label", {0, 0}, {}, sprite->object());
    label->overflow = Overflow::ResizeFreely;
    label->SetText("Play");
    Layout();
    EXPECT_FLOAT_EQ(sprite->finalAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(sprite->finalColor().a, 0.2f);
    EXPECT_FLOAT_EQ(label->finalAlpha(), 0.25f);
    EXPECT_GT(label->size.x, 20);
    EXPECT_GT(label->size.y, 12);
    float wide = label->size.x;
    label->fontSize = 32;
    Layout();
    EXPECT_GT(label->size.x, 1.8f * wide);
}

TEST_F(LayoutTest, DepthOrdersPanelsAndWidgetsAndAClipCutsTheQuads) {
    Ref<Panel> top = Make<Panel>("top", {100, 100}, {50, 50});
    top->depth = 10;
    Ref<Panel> window = Make<Panel>("window", {100, 100}, {300, 300});
    window->clipping = Clipping::Clip;
    Ref<Sprite> back = Make<Sprite>("back", {20, 20}, {}, top->object());
    back->color = *Color::Parse("ff0000");
    Ref<Sprite> front = Make<Sprite>("front", {20, 20}, {}, top->object());
    front->depth = -1;
    front->color = *Color::Parse("00ff00");
    Ref<Sprite> inside = Make<Sprite>("inside", {20, 20}, {}, window->object());
    Ref<Sprite> outside = Make<Sprite>("outside", {20, 20}, {200, 0}, window->object());
    static_cast<void>(inside);
    static_cast<void>(outside);
    Layout();

    DrawList list;
    root->Collect(list);
    // The window panel first, then the top panel with its lower depth first.
    ASSERT_EQ(list.quadCount(), 3u);
    ASSERT_EQ(list.list().size(), 2u);
    EXPECT_TRUE(list.list()[0].clip);
    EXPECT_EQ(list.list()[1].vertices[0].color, front->color);
    EXPECT_EQ(list.list()[1].vertices[4].color, back->color);
}

TEST_F(LayoutTest, ASoftClipFadesOnlyTheBandsAlongItsEdgesOfAWideQuad) {
    Ref<Panel> strip = Make<Panel>("strip", {300, 100}, {0, 0});
    strip->clipping = Clipping::SoftClip;
    strip->softness = {10, 0};
    strip->anchor = AnchorPoint::TopLeft;
    strip->pivot = {0, 0};
    Ref<Sprite> tile = Make<Sprite>("tile", {200, 100}, {0, 0}, strip->object());
    tile->anchor = AnchorPoint::TopLeft;
    tile->pivot = {0, 0};
    Layout();

    DrawList list;
    root->Collect(list);
    float pixels = root->pixelScale();
    Rect area = tile->screenRect();
    std::size_t seen = 0;
    for (const DrawBatch& batch : list.list()) {
        for (const Canvas::Vertex& vertex : batch.vertices) {
            float x = vertex.position.x / pixels;
            if (x < area.x - 0.01f || x > area.max().x + 0.01f) continue;
            ++seen;
            // Full beyond the band, none at the clip's edge, half way through the band.
            float expected = std::clamp((x - strip->screenRect().x) / 10, 0.f, 1.f);
            EXPECT_NEAR(vertex.color.a, expected * tile->color.a, 0.02f) << "at x " << x;
        }
    }
    EXPECT_GT(seen, 4u);  // cut where the band ends
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(LayoutTest, SlicedAndFilledSpritesKeepTheirCornersAndCutTheirFill) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->pixelSize = 0.5f;
    atlas->sprites["panel"] = {{0, 0, 40, 40}, {16, 16, 16, 16}};
    atlas->sprites["white"] = {{0, 0, 4, 4}, {}};
    Ref<Sprite> panel = Make<Sprite>("panel", {200, 100}, {100, 100});
    panel->atlas = atlas;
    panel->sprite = "panel";
    panel->kind = SpriteKind::Sliced;
    Layout();
    DrawList list;
    DrawContext context{list, 2, std::nullopt};
    panel->Fill(context);
    ASSERT_EQ(list.quadCount(), 9u);
    const auto& corner = list.list()[0].vertices;
    EXPECT_EQ(corner[0].position, Vec2(0, 100));   // the top left, at 2 pixels a unit
    EXPECT_EQ(corner[2].position, Vec2(16, 116));  // 16 texture pixels at half a unit each
    EXPECT_EQ(corner[2].uv, Vec2(16, 16));

    list.Clear();
    panel->kind = SpriteKind::Filled;
    panel->fillAmount = 0.25f;
    panel->Fill(context);
    ASSERT_EQ(list.quadCount(), 9u);
    const auto& bar = list.list()[0].vertices;
    EXPECT_EQ(bar[bar.size() - 2].position, Vec2(100, 300));  // a quarter of 400 pixels
    EXPECT_EQ(bar[2].position, Vec2(16, 116));                // with whole corners

    list.Clear();
    panel->sprite = "white";
    panel->fillDirection = FillDirection::Vertical;
    panel->Fill(context);
    ASSERT_EQ(list.quadCount(), 1u);
    EXPECT_EQ(list.list()[0].vertices[0].position, Vec2(0, 250));  // the bottom quarter of 100..300
    EXPECT_EQ(list.list()[0].vertices[0].uv, Vec2(0, 3));

    list.Clear();
    panel->fillDirection = FillDirection::Radial;
    panel->fillAmount = 0.5f;
    panel->Fill(context);
    EXPECT_EQ(list.quadCount(), 24u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(LayoutTest, AStretchedLabelSetsItsTextInTheBoxOfTheSameLayout) {
    Ref<Widget> bar = Make("bar", {300, 40}, {400, 100});
    Ref<Label> label = Make<Label>("caption", {}, {}, bar->object());
    label->left = 0;
    label->right = 0;
    label->top = 0;
    label->bottom = 0;
    label->align = TextAlign::Right;
    label->SetText("x");
    Layout();
    DrawList list;
    root->Collect(list);
    ASSERT_EQ(list.quadCount(), 1u);
    float right = list.list()[0].vertices[1].position.x / root->pixelScale();
    EXPECT_NEAR(right, bar->screenRect().max().x, 3);
}

}  // namespace
}  // namespace engine
