#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// From the game's catalogues: weapon 12 needs level 4 and costs 900 silver, weapon 15 level 15, weapon 0 is a
// starter without a price; each level opened early costs 25 silver.
class LevelUnlockTest : public BackendTest {
protected:
    LevelUnlockTest() {
        options.settings.newPlayer.silver = 1000;
        Restart();
        player = SignIn("mob@early", "secret");
    }

    std::string Unlock(std::string_view code, std::string_view level) {
        return SendAs(player, 36, {{"itemCode", std::string(code)}, {"needLevel", std::string(level)}}).body;
    }

    std::int64_t Silver() { return RowOf("mob@early", "secret")[5].AsInt64(); }  // the row's silver

    void SetSilver(int silver) {
        backend.reset();
        Database::Open(options.dataFolder / "backend.sqlite")
            ->Prepare("UPDATE profiles SET silver = ? WHERE account_id = ?")
            .Bind(1, silver)
            .Bind(2, player.id)
            .Run();
        Restart();
        player = SignIn("mob@early", "secret");
    }

    Login player;
};

TEST_F(LevelUnlockTest, AWeaponOpenedEarlyIsSoldAndKeptAcrossLogins) {
    // Below its level the weapon is not sold.
    ASSERT_EQ(engine::Split(SendAs(player, 27, {{"weaponnum", "12"}, {"tarif", "2"}}).body, '^')[0], "1");
    EXPECT_EQ(Unlock("w12", "4"), R"({"Uw12":1})");
    EXPECT_EQ(Silver(), 900);  // 4 levels of 25
    Login again = SignIn("mob@early", "secret");
    EXPECT_EQ(again.reply["unlock"]["Uw12"].AsInt(), 1);
    player = again;
    std::vector<std::string> bought =
        engine::Split(SendAs(player, 27, {{"weaponnum", "12"}, {"tarif", "2"}}).body, '^');
    ASSERT_GE(bought.size(), 5u);
    EXPECT_EQ(bought[0], "0");
    EXPECT_EQ(bought[2], "0");
    EXPECT_EQ(engine::Split(bought[4], ';')[12], "1");
}

// Every refusal answers "0" and leaves the balances and holdings as they were.
TEST_F(LevelUnlockTest, RefusalsChangeNothing) {
    SetSilver(474);                                  // weapon 15 costs 375 to open
    EXPECT_EQ(Unlock("w12", "4"), R"({"Uw12":1})");  // 100: opened once
    engine::Value before = RowOf("mob@early", "secret");
    player = SignIn("mob@early", "secret");  // the row's login took the token
    const struct {
        std::string_view what, code, level;
    } refused[] = {
        {"one silver short", "w15", "15"},
        {"a cheaper level than the weapon's", "w15", "1"},
        {"a negative level", "w15", "-15"},
        {"a huge level", "w15", "2147483647"},
        {"no level", "w15", ""},
        {"opened already", "w12", "4"},
        {"a weapon the level reaches", "w1", "1"},
        {"a weapon held", "w0", "0"},
        {"a hidden weapon", "w30", "0"},
        {"a weapon past the table", "w2147483647", "4"},
        {"a negative weapon", "w-1", "4"},
        {"an item", "i12", "4"},
        {"a mission", "m3", "100"},
        {"no code", "", "4"},
    };
    for (const auto& [what, code, level] : refused) EXPECT_EQ(Unlock(code, level), "0") << what;
    EXPECT_EQ(RowOf("mob@early", "secret"), before);
    EXPECT_EQ(engine::WriteJson(SignIn("mob@early", "secret").reply["unlock"]), R"({"Uw12":1})");
}

}  // namespace
}  // namespace services
