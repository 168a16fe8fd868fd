/*
 * Checks that a badge's marker object follows the hot paths which HotMarker::ToggleMark records. A
 * badge names a piece of a path in its patch, with an optional prefix, and lights while a hot path
 * matches it. The marks sit in a registry shared by all badges, and changes also go out through
 * onBecomeHot.
 */
#include "game/ui/framework/hot_marker.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using BadgeTest = SceneTest;

// The registry lasts the whole run, so each test marks paths of its own.
engine::Ref<HotMarker> Badge(const std::string& patch, const std::string& prefix = {}) {
    engine::Ref<engine::Object> object = engine::Object::Create(patch.empty() ? "badge" : patch);
    // The object stays off until the marker, patch and prefix are set, so the badge first wakes
    // with its final values.
    object->SetActive(false);
    engine::Ref<HotMarker> badge = object->Add<HotMarker>();
    badge->marker = engine::Object::Create("marker", object);
    badge->patch = patch;
    badge->prefix = prefix;
    object->SetActive(true);
    return badge;
}

bool Lit(const engine::Ref<HotMarker>& badge) { return badge->marker->activeSelf(); }

TEST_F(BadgeTest, ABadgeLightsForEveryHotPathBelowIt) {
    engine::Ref<HotMarker> menu = Badge("inventory_menu");
    engine::Ref<HotMarker> slot = Badge("slot6", "inventory_menu");
    engine::Ref<HotMarker> character = Badge("char_menu/C005");
    engine::Ref<HotMarker> otherSlot = Badge("inventory_menu/slot0");
    RunFrames(1);
    EXPECT_FALSE(Lit(menu));

    // This one path lights three badges: the menu by its first part, slot6 by the part after its
    // prefix, and the character by its last two parts. The slot0 badge differs in the second part
    // and stays dark.
    HotMarker::ToggleMark("inventory_menu/slot6/char_menu/C005", true);
    EXPECT_TRUE(Lit(menu));
    EXPECT_TRUE(Lit(slot));
    EXPECT_TRUE(Lit(character));
    EXPECT_FALSE(Lit(otherSlot));

    HotMarker::ToggleMark("inventory_menu/slot6/char_menu/C007", true);
    // C007 is still hot below slot6, so only the C005 badge goes dark.
    HotMarker::ToggleMark("inventory_menu/slot6/char_menu/C005", false);
    EXPECT_TRUE(Lit(slot));
    EXPECT_FALSE(Lit(character));
    HotMarker::ToggleMark("inventory_menu/slot6/char_menu/C007", false);
    EXPECT_FALSE(Lit(menu));  // the last hot path below went dark
    EXPECT_FALSE(HotMarker::IsMarked(""));
}

TEST_F(BadgeTest, AFalseMarkAddsNoEntryButIsTold) {
    std::vector<std::pair<std::string, bool>> told;
    engine::Ref<engine::Object> listener = engine::Object::Create("listener");
    HotMarker::onBecomeHot().Add(listener.get(),
                                 [&told](const std::string& node, bool hot) { told.emplace_back(node, hot); });
    HotMarker::ToggleMark("never_marked/path", false);
    // Clearing a path that was not marked leaves the registry as it was, though the listener still
    // gets one call.
    EXPECT_FALSE(HotMarker::registry().contains("never_marked/path"));
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(BadgeTest, AnInactiveOrDestroyedBadgeStopsListening) {
    engine::Ref<HotMarker> badge = Badge("quiet_menu");
    engine::Ref<HotMarker> gone = Badge("quiet_menu/gone");
    badge->object()->SetActive(false);
    // The destroyed badge matches the path marked below, so the toggle also shows that it no
    // longer reacts.
    engine::Destroy(gone->object());
    RunFrames(1);
    HotMarker::ToggleMark("quiet_menu/gone/item", true);
    EXPECT_FALSE(Lit(badge));  // told nothing while off
    badge->object()->SetActive(true);
    EXPECT_TRUE(Lit(badge));  // and caught up when on again
}

}  // namespace
}  // namespace velk
