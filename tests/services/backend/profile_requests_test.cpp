#include "engine/base/json.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/wire/server_code.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

class ProfileHandlersTest : public BackendTest {
protected:
    ProfileHandlersTest() {
        options.settings.badWords = {"fuck"};
        options.channelAccountsPerHour = 10;
        Restart();
        player = SignIn("mob@me", "secret", {{"newname", "Myself"}});
    }

    Login player;
};

TEST_F(ProfileHandlersTest, ANameIsTakenOnlyWhenAllowedAndFree) {
    SignIn("mob@other", "x", {{"newname", "Taken"}});
    const struct {
        std::string_view name;
        std::string_view answer;
    } cases[] = {
        {"Ada Lovelace", "1;Ada Lovelace"},
        {"  Padded  ", "1;Padded"},
        {"ab", "-99"},
        {"a name far longer than twenty", "-99"},
        {"[red]x", "-99"},
        {"bad\x01name", "-99"},
        {"you FUCK", "-99"},
        {"taken", "0"},
        {"\xF0\x9D\x90\x80"
         "da",
         "-99"},  // two characters once cleaned
        {"Zo\xF0\x9F\x98\x80"
         "e \xF0\xA0\x80\x80"
         "Li",
         "1;Zoe Li"},                        // characters above U+FFFF go
        {"Ada Lovelace", "1;Ada Lovelace"},  // one's own name again
    };
    for (const auto& [name, answer] : cases) {
        EXPECT_EQ(SendAs(player, 12, {{"newname", std::string(name)}}).body, answer) << name;
    }
    EXPECT_EQ(RowOf("mob@me", "secret")[1].AsText(), "Ada Lovelace");
}

TEST_F(ProfileHandlersTest, ANewAccountsNameKeepsTheSameRuleByEveryRoad) {
    SignIn("mob@other", "x", {{"newname", "Taken"}});
    const struct {
        std::string_view proposed;
        std::string_view kept;  // empty: the account has no name yet
    } cases[] = {
        {"Newcomer", "Newcomer"},
        {"TAKEN", ""},
        {"you FUCK", ""},
        {"[red]x", ""},
        {"a name far longer than twenty", ""},
        {"Zo\xF0\x9F\x98\x80"
         "e",
         "Zoe"},
    };
    int made = 0;
    for (const auto& [proposed, kept] : cases) {
        SCOPED_TRACE(proposed);
        std::string uid = fmt::format("u{}", ++made);
        // The login of a new account...
        Login login = SignIn("mob@" + uid, "s", {{"newname", std::string(proposed)}});
        EXPECT_EQ(login.reply["r"][1].AsText(), kept);
        // ...and the channel check, which makes one too.
        std::string other = kept.empty() ? std::string(proposed) : std::string(kept) + "x";
        std::optional<engine::Value> check =
            engine::ParseJson(ChannelCheck({{"uid", uid}, {"name", other}, {"ext", "proof"}}).body);
        ASSERT_TRUE(check);
        std::string expected = kept.empty() ? "" : other;
        EXPECT_EQ((*check)["content"]["name"].AsText(), expected);
        EXPECT_EQ(SignIn("chn@" + uid, (*check)["secret"].AsText()).reply["r"][1].AsText(), expected);
    }
}

