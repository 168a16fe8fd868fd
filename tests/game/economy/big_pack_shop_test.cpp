/*
 * Checks the title and the countdown of a pack tile under a virtual clock and a fixed time zone.
 * The tile first runs plain, then its timer is enabled and the pack set up again, which changes
 * the title and starts the count.
 */
#include "game/economy/big_pack_shop.h"

#include "engine/base/clock.h"
#include "engine/scene/object.h"
#include "tests/support/scene_test.h"
#include "tests/support/zone_scope.h"

namespace velk {
namespace {

using BigPackShopTest = SceneTest;

// 2027-01-14 00:00:00 UTC.
constexpr double kMidnightUtc = 1'799'884'800;

TEST_F(BigPackShopTest, ATileOfTheDayCountsDownToTheDevicesMidnightAndTheOthersNamedPlainly) {
    ZoneScope zone("UTC+5");  // five hours west: local midnight is 05:00 UTC
    // Local midnight is 5 * 3600 seconds after the UTC one; stopping 3909 seconds short of it
    // leaves exactly 1:05:09 to count.
    engine::Clock::MakeVirtual(kMidnightUtc + 5 * 3600 - (3600 + 5 * 60 + 9));
    engine::Ref<engine::Object> object = engine::Object::Create("tile");
    object->SetActive(false);
    engine::Ref<BigPackShop> tile = object->Add<BigPackShop>();
    tile->titleLabel = engine::Object::Create("title", object)->Add<engine::Label>();
    engine::Ref<engine::Object> day = engine::Object::Create("day", object);
    day->SetActive(false);
    tile->timer = engine::Object::Create("timer", day)->Add<engine::Label>();
    object->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(tile->titleLabel->text(), "ui_packshopitemtitle");
    EXPECT_EQ(tile->timer->text(), "") << "a tile without its countdown never counts";

    tile->EnableTimer();
    // The title is read again only after this call, which follows EnableTimer so that the tile is
    // already the day's one.
    tile->PackInit();
    RunFrames(1);
    EXPECT_EQ(tile->titleLabel->text(), "ui_packshopitemtitleday");
    EXPECT_EQ(tile->timer->text(), "1:05:09");
    RunSeconds(2);
    EXPECT_EQ(tile->timer->text(), "1:05:07");
}

}  // namespace
}  // namespace velk
