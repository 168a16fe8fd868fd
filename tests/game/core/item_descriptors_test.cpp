#include "game/core/items/item_descriptors.h"

#include "engine/assets/assets.h"
#include "game/core/text/localize.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::ElementsAre;

/// The registry's stattrack copies are catalogue skin + 1000; charms have none.
class Registry final : public ItemTextContext {
public:
    std::optional<int> InternSkinCode(std::string_view) override { return std::nullopt; }
    std::optional<std::string> StattrackCode(int) override { return std::nullopt; }
    // An empty answer makes ItemStruct::fi keep the catalogue id, as the charm 150 does below.
    std::optional<int> StattrackSkinId(int skinId) override {
        if (skinId >= 100) return std::nullopt;
        return 1000 + skinId;
    }
    double SpecItemEnd(int) override { return 0; }
    double ServerTime() override { return 0; }
    std::optional<std::int64_t> ReadNumeral(std::string_view) override { return std::nullopt; }
};

using ItemDescriptorsTest = SceneTest;

TEST_F(ItemDescriptorsTest, ACharacterReadFromContentWithItsSkinsAndItems) {
    std::shared_ptr<CharDescObj> character = engine::LoadAsset<CharDescObj>("catalogues/test/heavy");
    ASSERT_TRUE(character);
    EXPECT_FLOAT_EQ(character->armor, 20);
    EXPECT_EQ(character->setPerk, CharDescObj::CharPerk::DoubleJump);
    EXPECT_TRUE(character->canUsePecific(40));
    EXPECT_FALSE(character->canUsePecific(41));
    // The asset is requested as the base type while the content decides the real one, so this cast
    // shows that the derived class was built.
    auto equipped = std::dynamic_pointer_cast<EquipCharDescObj>(character);
    ASSERT_TRUE(equipped && equipped->equipItems.size() == 2);
    EXPECT_EQ(equipped->equipItems[0]->maxUseCnt, (std::vector<int>{2, 6}));
    auto grenade = std::dynamic_pointer_cast<GrenadeItemDesc>(equipped->equipItems[1]);
    ASSERT_TRUE(grenade);
    EXPECT_FLOAT_EQ(grenade->damage, 260);
    EXPECT_EQ(grenade->damageType, -3);
    EXPECT_EQ(grenade->cachedCaseType(), 0);

    SkinDescObj& skin = *character->skins.at(0);
    EXPECT_EQ(skin.needCount, 2);
    // Body is the second slot; the hands have none.
    EXPECT_THAT(skin.defaultDressArray(), ElementsAre(9, 4, -1, -1, -1, -1, -1, -1));
    // The same address twice means that the array is handed out by reference, not built anew as a
    // temporary.
    EXPECT_EQ(&skin.defaultDressArray(), &skin.defaultDressArray());
    EXPECT_THAT(SkinDescObj().defaultDressArray(), ElementsAre(-1, -1, -1, -1, -1, -1, -1, -1));

    Localize::table().Load(engine::AsBytes("header\nskinName[3];Heavy Gunner\n"));
    EXPECT_EQ(character->localizedName(), "Heavy Gunner");
    EXPECT_EQ(CharDescObj().localizedName(), "");
}

// One reason is enough: a title is held if the argument says so or if it is free. A hidden title
// is still shown to a player who owns it.
TEST_F(ItemDescriptorsTest, AvatarsAndTitlesOwnedByDefaultOrForFree) {
    TitulObj title;
    EXPECT_FALSE(title.hasItem(false));
    EXPECT_TRUE(title.hasItem(true));
    title.free = true;
    EXPECT_TRUE(title.hasItem(false));
    TitulObj hidden;
    hidden.hide = true;
    EXPECT_FALSE(hidden.Show(false));
    EXPECT_TRUE(hidden.Show(true));
    hidden.owned = true;
    EXPECT_TRUE(hidden.Show(false));
}

TEST_F(ItemDescriptorsTest, StattrackRewardsNameTheCopyOfACatalogueSkin) {
    Registry registry;
    FastInventar::SetContext(&registry);
    ItemStruct reward{InventarType::WeaponSkin, 12, 1, true};
    EXPECT_EQ(reward.fi(), (FastInventarCnt{{InventarType::WeaponSkin, 1012}, 1}));
    EXPECT_EQ(reward.fi(), reward.fi());
    ItemStruct charm{InventarType::WeaponSkin, 150, 1, true};
    EXPECT_EQ(charm.fi().fi.num, 150);
    // The stattrack flag matters only for weapon skins; a weapon with the same number keeps 12.
    ItemStruct weapon{InventarType::Weapons, 12, 3, true};
    EXPECT_EQ(weapon.fi(), (FastInventarCnt{{InventarType::Weapons, 12}, 3}));
    // The registry is a local object, so its address must not stay set after this test.
    FastInventar::SetContext(nullptr);
}

// Game types are bits: 20 is 16 + 4, so types 2 and 4 are valid. Numbers such as 40 and -1 must
// give false without being used as a shift.
TEST_F(ItemDescriptorsTest, MapRowsNameTheirGameTypesAndRatingGroups) {
    std::vector<std::string> row{"mp_x", "20", "3"};
    std::optional<BuiltInMap> map = BuiltInMap::parse(row);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->sceneName, "mp_x");
    EXPECT_TRUE(map->ValidFor(2) && map->ValidFor(4));
    EXPECT_FALSE(map->ValidFor(0) || map->ValidFor(3) || map->ValidFor(40) || map->ValidFor(-1));
    EXPECT_EQ(map->ratingFlags, 3);

    // An unreadable number leaves the flags at 0 and keeps the map, whereas an empty scene name
    // gives no map.
    std::vector<std::string> damaged{"mp_y", "many"};
    EXPECT_EQ(BuiltInMap::parse(damaged)->gameTypesFlags, 0);
    EXPECT_FALSE(BuiltInMap::parse(std::vector<std::string>{""}));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace velk
