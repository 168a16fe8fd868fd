/*
 * Checks the text form of a weapon setup in both directions and the errors that malformed texts
 * leave in the log. Skin codes are resolved through a context pointer held statically by
 * FastInventar, which the fixture sets before each test and clears after it. Error logging is
 * limited per sender and kind of error, so the sender number passed to the decoder decides what
 * gets logged.
 */
#include "game/weapons/weapon_setup.h"

#include "engine/base/log.h"

#include "game/core/items/fast_inventar.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// Skins from 1000 up are stattrack copies, written "ST" and their id; "ST..." codes name them back.
class Registry final : public ItemTextContext {
public:
    std::optional<int> InternSkinCode(std::string_view code) override {
        if (!code.starts_with("ST")) return std::nullopt;
        return std::stoi(std::string(code.substr(2)));
    }
    std::optional<std::string> StattrackCode(int skinId) override {
        if (skinId < 1000) return std::nullopt;
        return "ST" + std::to_string(skinId);
    }
    std::optional<int> StattrackSkinId(int) override { return std::nullopt; }
    double SpecItemEnd(int) override { return 0; }
    double ServerTime() override { return 0; }
    std::optional<std::int64_t> ReadNumeral(std::string_view) override { return std::nullopt; }
};

class WeaponSetupTest : public SceneTest {
protected:
    // This body runs after the registry member is built, and the destructor's body before it is
    // destroyed, so the context never points at a dead registry.
    WeaponSetupTest() { FastInventar::SetContext(&registry); }
    ~WeaponSetupTest() override { FastInventar::SetContext(nullptr); }

    Registry registry;
};

TEST_F(WeaponSetupTest, TextsRoundTrip) {
    struct Case {
        int weaponId;
        WeaponSetup setup;
        std::string text;
    };
    // Numerals are base-64 digits with A for 0. The entries after the skin are written one up, so
    // -1 becomes A, 10 becomes 11 or L, 64 becomes 65 or BB, and 1048 becomes 1049 = 16 * 64 + 25
    // or QZ. The weapon id is not shifted, and the skin is a decimal number or a code.
    const Case cases[] = {
        {0, kEmptySetup, "A;-1;A;A;A;A;A;A;"},
        {5, {3, 10, -1, 64, 0, 2, 48}, "F;3;L;A;BB;B;D;x;"},
        {60, {1005, -1, -1, -1, -1, -1, 1048}, "8;ST1005;A;A;A;A;A;QZ;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncodeWeaponSetup(c.weaponId, &c.setup), c.text);
        std::optional<WeaponSetupText> read = DecodeWeaponSetup(c.text, 2);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->weaponId, c.weaponId);
        EXPECT_EQ(read->setup, c.setup);
    }
}

// The dash carries no entries, and decoding fills them with 0 rather than the -1 of an empty
// setup; weaponId -1 is what marks the case.
TEST_F(WeaponSetupTest, NoWeaponIsADashThatReadsAsZeros) {
    EXPECT_EQ(EncodeWeaponSetup(3, nullptr), "-");
    EXPECT_EQ(EncodeWeaponSetup(-1, &kEmptySetup), "-");
    std::optional<WeaponSetupText> read = DecodeWeaponSetup("-", 2);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->weaponId, -1);
    EXPECT_EQ(read->setup, (WeaponSetup{0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WeaponSetupTest, EmptyEntriesReadAsNothingAndExtraFieldsAreIgnored) {
    std::optional<WeaponSetupText> read = DecodeWeaponSetup("B;7;;;;;;;more;", 2);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->weaponId, 1);
    EXPECT_EQ(read->setup, (WeaponSetup{7, -1, -1, -1, -1, -1, -1}));
}

TEST_F(WeaponSetupTest, MalformedTextsAreLoggedAndGiveNothing) {
    const char* texts[] = {
        "",
        "A;-1;A;",
        "A;-1;A;A;A;A;A;A",   // the last field is not closed
        "!;-1;A;A;A;A;A;A;",  // no numeral
        ";-1;A;A;A;A;A;A;",
        "A;;A;A;A;A;A;A;",  // no skin
        "A;-2;A;A;A;A;A;A;",
        "A;1x;A;A;A;A;A;A;",
        "A;99999999999;A;A;A;A;A;A;",
        "A;XY1;A;A;A;A;A;A;",  // a code the registry does not know
        "A;-1;A;A;*;A;A;A;",
        "A;-1;A;A;zzzzzzzz;A;A;A;",  // beyond an int
    };
    int sender = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A new sender for each text keeps the log limit from swallowing a second error of the
        // same kind.
        EXPECT_FALSE(DecodeWeaponSetup(text, ++sender));
        EXPECT_EQ(TakeErrors().size(), 1u);
    }
}

TEST_F(WeaponSetupTest, AFloodOfMalformedSetupsLogsOncePerSenderAndKindInAWhile) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(DecodeWeaponSetup("A;XY1;A;A;A;A;A;A;", 2));
        EXPECT_FALSE(DecodeWeaponSetup("A;-1;A;", 2));
        EXPECT_FALSE(DecodeWeaponSetup("A;XY1;A;A;A;A;A;A;", 3));
    }
    // Three pairs of sender and kind occurred: sender 2 with the bad skin, sender 2 with the short
    // text, sender 3 with the bad skin. Of the 200 bad skins from sender 2 one was logged, which
    // leaves the 199 reported later.
    EXPECT_EQ(TakeErrors().size(), 3u);
    RunSeconds(engine::kPeerLogQuiet);
    EXPECT_FALSE(DecodeWeaponSetup("A;XY1;A;A;A;A;A;A;", 2));
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("and 199 more since the last"), std::string::npos);
}

TEST_F(WeaponSetupTest, SkinCodesNeedTheRegistry) {
    FastInventar::SetContext(nullptr);
    EXPECT_FALSE(DecodeWeaponSetup("A;ST1005;A;A;A;A;A;A;", 2));
    EXPECT_EQ(TakeErrors().size(), 1u);
    WeaponSetup stattrack{1005, -1, -1, -1, -1, -1, -1};
    // Encoding does not fail without a context: the skin falls back to its plain number.
    EXPECT_EQ(EncodeWeaponSetup(0, &stattrack), "A;1005;A;A;A;A;A;A;");
}

TEST_F(WeaponSetupTest, AnEntryBelowNothingIsWrittenAsNothing) {
    // Shifted by one, -7 would still be negative and have no digit, so it is written like -1 and
    // logged.
    WeaponSetup broken{-1, -7, -1, -1, -1, -1, -1};
    EXPECT_EQ(EncodeWeaponSetup(0, &broken), "A;-1;A;A;A;A;A;A;");
    EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace velk