TEST_F(ProfileHandlersTest, OnlyHeldOrFreeLooksAreWorn) {
    // The start holds avatar 1, which the catalogue hides, and skin 2; avatar 0 and title 24 are free.
    EXPECT_EQ(SendAs(player, 29, {{"c", "0;24"}}).body, "1");
    EXPECT_EQ(SendAs(player, 29, {{"c", "1;24"}}).body, "0");
    EXPECT_EQ(SendAs(player, 29, {{"c", "24;0"}}).body, "0");
    EXPECT_EQ(SendAs(player, 29, {{"c", "7"}}).body, "error");
    // The avatars of character skins: avatar 3 is skin 2's, which the start holds, avatar 2 skin 1's.
    EXPECT_EQ(SendAs(player, 29, {{"c", "2;24"}}).body, "0");
    EXPECT_EQ(SendAs(player, 29, {{"c", "3;24"}}).body, "1");
    EXPECT_EQ(SendAs(player, 29, {{"c", "0;24"}}).body, "1");
    // Skin 2 is the second character's: worn by it alone.
    EXPECT_EQ(SendAs(player, 26, {{"c", "0"}, {"skinnum", "2"}}).body, "0");
    EXPECT_EQ(SendAs(player, 26, {{"c", "1"}, {"skinnum", "2"}}).body, "1");
    EXPECT_EQ(SendAs(player, 26, {{"c", "0"}, {"skinnum", "0"}}).body, "0");
    EXPECT_EQ(SendAs(player, 31, {{"c", "0"}, {"clothes", "-1;-1"}}).body, "1");
    EXPECT_EQ(SendAs(player, 31, {{"c", "0"}, {"clothes", "-1;4"}}).body, "0");
    engine::Value row = RowOf("mob@me", "secret");
    EXPECT_EQ(row[14].AsText(), "0;24");
    EXPECT_EQ(row[18].AsInt(), 2);
    EXPECT_EQ(row[24].AsText(), "-1;-1");
}

TEST_F(ProfileHandlersTest, ItemsAreUsedWhileHeld) {
    for (int use = 0; use < 4; ++use) EXPECT_EQ(SendAs(player, 17, {{"numitem", "3"}}).body, "1");
    EXPECT_EQ(SendAs(player, 17, {{"numitem", "3"}}).body, "cannotUseItem");
    EXPECT_EQ(SendAs(player, 17, {{"numitem", "-3"}}).body, "cannotUseItem");
    EXPECT_EQ(RowOf("mob@me", "secret")[4].AsText(), "0;0;0;0");
}

TEST_F(ProfileHandlersTest, LoadoutsComeBackWithTheSetChosenLast) {
    std::string slots = "$A";
    for (int slot = 0; slot < 21; ++slot) slots += "8A";        // empty slots
    slots.replace(2 + 2 * 20, 2, wire::ServerCode(1 << 8, 2));  // set 2's character slot: character 0 of kind 1
    EXPECT_EQ(SendAs(player, 668, {{"type", "2"}, {"data", slots}}).body, "1");
    EXPECT_EQ(SendAs(player, 669, {{"set", "1"}}).body, "1");
    EXPECT_EQ(SendAs(player, 669, {{"set", "3"}}).body, "0");
    EXPECT_EQ(SendAs(player, 668, {{"type", "0"}, {"data", "$A%"}}).body, "0");
    std::string expected = slots;
    expected[1] = 'B';
    EXPECT_EQ(RowOf("mob@me", "secret")[2].AsText(), expected);
}

// The three sets with one slot filled: set 2's first slot holds the kind and number, every other slot is empty.
std::string LoadoutWith(int kind, int number) {
    constexpr int kEmpty = 0xF << 8;
    std::string text = "$" + wire::ServerCode(1, 1);
    for (int slot = 0; slot < 21; ++slot) text += wire::ServerCode(slot == 7 ? (kind << 8) | number : kEmpty, 2);
    return text;
}

// A set may carry what the player holds, a starter weapon, a weapon of the player's level, or an item, special item
// or character of the catalogue; anything else refuses the save and keeps the stored sets. At level 1 the player
// holds weapons 0 and 5; weapon 12 needs level 4.
TEST_F(ProfileHandlersTest, LoadoutsHoldOnlyWhatThePlayerMayCarry) {
    const struct {
        std::string_view what;
        int kind, number;
        std::string_view answer;
    } cases[] = {
        {"a held weapon", 4, 5, "1"},
        {"a starter weapon not held", 4, 18, "1"},
        {"a weapon of the player's level", 4, 1, "1"},
        {"an item of the catalogue", 3, 6, "1"},
        {"a character", 1, 2, "1"},
        {"a weapon above the level", 4, 12, "0"},
        {"a weapon past the table", 4, 255, "0"},
        {"a hidden item", 3, 1, "0"},
        {"a character past the catalogue", 1, 200, "0"},
        {"clothes, which no slot holds", 9, 0, "0"},
    };
    std::string kept = LoadoutWith(0xF, 0);
    ASSERT_EQ(SendAs(player, 668, {{"type", "1"}, {"data", kept}}).body, "1");
    for (const auto& [what, kind, number, answer] : cases) {
        std::string slots = LoadoutWith(kind, number);
        EXPECT_EQ(SendAs(player, 668, {{"type", "1"}, {"data", slots}}).body, answer) << what;
        if (answer == "1") kept = slots;
        player = SignIn("mob@me", "secret");
        EXPECT_EQ(player.reply["r"][2].AsText(), kept) << what;
    }
}

