/*
 * Checks how the skin registry turns codes into ids and what it then reports about those ids.
 * Catalogue skins take ids 0 to 9; a code that marks a particular piece gets a copy appended
 * behind them, so ids from 10 on depend on the order of interning. Owned counts, weapon lists,
 * names and inventory strings are then asked for by id. The fixture's registry has no weapon
 * table; the test of weapon lists builds its own registry with one.
 */
#include "game/core/items/weapon_skins.h"

#include "engine/base/json.h"
#include "game/core/text/localize.h"
#include "game/weapons/weapon_params_obj.h"
#include "services/wire/server_code.h"
#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

using testing::SizeIs;

// The base skin sits in the bits below this flag, so it ranges from 0 to 1023. Skin 7 with the
// flag and serial 3 is 7 + 1024 + 3 * 2048 = 7175.
constexpr int kStattrack = 0x400;
constexpr int kSerial = 0x800;  // serial 1; serial s is s times this

/// As the backend writes them, left-padded with "A", so that no code begins with a digit and reads as a plain id.
std::string Code(int value) { return "A" + services::wire::ServerCode(value); }

/// Ten catalogue skins, of weapon 3 unless they are charms (8 and 9).
class WeaponSkinsTest : public SceneTest {
protected:
    WeaponSkinsTest() : registry(Catalogue()) {}

    static std::vector<std::shared_ptr<WSkinDescObj>> Catalogue() {
        std::vector<std::shared_ptr<WSkinDescObj>> skins;
        for (int i = 0; i < 10; ++i) {
            auto skin = std::make_shared<WSkinDescObj>();
            skin->id = 99;  // renumbered
            skin->title = "skin" + std::to_string(i);
            skin->weapon = i < 8 ? 3 : -1;
            skin->group = i < 8 ? WeaponUpgradeGroup::Skin : WeaponUpgradeGroup::Dec;
            skins.push_back(skin);
        }
        return skins;
    }

    WeaponSkins registry;
};

TEST_F(WeaponSkinsTest, CodesResolveToCatalogueSkinsOrToOneCopyEach) {
    EXPECT_EQ(registry.all()[4]->id, 4);
    // A plain number is returned as it is, even beyond the catalogue's ten, and adds no entry.
    EXPECT_EQ(registry.Intern("12"), 12);
    EXPECT_EQ(registry.Intern("-1"), -1);
    // A serial alone makes no copy of a catalogue skin: 7 + 3 * 2048 = 6151 still means skin 7.
    EXPECT_EQ(registry.Intern(Code(7 + 3 * kSerial)), 7);
    EXPECT_EQ(registry.Count(), 10);

    std::string stattrack = Code(7 + kStattrack + 3 * kSerial);
    // The first copy goes behind ids 0 to 9, and the same string finds it again; a different
    // serial gets the next id.
    EXPECT_EQ(registry.Intern(stattrack), 10);
    EXPECT_EQ(registry.Intern(stattrack), 10);
    std::string second = Code(7 + kStattrack + 4 * kSerial);
    EXPECT_EQ(registry.Intern(second), 11);
    // Another padding writes the same value as another piece.
    EXPECT_EQ(registry.Intern("A" + stattrack), 12);

    // The copy keeps the code as it was written and points at its catalogue skin, which itself
    // stays unmarked.
    const WSkinDescObj& copy = *registry.all()[10];
    EXPECT_TRUE(copy.isStattrak);
    EXPECT_EQ(copy.customCode, stattrack);
    EXPECT_EQ(copy.baseObj, registry.all()[7]);
    EXPECT_EQ(copy.title, "skin7");
    EXPECT_EQ(registry.GetBaseSkinid(10), 7);
    EXPECT_EQ(registry.GetBaseSkinid(7), 7);
    EXPECT_EQ(registry.GetBaseSkinid(-1), -1);
    EXPECT_EQ(registry.GetCustomCodeById(10), stattrack);
    EXPECT_EQ(registry.GetCustomCodeById(7), "7");
    EXPECT_EQ(registry.weaponId(10), 3);
    EXPECT_FALSE(registry.all()[7]->isStattrak);

    EXPECT_EQ(registry.Intern("A*"), std::nullopt);
    EXPECT_EQ(registry.Intern(""), std::nullopt);
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

TEST_F(WeaponSkinsTest, ABaseAtOrBeyondTheCatalogueFallsBackToSkinZero) {
    // The turns append copies 10, 11 and 12, so the plain code below names a place that is by then
    // taken, and its own copy becomes 13.
    for (int base : {10, 11, 1023}) {
        std::optional<int> id = registry.Intern(Code(base + kStattrack));
        ASSERT_TRUE(id) << base;
        EXPECT_EQ(registry.all()[*id]->baseObj, registry.all()[0]) << base;
        EXPECT_EQ(registry.GetBaseSkinid(*id), 0) << base;
    }
    // A plain code beyond the catalogue is a copy of skin 0 too, never the copy that holds that place.
    std::optional<int> plain = registry.Intern(Code(10 + kSerial));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, 13);
    EXPECT_FALSE(registry.IsStattrackSkin(*plain));
    EXPECT_EQ(registry.GetBaseSkinid(*plain), 0);
}

