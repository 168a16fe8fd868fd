/*
 * Checks the lookup between skins and the cases that can hold them, and the chance tables behind a
 * draw. The fixture builds three cases of one collection that differ in their fill type, plus
 * skins of several rarities, and the static CaseBox functions search that catalogue. The draw
 * itself is tested on lists and chances made by hand.
 */
#include "game/economy/case_data.h"

#include "engine/scene/object.h"
#include "game/core/items/inventory_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using Fill = CaseDescObj::CaseFillType;

/// Items 0 to 2 are cases of collection 5: Gold, Simple and All; weapon skins 0 (epic) and 1 (mythic) are of
/// collection 5, skin 2 (rare) of the first battle-pass set.
class CaseDataTest : public SceneTest {
protected:
    CaseDataTest() {
        app = engine::Object::Create("app");
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        // The order here gives the item numbers that the tests expect: Gold is 0, Simple 1 and All
        // 2.
        for (Fill fill : {Fill::Gold, Fill::Simple, Fill::All}) {
            auto box = std::make_shared<CaseDescObj>();
            box->itemType = ShopItemType::Cases;
            box->marketCaseType = MarketCaseType::ScullCollection;
            box->FillType = fill;
            box->caseType = CaseType::MarketCase;
            catalogue->itemDesc.push_back(box);
        }
        for (RareType rare : {RareType::Epic, RareType::Mythic, RareType::Rare}) {
            auto skin = std::make_shared<WSkinDescObj>();
            skin->rareType = rare;
            // The rare skin is kept out of the market collection, so it must not turn up in any of
            // the three cases.
            skin->marketCaseType = rare == RareType::Rare ? MarketCaseType::None : MarketCaseType::ScullCollection;
            skin->bpCaseType = rare == RareType::Rare ? BpCaseType::Season0 : BpCaseType::None;
            catalogue->weaponSkins.push_back(skin);
        }
        auto skin = std::make_shared<SkinDescObj>();
        skin->rareType = RareType::Epic;
        catalogue->skins.push_back(skin);
        holder->SetActive(true);
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
};

TEST_F(CaseDataTest, EachSkinIsLookedForInTheCasesThatHoldIt) {
    using data::CaseBox::FindForFI;
    // The epic skin is found in the Simple case and the mythic one in the Gold case; the All case
    // holds both but comes later.
    EXPECT_EQ(FindForFI({InventarType::WeaponSkin, 0}), FastInventar(InventarType::Items, 1));
    EXPECT_EQ(FindForFI({InventarType::WeaponSkin, 1}), FastInventar(InventarType::Items, 0));
    EXPECT_EQ(data::CaseBox::FindAllCasesForFI({InventarType::WeaponSkin, 1}),
              (std::vector<FastInventar>{{InventarType::Items, 0}, {InventarType::Items, 2}}));
    // A character skin is in none of the market cases and is assigned to the legendary box.
    EXPECT_EQ(data::CaseBox::DetectCaseType({InventarType::Skin, 0}), CaseType::LegendaryBox);
    EXPECT_EQ(data::CaseBox::Find(CaseType::MarketCase), FastInventar(InventarType::Items, 0));
    // Searching for no type finds nothing, while the search above returns the first of three cases
    // that match.
    EXPECT_EQ(data::CaseBox::Find(CaseType::None), FastInventar::NONE);

    const auto& simple = static_cast<const CaseDescObj&>(*catalogue->itemDesc[1]);
    EXPECT_EQ(data::CaseBox::SelectCaseItems(simple, Fill::Simple),
              (std::vector<FastInventar>{{InventarType::WeaponSkin, 0}}));
    // The fill type passed in decides, not the case's own: the same Simple case yields one skin
    // above and two here. The rare skin stays out both times, being of another collection.
    EXPECT_EQ(data::CaseBox::SelectCaseItems(simple, Fill::All).size(), 2u);
}

TEST_F(CaseDataTest, ChanceTablesAndDraws) {
    RareCaseConfigObj config;
    // Rare appears twice on purpose: the later 30 replaces the 20, they are not summed to 50. The
    // flat table is indexed by rarity, Rare at 2 and Epic at 3.
    config.keyCase = {{RareType::Rare, 20}, {RareType::Epic, 5}, {RareType::Rare, 30}};
    std::array<float, 10> flat = *config.flatRares(0, false);
    EXPECT_EQ(flat, (std::array<float, 10>{0, 0, 30, 5, 0, 0, 0, 0, 0, 0}));
    // An index without a table gives an empty optional, not a row of zeros.
    EXPECT_FALSE(config.flatRares(7, false));

    data::CaseBox::RarityLists lists;
    lists[3] = std::vector<FastInventar>{{InventarType::WeaponSkin, 0}};
    std::array<float, 10> chances{};
    chances[2] = 40;  // no skins of that rarity: the draw moves on
    chances[3] = 50;
    int empty = 0;
    for (const FastInventar& fi : data::CaseBox::SelectItemsWithProbabilities(lists, chances, 200)) {
        // A draw that hits nothing still takes a place in the result, as the pair None and -1.
        if (fi == FastInventar{InventarType::None, -1}) {
            ++empty;
        } else {
            EXPECT_EQ(fi, FastInventar(InventarType::WeaponSkin, 0));
        }
    }
    EXPECT_GT(empty, 0);  // a tenth of the draws lies above the 90 % that the chances cover
    // About 200 * 0.1 = 20 empty draws are expected. Had the 40 for the rarity without skins been
    // lost as well, there would be about 100, so the limit of 50 tells the two apart.
    EXPECT_LT(empty, 50);
    // The text puts the rarity's number first, then the short name of the type and then the
    // amount, which is not the order of the record's fields.
    EXPECT_EQ(BoxDescObj::Serialize(std::vector<BoxDescObj::BoxRecord>{{BoxInventarType::Money, RareType::Epic, 2, 0}}),
              "3:" + std::string(ToShortString(BoxInventarType::Money)) + ":2");
}

}  // namespace
}  // namespace velk
