/*
 * Checks how the three sets of quick slots are turned into stored text and battle bytes and back,
 * and when a change is sent to the backend. The first tests work on QuickSlotSets and the byte
 * functions alone; the last two go through the profile and its requests. Text in the "$", "%" and
 * legacy forms must either be read as a whole or leave the sets as they were. The changed flag
 * links the two halves: editing sets it, and loading the current form or saving clears it.
 */
#include "game/backend/quick_slots.h"

#include "engine/base/crypto.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

using testing::ElementsAre;

constexpr FastInventar kPistol{InventarType::Weapons, 0};
constexpr FastInventar kRifle{InventarType::Weapons, 5};
constexpr FastInventar kGrenade{InventarType::Items, 12};

using QuickSlotSetsTest = SceneTest;

TEST_F(QuickSlotSetsTest, TheStoredFormsRoundTripAndShortTextsChangeNothing) {
    QuickSlotSets slots;
    std::string empty = slots.Store();
    // The length is 2 characters for the form and the chosen set, plus 3 sets of 7 slots at 2
    // characters each: 2 + 42 = 44.
    EXPECT_EQ(empty.size(), 44u);
    // A slot is a 12-bit code split over two Base64 digits: 0xF00 gives 60 and 0, written "8A".
    // The "A" before it is set 0.
    EXPECT_EQ(empty.substr(0, 4), "$A8A");  // every empty slot is code 0xF00
    slots.set(0)[0] = kPistol;
    slots.set(1)[2] = kGrenade;
    slots.set(2)[6] = FastInventar(InventarType::Character, 3);
    slots.set(2)[8] = kRifle;  // slots past 6 are never stored
    ASSERT_TRUE(slots.Select(2));
    EXPECT_TRUE(slots.Changed());
    std::string stored = slots.Store();
    EXPECT_EQ(stored.size(), 44u);

    QuickSlotSets loaded;
    ASSERT_TRUE(loaded.Load(stored));
    EXPECT_EQ(loaded.selected(), 2);
    EXPECT_EQ(loaded.set(0)[0], kPistol);
    EXPECT_EQ(loaded.set(0)[1], FastInventar::NONE);
    EXPECT_EQ(loaded.set(1)[2], kGrenade);
    EXPECT_EQ(loaded.set(2)[6], FastInventar(InventarType::Character, 3));
    EXPECT_EQ(loaded.set(2)[8], FastInventar::NONE);
    EXPECT_FALSE(loaded.Changed());

    // The older form keeps six slots a set; the character slot stays empty.
    std::string six = "%A";
    // Each set is 6 slots of 2 characters, so the text is 2 + 3 * 12 = 38 long and the cut one
    // below is 37.
    for (int set = 0; set < 3; ++set) six += "AF" + std::string(10, 'A');  // item... kind 0, number 5
    ASSERT_TRUE(loaded.Load(six));
    EXPECT_EQ(loaded.set(1)[0], FastInventar(0, 5));
    EXPECT_EQ(loaded.set(2)[6], FastInventar(InventarType::Character, 3));  // not in the older form

    const struct {
        std::string_view what;
        std::string text;
    } damaged[] = {
        {"a cut \"$\" text", stored.substr(0, 43)},
        {"a cut \"%\" text", six.substr(0, 37)},
        {"a set index out of range", "$D" + stored.substr(2)},
        {"legacy text that is no Base64", "not base64!"},
    };
    for (const auto& [what, text] : damaged) {
        // The copy is compared after each damaged text, to catch a load that changes something
        // before it notices the damage. Each failure must also log exactly one error.
        QuickSlotSets before = loaded;
        bool read =
            text.starts_with('$') || text.starts_with('%') ? loaded.Load(text) : loaded.LoadLegacy(text, {}, {});
        EXPECT_FALSE(read) << what;
        EXPECT_EQ(loaded.selected(), before.selected()) << what;
        EXPECT_EQ(loaded.set(1)[0], before.set(1)[0]) << what;
        EXPECT_EQ(TakeErrors().size(), 1u) << what;
    }
}

TEST_F(QuickSlotSetsTest, TheOldestFormKeepsOnlyWhatThePlayerOwnsAndAsksForASave) {
    QuickSlotSets slots;
    // The bytes are pairs of kind and number. Item 13 and weapon 6 fail the ownership checks and
    // become empty slots; 255 is read as -1, and the pair 1, 2 is kept because neither check
    // covers its kind.
    engine::Bytes pairs{3, 12, 3, 13, 4, 5, 4, 6, 255, 7, 1, 2};
    ASSERT_TRUE(slots.LoadLegacy(
        engine::ToBase64(pairs), [](int item) { return item == 12; }, [](int weapon) { return weapon == 5; }));
    EXPECT_THAT(
        std::vector<FastInventar>(slots.live().begin(), slots.live().begin() + 6),
        ElementsAre(kGrenade, FastInventar::NONE, kRifle, FastInventar::NONE, FastInventar(-1, 7), FastInventar(1, 2)));
    EXPECT_TRUE(slots.Changed());
    std::vector<FastInventar> clone = slots.Clone();
    EXPECT_EQ(clone.size(), 10u);
    slots.live()[0] = kPistol;
    // The clone is a copy of its own, so a later edit of the live slots doesn't reach it.
    EXPECT_EQ(clone[0], kGrenade);
}