TEST_F(WeaponSkinsTest, StattrackCopiesAreMadeOnceAndKnownAsSuch) {
    std::optional<int> id = registry.GetStattrackSkinId(7);
    ASSERT_TRUE(id);
    EXPECT_EQ(registry.GetStattrackSkinId(7), id);
    EXPECT_TRUE(registry.IsStattrackSkin(*id));
    EXPECT_EQ(registry.GetBaseSkinid(*id), 7);
    EXPECT_FALSE(registry.IsStattrackSkin(0));
    EXPECT_FALSE(registry.IsStattrackSkin(7));
    EXPECT_EQ(registry.StattrackSkinId(7), id);
    EXPECT_EQ(registry.StattrackSkinId(9), std::nullopt);  // a charm
    EXPECT_EQ(registry.StattrackCode(7), std::nullopt);

    // The context is static and points into this fixture, so it is set back to null before the
    // registry goes. With it, an item is written as the letter q and the skin's code, and parsing
    // finds the same run-time id.
    FastInventar::SetContext(&registry);
    FastInventar item{InventarType::WeaponSkin, *id};
    EXPECT_EQ(FastInventar::Serialize(std::span(&item, 1)), "q" + registry.GetCustomCodeById(*id));
    EXPECT_EQ(FastInventar::Parse("q" + registry.GetCustomCodeById(*id)), item);
    FastInventar::SetContext(nullptr);

    EXPECT_FALSE(registry.IsStattrackSkin(50));
    EXPECT_EQ(registry.GetCustomCodeById(50), "50");
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

TEST_F(WeaponSkinsTest, OwnedCountsGrowWithTheRegistry) {
    // With ten catalogue skins, 300 distinct serials give ids 10 to 309, so 309 is the last valid
    // id and 310 the first refused.
    for (int serial = 1; serial <= 300; ++serial) registry.Intern(Code(2 + kStattrack + serial * kSerial));
    ASSERT_EQ(registry.Count(), 310);
    EXPECT_TRUE(registry.SetOwned(309, 2));
    EXPECT_EQ(registry.Owned(309), 2);
    EXPECT_TRUE(registry.SetOwnedFor(309, 3, 1));
    EXPECT_EQ(registry.OwnedFor(309, 3), 1);
    EXPECT_EQ(registry.OwnedFor(309, 4), 0);

    EXPECT_FALSE(registry.SetOwned(310, 1));
    EXPECT_FALSE(registry.SetOwned(-1, 1));
    EXPECT_FALSE(registry.SetOwnedFor(310, 3, 1));
    EXPECT_EQ(registry.Owned(310), 0);
    EXPECT_THAT(TakeErrors(), SizeIs(3));
}

TEST_F(WeaponSkinsTest, TheProfileObjectSetsOwnedCountsPerSkinAndWeapon) {
    // Keys without a leading s are passed over: the bare code's 9 and the w3 list change nothing.
    // The code with the prefix is interned as id 10 with a count of 1.
    std::string stattrack = Code(7 + kStattrack + kSerial);
    std::optional<engine::Value> wpu = engine::ParseJson(R"({"s3": 2, "s4:3": 1, "s5": "4", ")" + stattrack +
                                                         R"(": 9, "s)" + stattrack + R"(": 1, "w3": "1;2;3", "s": 5,
                                                         "s99": 1, "sA*": 1, "s6:x": 1})");
    ASSERT_TRUE(wpu);
    registry.Parse(*wpu);
    EXPECT_EQ(registry.Owned(3), 2);
    // A count with a weapon behind the colon leaves the skin's general count at 0.
    EXPECT_EQ(registry.OwnedFor(4, 3), 1);
    EXPECT_EQ(registry.Owned(4), 0);
    EXPECT_EQ(registry.Owned(5), 4);
    ASSERT_EQ(registry.Count(), 11);
    EXPECT_EQ(registry.Owned(10), 1);
    EXPECT_EQ(registry.GetCustomCodeById(10), stattrack);
    EXPECT_THAT(TakeErrors(), SizeIs(4));  // skin 99, the code that is no numeral twice, weapon "x"

    registry.Parse(engine::Value(3));
    EXPECT_EQ(registry.Owned(3), 2);
}

