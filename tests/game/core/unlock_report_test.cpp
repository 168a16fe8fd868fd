/*
 * Checks that unlocking a skin made of several pieces is reported to analytics once the last piece
 * arrives. The fixture listens to the log and keeps the skin_unlock lines. A test sets the owned
 * count, fills the unlock record with SetUpItemUnlockStruct and lets CheckItemUnlockStruct decide
 * whether to report.
 */
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class UnlockReportTest : public SceneTest {
protected:
    UnlockReportTest() {
        listening = engine::ListenToLog([this](engine::LogLevel, std::string_view line) {
            if (line.starts_with("analytics: skin_unlock")) reports.emplace_back(line);
        });
        engine::Ref<engine::Object> app = engine::Object::Create("app");
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        // The holder stays inactive until the skin is in the list, so the catalogue wakes with its
        // contents complete.
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        auto skin = std::make_shared<SkinDescObj>();
        skin->title = "Deep-Sea Diver (Clone)";
        skin->needCount = 3;
        skin->rareType = RareType::Epic;
        catalogue->skins.push_back(skin);
        holder->SetActive(true);
        profile = app->Add<GameParamsScript>();
        profile->Init();
    }

    engine::Subscription listening;
    std::vector<std::string> reports;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(UnlockReportTest, ASkinOfThreePiecesIsReportedOnTheThirdOnlyAndTheRecordEmpties) {
    // Index 0 is the skin's place in the catalogue, and two of its three pieces are owned.
    profile->playerHasSkins[0] = 2;
    catalogue->SetUpItemUnlockStruct({InventarType::Skin, 0}, "buy_for_bucks", 1, -1);
    catalogue->CheckItemUnlockStruct();
    EXPECT_TRUE(reports.empty());
    // The record is cleared even though nothing was reported, so it cannot leak into the next
    // purchase.
    EXPECT_EQ(catalogue->itemUnlockStruct().fi, FastInventar::NONE);

    profile->playerHasSkins[0] = 3;
    catalogue->SetUpItemUnlockStruct({InventarType::Skin, 0}, "buy_for_bucks", 2, -1);
    catalogue->CheckItemUnlockStruct();
    ASSERT_EQ(reports.size(), 1u);
    // The title is lowercased, its "(Clone)" is dropped, and hyphens and spaces become
    // underscores. The space before "(Clone)" leaves the final underscore.
    EXPECT_THAT(reports[0], testing::HasSubstr(R"("skin_type": "skin", "skin_name": "deep_sea_diver_", )"
                                               R"("skin_rarity": "epic", "unlock_type": "buy_for_bucks")"));
}

}  // namespace
}  // namespace velk
