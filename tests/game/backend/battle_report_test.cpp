/*
 * Takes a battle's result the whole way through an embedded backend: login, report, card claim,
 * restart and a second login. The data folder belongs to the fixture and outlives each backend,
 * and the profile's totals are zeroed in between, so what the last checks find must have come from
 * that folder. Requests are answered while frames run, so each one is followed by some before its
 * effect is checked.
 */
#include "engine/base/files.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "game/backend/profile_decoding.h"
#include "game/battle/end_game_stats.h"
#include "game/core/items/inventory_script.h"
#include "game/ui/widgets/price_widgets.h"
#include "services/backend/backend.h"
#include "services/backend/price_list.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

/// The embedded backend over a data folder that outlives it, and the profile's services that talk to it.
class BattleReportTest : public BackendClientTest {
protected:
    BattleReportTest() {
        catalogue = app->Add<InventoryScript>();
        catalogue->weaponParams.resize(20);
        // Twenty entries in both tables leave room for weapon 5, whose experience is reported and
        // read back below.
        profile->weaponExp.Init(20);  // the profile woke before this catalogue
        for (int i = 0; i < 14; ++i) catalogue->itemDesc.push_back(std::make_shared<ItemDescObj>());
        for (int i = 0; i < 3; ++i) catalogue->skins.push_back(std::make_shared<SkinDescObj>());
        for (int i = 0; i < 4; ++i) catalogue->dressItems.push_back(std::make_shared<DressDescObj>());
        // The list is filled before Start() hands it over, and the shared pointer lets the backend
        // after the restart use the same one.
        prices->members =
            engine::Table{{"nextBP", "2027-01-01 00:00:00"}, {"daysBP", 30},  {"newlevel", 1.5}, {"ratingConfig", ""},
                          {"ratingConfigPrew", ""},          {"vip", "7:50"}, {"vipbonus", 5},   {"unboxPrice", "10"},
                          {"dailyBonuses", "1:100"}};
        for (int i = 0; i < 6; ++i) prices->members.Set(fmt::format("exchangeSpec{}", i), engine::Value(""));
        prices->members.Set("weapon5", engine::Value("0;500;0;0;0;0;0"));
        prices->rows["weapon5"] = {};
    }

    void Start() {
        backend = services::Backend::Start({
            .dataFolder = folder.path(),
            .signingKey = std::string(kClientKey),
            .settings = {.newPlayer = {.silver = 300},
                         .losePoints = {.endGameAccrue = 1, .kdAccrue = 0.5f, .botMatchThreshold = 3, .maximum = 6},
                         .battle = {.maxExperience = 1000,
                                    .maxSilver = 500,
                                    .maxKills = 50,
                                    .maxRating = 30,
                                    .cards = 3,
                                    .prizes = {"$;100"}}},
            .prices = prices,
        });
        // A failed assertion leaves only Start(), not the test that called it.
        ASSERT_TRUE(backend);
        // Set at each start, since the new backend's address need not be the old one.
        PointAt(backend->address());
    }

    bool Login() {
        // The callback copies the bytes into this local, so frames have to run before the reply is
        // decoded.
        engine::Bytes reply;
        server->LoadPlayersParams(
            {.playerUID = "mob@vet", .defaultNickname = "Vet", .platformName = "mobile", .secret = "s"},
            ServerCallbackBytes([&](engine::ByteView bytes) { reply.assign(bytes.begin(), bytes.end()); }), {});
        RunFrames(3);
        // Without this a second login would keep the holdings of the first, because Init sizes
        // them only once until it is reset.
        profile->ResetInit();
        return DecodeLoginReply(reply, server->signingKey(), *profile, server.get());
    }

    engine::TemporaryFolder folder;
    std::shared_ptr<services::PriceList> prices = std::make_shared<services::PriceList>();
    std::unique_ptr<services::Backend> backend;
    engine::Ref<InventoryScript> catalogue;
};

TEST_F(BattleReportTest, ExperienceSilverStatisticsAndTheChosenCardOutlastARestart) {
    Start();
    ASSERT_TRUE(Login());
    profile->SendBeginLevel("AAAAAC", 4);
    // The 650 comes back as experience, the 7 as kills and the 120 as silver. All lie under the
    // limits set in Start(), 1000, 50 and 500.
    EndGameStats stats(0, 650, 0, 7, 300, 120, 0, 0, {0, 2, 1}, 0, 10);
    stats.endGameType = EndGameStats::EndGameType::win;
    stats.win = 1;
    stats.deadTimes = 3;
    stats.wexp = std::map<int, int>{{5, 80}};
    std::vector<std::string> gifts;
    // Sends the same battle with the same figures each time, so a second call is a true repeat.
    auto report = [&] {
        profile->SendEndLevel("AAAAAC", 4, 0, stats, ServerCallback([&](const std::string& g) { gifts.push_back(g); }));
        RunSeconds(1);
    };
    report();
    ASSERT_EQ(gifts.size(), 1u);
    // Three gifts, as the battle settings ask for three cards.
    EXPECT_EQ(FastInventar::ParseMultiple(gifts[0], true).size(), 3u) << gifts[0];
    // The gold counter of a header hears of the claimed card at once.
    engine::Ref<RubyCounter> gold = engine::Object::Create("gold")->Add<RubyCounter>();
    gold->label = gold->object()->Add<engine::Label>();
    gold->ItemsCubesUpdate();
    // Changed after the counter's last update, so the label can read 7 only if the claim refreshes
    // it.
    profile->playerMoney3 = 7;
    profile->SendExtraCards(1);
    RunSeconds(1);
    // The new player's 300, the battle's 120 and the card's prize of 100.
    EXPECT_EQ(profile->playerMoney, 300 + 120 + 100);
    EXPECT_EQ(gold->label->text(), "7");
    // Kept so that the same claim can be sent again below, this time with another card.
    std::string claim = profile->extraCardsStr;

    report();  // a retransmitted report and claim pay nothing more
    profile->extraCardsStr = claim;
    profile->SendExtraCards(2);
    RunSeconds(1);

    // The old backend has to be gone before the next one opens the folder; assigning over it in
    // Start() would have both alive for a while.
    backend.reset();
    profile->playerExp = profile->playerMoney = profile->playerFrags = profile->playerDead = 0;
    Start();
    ASSERT_TRUE(Login());
    EXPECT_EQ(profile->playerExp, 650);
    EXPECT_EQ(profile->playerLevel(), 1);
    // Still 520: had the repeated report paid, there would be at least 640.
    EXPECT_EQ(profile->playerMoney, 520);
    EXPECT_EQ(profile->playerFrags, 7);
    EXPECT_EQ(profile->playerDead, 3);
    EXPECT_EQ(profile->weaponExp.GetWeaponExp(5), 80);
}

}  // namespace
}  // namespace velk