// Weapon 3's catalogue list holds skin 2 at level 4; the registry lists the weapon's other skins after it, never the
// charms, and a copy of one of them only in the run-time list.
TEST_F(WeaponSkinsTest, AWeaponListsItsSkinsAndTheCopiesMadeOfThem) {
    std::vector<std::shared_ptr<WSkinDescObj>> catalogue = Catalogue();
    catalogue[6]->hidden = true;
    std::vector<std::shared_ptr<WeaponParamsObj>> weapons(5);
    for (auto& row : weapons) row = std::make_shared<WeaponParamsObj>();
    weapons[3]->upgrades.push_back({.obj = catalogue[2], .needLvl = 4});
    WeaponSkins skins(catalogue, weapons);
    auto ids = [](const std::vector<std::shared_ptr<WSkinDescObj>>& list) {
        std::vector<int> found;
        // -100 marks a null entry, since -1 is a real id in the lists of select.
        for (const auto& d : list) found.push_back(d ? d->id : -100);
        return found;
    };
    // The catalogue's own entry comes first and is not listed twice; the rest follow by id, the
    // hidden skin 6 included.
    EXPECT_EQ(ids(skins.collectAllUpgrades(3)), (std::vector<int>{2, 0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(weapons[3]->upgrades.front().needLvl, 4);
    EXPECT_EQ(skins.Count(3), 8);
    EXPECT_EQ(skins.Count(4), 0);
    EXPECT_EQ(skins.Count(7), 0);  // beyond the table
    EXPECT_THAT(skins.collectAllUpgrades(-1), testing::IsEmpty());

    std::optional<int> copy = skins.Intern(Code(7 + kStattrack + kSerial));
    ASSERT_EQ(copy, 10);
    EXPECT_EQ(ids(skins.collectAllUpgrades(3)), (std::vector<int>{2, 0, 1, 3, 4, 5, 6, 7, 10}));
    EXPECT_EQ(skins.Count(3), 8);

    skins.SetOwnedFor(6, 3, 1);
    skins.SetOwnedFor(9, 3, 1);  // a charm, held for the weapon
    struct Case {
        int weapon;
        bool onlyOwned;
        std::vector<int> listed;
    };
    // An entry with id -1 leads, even for a weapon without skins. Ids ascend here, unlike in the
    // upgrade list, and charm 9 is left out although it is held for the weapon.
    for (const Case& c : {Case{3, true, {-1, 6}}, Case{3, false, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 10}},
                          Case{4, false, {-1}}, Case{-1, false, {-1}}}) {
        EXPECT_EQ(ids(skins.select(c.weapon, c.onlyOwned)), c.listed) << c.weapon << " " << c.onlyOwned;
    }
}

TEST_F(WeaponSkinsTest, NamesAndDescriptionsComeFromTheWeaponOrTheCatalogueSkin) {
    // Skins bound to a weapon take the weapon's name, while a charm, with weapon -1, uses its own.
    // Descriptions go by base id, so copy 10 reads row 7; an empty row and an absent one both give
    // an empty text.
    LocalizeUtils::Load(engine::AsBytes(
        "header\nweaponNames[3];Rifle\nweaponSkinNames[9];Die\nweaponSkinDesc[7];Seven\nweaponSkinDesc[9];\n"));
    std::optional<int> copy = registry.Intern(Code(7 + kStattrack + kSerial));
    ASSERT_TRUE(copy);
    struct Case {
        int skin;
        std::string name, description;
    };
    for (const Case& c :
         {Case{7, "Rifle", "Seven"}, Case{*copy, "Rifle", "Seven"}, Case{9, "Die", ""}, Case{4, "Rifle", ""}}) {
        EXPECT_EQ(registry.GetName(c.skin), c.name) << c.skin;
        EXPECT_EQ(registry.all()[c.skin]->getShopDesc(), c.description) << c.skin;
    }
    EXPECT_EQ(registry.GetName(-1), "");
}

}  // namespace
}  // namespace velk::data