// A weapon above the player's level that another player holds, a set out of range, a number that is no int and a
// text of the wrong length are refused, and the stored sets and the chosen one stay as they were.
TEST_F(ProfileHandlersTest, LoadoutRefusalsKeepTheStoredSets) {
    Login other = SignIn("mob@other", "x", {{"newname", "Other"}});
    backend.reset();
    SetHolding(*Database::Open(options.dataFolder / "backend.sqlite"), other.id, "weapon", 12, 1);
    Restart();
    player = SignIn("mob@me", "secret");
    other = SignIn("mob@other", "x");
    std::string othersGun = LoadoutWith(4, 12);
    EXPECT_EQ(SendAs(other, 668, {{"type", "1"}, {"data", othersGun}}).body, "1");

    std::string kept = LoadoutWith(4, 5);
    ASSERT_EQ(SendAs(player, 668, {{"type", "1"}, {"data", kept}}).body, "1");
    const struct {
        std::string_view what;
        int code;
        wire::RequestFields fields;
    } refused[] = {
        {"another player's weapon", 668, {{"type", "1"}, {"data", othersGun}}},
        {"a set past the three", 668, {{"type", "3"}, {"data", kept}}},
        {"a negative set", 668, {{"type", "-1"}, {"data", kept}}},
        {"a huge set", 668, {{"type", "99999999999"}, {"data", kept}}},
        {"no set", 668, {{"data", kept}}},
        {"a slot too many", 668, {{"type", "1"}, {"data", kept + "8A"}}},
        {"a slot too few", 668, {{"type", "1"}, {"data", kept.substr(0, kept.size() - 2)}}},
        {"no slots", 668, {{"type", "1"}}},
        {"a choice past the three", 669, {{"set", "3"}}},
        {"a negative choice", 669, {{"set", "-1"}}},
        {"a huge choice", 669, {{"set", "99999999999"}}},
        {"a choice that is no number", 669, {{"set", "1x"}}},
    };
    for (const auto& [what, code, fields] : refused) {
        EXPECT_EQ(SendAs(player, code, fields).body, "0") << what;
        EXPECT_EQ(RowOf("mob@me", "secret")[2].AsText(), kept) << what;
        player = SignIn("mob@me", "secret");
    }
}

TEST_F(ProfileHandlersTest, StatisticsTellAnyPlayerAndNothingOfAnUnknownOne) {
    Login other = SignIn("mob@seen", "x", {{"newname", "Seen"}});
    std::optional<engine::Value> answer =
        engine::ParseJson(SendAs(player, 200, {{"oid", std::to_string(other.id)}}).body);
    ASSERT_TRUE(answer);
    const engine::Value& data = (*answer)["data"];
    EXPECT_EQ(data["id"].AsInt64(), other.id);
    EXPECT_EQ(data["name"].AsText(), "Seen");
    EXPECT_EQ(data["level"].AsText(), "0");
    EXPECT_EQ(data["curskin"].AsText(), "2");
    EXPECT_EQ(data["fiChar"].AsText(), "0");
    EXPECT_TRUE(data["p_weapon"].isTable());
    EXPECT_EQ(SendAs(other, 702, {{"weaponId", "5"}, {"index", "-1;-1;-1;-1;-1;-1;-1"}}).body, "{}");
    answer = engine::ParseJson(SendAs(player, 200, {{"oid", std::to_string(other.id)}}).body);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["data"]["p_weapon"]["w5"].AsText(), "-1;-1;-1;-1;-1;-1;-1");
    EXPECT_FALSE((*answer)["data"].Has("silver"));
    EXPECT_FALSE((*answer)["data"].Has("token"));
    answer = engine::ParseJson(SendAs(player, 200, {{"oid", "999999"}}).body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE((*answer)["data"].isNull());
}

}  // namespace
}  // namespace services