TEST_F(QuickSlotSetsTest, AWeaponCarriesItsSetupAndCutBytesLeaveEmptySlots) {
    std::array<FastInventar, 11> slots;
    slots[2] = kRifle;
    slots[3] = FastInventar(InventarType::Items, -4);
    engine::Bytes bytes =
        FastInventarToBytes(slots, [](int weapon) { return std::array<int, 7>{weapon, -1, 2, -1, -1, 300, -1}; });
    // Eleven slots go in but six are written: 6 * 2 = 12 bytes, plus 7 for the setup of the one
    // weapon.
    ASSERT_EQ(bytes.size(), 19u);
    std::vector<FastInventarExt> read = FastInventarFromBytes(bytes);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[0].fi, FastInventar(255, 0));  // an empty slot reads as kind 255
    EXPECT_EQ(read[2].fi, kRifle);
    // A setup value is stored in one byte: 300 comes back as 44, and -1 survives because 255 is
    // read as -1.
    EXPECT_EQ(read[2].ext, (std::array<int, 7>{5, -1, 2, -1, -1, 300 & 0xFF, -1}));
    EXPECT_EQ(read[3].fi, FastInventar(InventarType::Items, -1));
    for (int i : {0, 1, 3, 4, 5}) EXPECT_FALSE(read[i].ext) << i;

    // The weapon in slot 2 starts at byte 4 and takes 2 + 7 bytes, so it is complete from 13 on. A
    // length of 18 cuts just the number of the last slot, which must then be empty.
    for (std::size_t length : {0u, 1u, 5u, 8u, 12u, 18u}) {
        std::vector<FastInventarExt> cut = FastInventarFromBytes(engine::ByteView(bytes.data(), length));
        ASSERT_EQ(cut.size(), 6u) << length;
        EXPECT_EQ(cut[5], FastInventarExt{}) << length;
        if (length < 13) EXPECT_EQ(cut[2], FastInventarExt{}) << length;  // the weapon's setup is cut off
    }
}

class QuickSlotRequestsTest : public BackendClientTest {};

TEST_F(QuickSlotRequestsTest, ASaveIsSentOnlyForAChangeAndCarriesTheSetChosenBefore) {
    ScriptedBackend backend;
    PointAt(backend.address());
    profile->playerId = 9;
    profile->SaveFastInventory();
    RunSeconds(1);
    EXPECT_TRUE(backend.posts().empty());

    profile->fastInventar()[0] = kPistol;
    // Choosing a set and saving twice give two posts: the choice first, then one save, as the
    // second finds nothing changed. "$B" in the saved text is set 1.
    profile->ChangeSet(1);
    EXPECT_EQ(profile->quickSlots.selected(), 1);
    profile->SaveFastInventory();
    profile->SaveFastInventory();
    RunSeconds(1);
    std::vector<httplib::Params> posts = backend.posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].find("requestCode")->second, "669");
    EXPECT_EQ(posts[0].find("set")->second, "1");
    EXPECT_EQ(posts[1].find("requestCode")->second, "668");
    EXPECT_EQ(posts[1].find("type")->second, "1");
    EXPECT_EQ(posts[1].find("data")->second.substr(0, 2), "$B");
    EXPECT_FALSE(profile->IsFastInventarChanged());
    // Set 1 is the live one and the pistol lies in set 0, so this is six empty slots of 2 bytes
    // each.
    EXPECT_EQ(profile->FastInventarToBytes().size(), 12u);  // set 1 holds no weapon
}

TEST_F(QuickSlotRequestsTest, AWeaponWithoutEndIsOwnedAndMarkingOneOwnsItForTenMillionSeconds) {
    profile->Init();
    // An end time of 1 counts as no end at all, although the clock is far past it.
    profile->inventarWeaponsExpireTime[4] = 1;
    EXPECT_TRUE(profile->WeaponOwned(4));
    profile->SetWeaponOwned(6);
    RunSeconds(100);
    EXPECT_TRUE(profile->WeaponOwned(6));
    EXPECT_FALSE(profile->WeaponOwned(7));
    // Indices outside the weapon list are simply not owned when asked about, but marking one as
    // owned logs an error.
    EXPECT_FALSE(profile->WeaponOwned(100));
    EXPECT_FALSE(profile->WeaponOwned(-1));
    profile->SetWeaponOwned(100);
    EXPECT_THAT(TakeErrors(), ElementsAre("profile: there is no weapon 100"));
}

}  // namespace
}  // namespace velk
