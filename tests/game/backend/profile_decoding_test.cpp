/*
 * Follows a login from the raw reply to the filled profile. DecodeLoginReply covers the whole way:
 * the signed container, the price list and the player's row; DecodePriceList and DecodeProfile are
 * also called alone, on values built by hand. The fixtures set up a catalogue first, because
 * prices, skins and clothes are read against it. Damage to the structure must refuse the reply and
 * leave the profile blank, while surplus numbers are logged and dropped and the rest is kept.
 */
#include "game/backend/profile_decoding.h"
#include "game/economy/offer_box.h"

#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/scene/time.h"
#include "game/backend/price_decoding.h"
#include "game/backend/rating_config.h"
#include "game/battle/end_game_stats.h"
#include "game/core/items/inventory_script.h"
#include "game/economy/battle_pass.h"
#include "game/economy/pack_box.h"
#include "game/net/ordane_network.h"
#include "game/net/realtime_peer.h"
#include "game/progression/mission_box.h"
#include "game/progression/task_box.h"
#include "game/social/clans.h"
#include "services/backend/backend.h"
#include "services/backend/price_list.h"
#include "services/service_host.h"
#include "services/wire/reply_container.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

/// The economy's fixed members, as the catalogue loader hands them to the backend.
engine::Table FixedPrices() {
    // Each call builds a new table, so a test may add rows or remove a member without touching
    // another test's prices.
    return engine::Table{
        {"nextBP", "2027-01-01 00:00:00"},
        {"daysBP", 30},
        {"unboxPrice", "10;20"},
        {"newlevel", 1.5},
        {"ratingConfig", ""},
        {"ratingConfigPrew", ""},
        {"exchangeSpec0", "0;100;20"},
        {"exchangeSpec1", ""},
        {"exchangeSpec2", ""},
        {"exchangeSpec3", ""},
        {"exchangeSpec4", ""},
        {"exchangeSpec5", ""},
        {"dailyBonuses", "1:100;2:200"},
        {"vip", "7:50;30:150"},
        {"vipbonus", 5},
    };
}

/// The profile's services with a small catalogue, which wakes before the login is decoded.
class ProfileDecodingTest : public BackendClientTest {
protected:
    // The sizes decide which numbers the tests may use: items 0 to 13, skins 0 to 2 and clothes 0
    // to 3 have descriptors, so item 12 is known while clothes 9 is not. The weapon rows are left
    // empty, as here they just need to be there.
    ProfileDecodingTest() {
        catalogue = app->Add<InventoryScript>();
        catalogue->weaponParams.resize(20);
        for (int i = 0; i < 14; ++i) catalogue->itemDesc.push_back(std::make_shared<ItemDescObj>());
        for (int i = 0; i < 3; ++i) catalogue->skins.push_back(std::make_shared<SkinDescObj>());
        for (int i = 0; i < 4; ++i) catalogue->dressItems.push_back(std::make_shared<DressDescObj>());
        for (int i = 0; i < 2; ++i) catalogue->specItemDesc.push_back(std::make_shared<ItemDescObj>());
    }

    /// A merged reply as the backend's login gives it, at server time t.
    static engine::Value Reply(engine::Array row, std::int64_t t = 1'800'000'000) {
        // Pads the row to its full length before entries 25 and 27 are looked at. Those two, the
        // registration and the play time, get values when the caller left them null, because a row
        // without them is refused. A test that wants them missing has to change the reply
        // afterwards.
        row.resize(42);
        if (row[25].isNull()) row[25] = engine::Value("1700000000");
        if (row[27].isNull()) row[27] = engine::Value("0");
        return engine::Value(
            engine::Table{{"token", "tok"}, {"id", 77}, {"t", t}, {"r", engine::Value(row)}, {"f", 0}});
    }

    engine::Ref<InventoryScript> catalogue;
};

TEST_F(ProfileDecodingTest, TheRealBackendsNewPlayerLoginFillsTheProfile) {
    engine::TemporaryFolder folder;
    // The backend shares this list and sends it with the login, so the rows added here should come
    // back as the profile's prices below.
    auto prices = std::make_shared<services::PriceList>();
    prices->members = FixedPrices();
    prices->members.Set("weapon5", engine::Value("0;500;0;0;0;0;0"));
    prices->members.Set("item12", engine::Value("0;40;0"));
    std::unique_ptr<services::Backend> backend = services::Backend::Start({
        .dataFolder = folder.path(),
        .signingKey = std::string(kClientKey),
        .settings = {.newPlayer = {.silver = 300, .gold = 25, .weapons = {0, 5}, .items = {{12, 3}}, .skins = {1}},
                     .losePoints = {.endGameAccrue = 1, .kdAccrue = 0.5f, .botMatchThreshold = 3, .maximum = 6}},
        .prices = prices,
    });
    ASSERT_TRUE(backend);
    PointAt(backend->address());
    engine::Bytes reply;
    LoginIdentity identity{.playerUID = "mob@ada", .defaultNickname = "Ada", .platformName = "mobile", .secret = "s"};
    // The view does not own its bytes. They are copied so that the reply can be decoded after the
    // frames have run and the callback has returned.
    server->LoadPlayersParams(
        identity, ServerCallbackBytes([&](engine::ByteView bytes) { reply.assign(bytes.begin(), bytes.end()); }),
        ServerCallback([](const std::string& error) { ADD_FAILURE() << error; }));
    RunFrames(3);
    ASSERT_FALSE(reply.empty());

    // This succeeds because the fixture's server signs with the key that the backend was started
    // with.
    ASSERT_TRUE(DecodeLoginReply(reply, server->signingKey(), *profile, server.get()));
    EXPECT_GT(profile->playerId, 0);
    EXPECT_EQ(profile->playerName, "Ada");
    EXPECT_EQ(profile->playerLevel(), 1);
    EXPECT_EQ(profile->playerMoney, 300);
    EXPECT_EQ(profile->playerMoney3, 25);
    EXPECT_EQ(profile->inventarItems[12], 3);
    EXPECT_EQ(profile->playerHasSkins[1], 1);
    EXPECT_TRUE(profile->WeaponOwned(0));
    EXPECT_TRUE(profile->WeaponOwned(5));
    EXPECT_FALSE(profile->WeaponOwned(4));
    // The second field of both rows is the silver price, and the false mark says that it is not
    // paid in the dearer currency: 500 for weapon 5 and 40 for item 12.
    EXPECT_EQ(profile->weaponsPrice1[5], (PriceValue{500, false}));
    EXPECT_EQ(profile->inventarItemPrice1[12], (PriceValue{40, false}));
    EXPECT_EQ(profile->playerCharConfig[0].skin, 0);
    EXPECT_EQ(profile->BotMatchLosePointsThreshold, 3);
    EXPECT_EQ(profile->MaxLosePoints, 6);
    EXPECT_FALSE(profile->consoleCanOpen);
    EXPECT_TRUE(profile->firstVisit);  // the login made the account
    EXPECT_TRUE(profile->PublicKey.starts_with("<"));
    EXPECT_GT(profile->dayNum, 20000);
    EXPECT_FALSE(server->secret_token.empty());
    EXPECT_EQ(LinesHolding({"ABplayer"}).size(), 1u);  // a new player has not played yet
    EXPECT_THAT(LinesHolding({server->secret_token, "mob@ada"}), IsEmpty());
}

// Covers the way back: after a real login the client reports a battle, and the backend's answer
// has to move the profile's totals.
TEST_F(ProfileDecodingTest, TheRealBackendTakesTheBattleReportAndAnswersTheTotals) {
    engine::TemporaryFolder folder;
    auto prices = std::make_shared<services::PriceList>();
    prices->members = FixedPrices();
    std::unique_ptr<services::Backend> backend = services::Backend::Start({
        .dataFolder = folder.path(),
        .signingKey = std::string(kClientKey),
        .settings = {.newPlayer = {.silver = 300},
                     .losePoints = {.endGameAccrue = 1, .kdAccrue = 0.5f, .botMatchThreshold = 3, .maximum = 6},
                     .battle = {.maxExperience = 1000, .maxSilver = 500, .maxKills = 50, .maxRating = 30}},
        .prices = prices,
    });
    ASSERT_TRUE(backend);
    PointAt(backend->address());
    engine::Bytes reply;
    server->LoadPlayersParams(
        {.playerUID = "mob@bo", .defaultNickname = "Bo", .platformName = "mobile", .secret = "s"},
        ServerCallbackBytes([&](engine::ByteView bytes) { reply.assign(bytes.begin(), bytes.end()); }), {});
    RunFrames(3);
    ASSERT_TRUE(DecodeLoginReply(reply, server->signingKey(), *profile, server.get()));

    profile->SendBeginLevel("AAAAAB", 4);
    // The report stays below the limits set above, so nothing is capped: 600 of 1000 experience,
    // 120 of 500 silver, 7 of 50 kills and 10 of 30 rating.
    EndGameStats stats(0, 600, 0, 7, 0, 120, 0, 0, {}, 7, 10);
    stats.endGameType = EndGameStats::EndGameType::win;
    stats.win = 1;
    stats.wexp = {{{5, 300}}};
    std::vector<std::string> gifts;
    profile->SendEndLevel("AAAAAB", 4, 0, stats, ServerCallback([&](const std::string& g) { gifts.push_back(g); }));
    RunSeconds(1);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_NE(gifts[0], ";;;;;;;");
    EXPECT_EQ(profile->playerExp, 600);
    EXPECT_EQ(profile->playerFrags, 7);
    // The 300 silver of the new account plus the 120 of the battle.
    EXPECT_EQ(profile->playerMoney, 420);
    EXPECT_EQ(profile->playerRating, 10);
}

TEST_F(ProfileDecodingTest, ANewNicknameSurvivesARestartOfTheBackend) {
    engine::TemporaryFolder folder;
    auto prices = std::make_shared<services::PriceList>();
    prices->members = FixedPrices();
    // Both starts use the same data folder, which is how the second backend comes to know the
    // account that the first one made.
    auto start = [&] {
        return services::Backend::Start({
            .dataFolder = folder.path(),
            .signingKey = std::string(kClientKey),
            .settings = {.losePoints = {.endGameAccrue = 1, .kdAccrue = 0.5f, .botMatchThreshold = 3, .maximum = 6}},
            .prices = prices,
        });
    };
    auto login = [&](services::Backend& backend) {
        // The address is asked of the backend at hand for each login, since the restarted one need
        // not have the address of the first.
        PointAt(backend.address());
        engine::Bytes reply;
        server->LoadPlayersParams(
            {.playerUID = "mob@cy", .defaultNickname = "Cy", .platformName = "mobile", .secret = "s"},
            ServerCallbackBytes([&](engine::ByteView bytes) { reply.assign(bytes.begin(), bytes.end()); }), {});
        RunFrames(3);
        // One profile takes both logins, so its initialised state is reset before each decoding.
        profile->ResetInit();
        return DecodeLoginReply(reply, server->signingKey(), *profile, server.get());
    };
    std::unique_ptr<services::Backend> backend = start();
    // The test on the pointer comes first, so a backend that failed to start is never
    // dereferenced.
    ASSERT_TRUE(backend && login(*backend));
    std::string answer;
    profile->SaveNewName(profile->playerId, "Zed", ServerCallback([&](const std::string& a) { answer = a; }));
    RunSeconds(0.5);
    EXPECT_EQ(profile->playerName, "Zed") << answer;
    // The first backend is gone before the second opens the same folder. The name is cleared as
    // well, so "Zed" can come from the new reply alone; the login still offers "Cy" as the default
    // nickname, which must not win.
    backend.reset();
    profile->playerName.clear();

    backend = start();
    ASSERT_TRUE(backend && login(*backend));
    EXPECT_EQ(profile->playerName, "Zed");
}

TEST_F(ProfileDecodingTest, DamagedRepliesTakeTheFailurePathAndChangeNothing) {
    // The sound reply that the damaged ones are copied from, with the name in entry 1 and 300
    // silver in entry 5. The helpers below edit a copy and do one piece of damage, so good itself
    // stays whole for the last check.
    engine::Value good = Reply({nullptr, "Ada", nullptr, nullptr, nullptr, 300});
    auto without = [&](std::string_view member) {
        engine::Value reply = good;
        reply.EditTable().Remove(engine::Value(member));
        return reply;
    };
    auto with = [&](std::string_view member, std::string_view json) {
        engine::Value reply = good;
        reply.EditTable().Set(engine::Value(member), *engine::ParseJson(json));
        return reply;
    };
    auto withRow = [&](engine::Array row) {
        engine::Value reply = good;
        reply.EditTable().Set("r", engine::Value(std::move(row)));
        return reply;
    };
    // Taken from the finished reply, where Reply has already filled in entries 25 and 27. A null
    // play time given to Reply itself would be replaced by "0", so the damage is done here and put
    // in through withRow.
    engine::Array badRegistration = good["r"].AsArray();
    badRegistration[25] = engine::Value("soon");
    engine::Array noPlayTime = good["r"].AsArray();
    noPlayTime[27] = engine::Value();
    const struct {
        std::string_view what;
        engine::Value reply;
    } cases[] = {
        {"no row", without("r")},
        {"no id", without("id")},
        {"no server time", without("t")},
        {"no first-visit mark", without("f")},
        {"a row of one entry", withRow({"Ada"})},
        {"an empty row", withRow({})},
        {"a row that is no array",
         [&] {
             // withRow takes arrays alone, so the text is set by hand.
             engine::Value reply = good;
             reply.EditTable().Set("r", engine::Value("Ada;300"));
             return reply;
         }()},
        {"a registration that is no number", withRow(badRegistration)},
        {"no play time", withRow(noPlayTime)},
        {"a task without its keys", with("tss", R"([{"id": 1}])")},
        {"a mission without its keys", with("mss", R"([{"id": 1}])")},
        {"an offer of no known type", with("offer", R"([{"type": 7, "id": 1, "expire": "2030-01-01"}])")},
    };
    // The cases share one profile and one server, so anything that a refused reply left behind
    // would also show in the cases after it.
    for (const auto& [what, reply] : cases) {
        EXPECT_FALSE(DecodeProfile(reply, *profile, server.get())) << what;
        // TakeErrors hands over what was logged since it was last called, so a case cannot pass on
        // the message of the one before.
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr("login reply"))) << what;
        EXPECT_EQ(profile->playerId, 0) << what;
        EXPECT_EQ(profile->playerMoney, 0) << what;
        // The token must not be taken from a reply that is refused later on, for instance over a
        // broken task at its end.
        EXPECT_TRUE(server->secret_token.empty()) << what;
    }
    // The same profile still accepts the sound reply after the refusals.
    EXPECT_TRUE(DecodeProfile(good, *profile, server.get()));
    EXPECT_EQ(profile->playerMoney, 300);
}

// One login carries blocks for tasks, missions, clans, packs, maps and several configurations. The
// test gives each a small value that can be recognised and looks for it at the owner.
TEST_F(ProfileDecodingTest, TheBlocksOfOtherSubsystemsReachTheirOwners) {
    engine::Value reply = Reply({nullptr, "Ada"});
    // The JSON is dereferenced without a check, so the texts below have to parse.
    auto set = [&](std::string_view member, std::string_view json) {
        reply.EditTable().Set(engine::Value(member), *engine::ParseJson(json));
    };
    set("tss", R"([{"id": 8, "order": 1, "ico": "", "score": null, "dt": null, "grp_id": 1, "daily": null,
                   "type": 4, "params": "5", "money": 1, "gold": 0, "bonus": null}])");
    set("mss", R"([{"id": 3, "mapname": "Dock", "desc": "", "ico": "", "score": null, "wave": null, "map_id": "dock",
                   "maxscore": 10, "type": 1, "params": null, "money": 1, "gold": 0, "online": 1, "bonus": null}])");
    set("unlock", R"({"Lw5": 2600, "Uw12": 1})");
    profile->weaponUnlock = {3};  // another account's, from before a relogin
    set("clan", R"({"id": 41, "name": "Owls", "sname": "OWL", "players": 1, "level": 0, "frags": 0, "kills": 0,
                    "wins": 0, "loses": 0, "owner": 77, "home": "", "type": 1, "rating": 0, "minrank": 0})");
    set("pcs", R"([{"id": 6, "price": 99, "value": "i12;1", "type": 2, "icon": null, "other": null}])");
    set("cw", "[90, 20]");
    set("mmcfg", "[0, 25, 45]");
    set("rwcfgf", R"("$;100;i12;1")");
    set("bp", "[2, 0, 1]");
    set("maps", R"(["harbour;16;14", ""])");
    // Taken before the decoding, to tell the login's maps from those of the content.
    std::size_t contentMaps = profile->builtInMaps.size();
    // Holding the old configuration shows that the decoding gives the profile another object
    // instead of writing into this one: 45 arrives in the profile's, while the content's still
    // says 30.
    std::shared_ptr<MatchmakeConfig> fromContent = profile->matchmakeConfig;
    ASSERT_TRUE(DecodeProfile(reply, *profile, server.get()));
    EXPECT_EQ(profile->clanWarConfig->LoopMinutes, 90);
    EXPECT_EQ(profile->matchmakeConfig->waitLobbyTimeClanwar, 45);
    EXPECT_EQ(fromContent->waitLobbyTime, 30);  // the content's own stays
    EXPECT_EQ(profile->rewardConfig->free.size(), 2u);
    EXPECT_EQ(profile->parts, (std::vector<int>{2, 0, 1}));
    ASSERT_EQ(holder->tasks.size(), 1u);
    EXPECT_EQ(holder->tasks[0]->id, 8);
    EXPECT_EQ(data::MissionBox::FindMissionById(3).title, "Dock");
    // Lw5 carries the experience of weapon 5, where 2600 is enough for level 5. Uw12 unlocks
    // weapon 12, and the set is replaced, not added to, so the 3 from before is gone.
    EXPECT_EQ(profile->weaponExp.GetWeaponLevel(5), 5);
    EXPECT_EQ(profile->weaponUnlock, std::set<int>{12});
    ASSERT_TRUE(profile->clan());
    // The clan's owner is 77, the id that Reply gives to the player.
    EXPECT_TRUE(profile->clan()->isOwnedByCurrentPlayer());
    EXPECT_EQ(data::PackBox::FindPack(6).price, 99);
    // The pack holds a single item 12 for 99, and that becomes the price of the item itself.
    EXPECT_EQ(profile->inventarItemPrice1[12], (PriceValue{99, true}));
    // The second map row is empty and is skipped, so the list grows by one, at its end.
    ASSERT_EQ(profile->builtInMaps.size(), contentMaps + 1) << "the login's maps do not follow the content's";
    EXPECT_EQ(profile->builtInMaps.back().sceneName, "harbour");
    EXPECT_TRUE(profile->builtInMaps.back().ValidFor(4));
    TakeErrors();  // the row without a name
}

TEST_F(ProfileDecodingTest, DamagedContainersAndPriceListsTakeTheFailurePath) {
    // A login reply holds two JSON texts, the price list first and the player's data second.
    services::wire::ReplyContainerWriter writer{std::string(kClientKey)};
    engine::Table price = FixedPrices();
    writer.AddJson(engine::Value(engine::Table{{"price", engine::Value(price)}}));
    writer.AddJson(Reply({nullptr, "Ada"}));
    engine::Bytes good = writer.bytes();
    engine::Bytes tampered = good;
    tampered[10] ^= 1;  // inside the first JSON text, so its digest no longer matches
    engine::Bytes negative = good;
    // Sets the top bit of the fourth byte. The length in front of the first text is a
    // little-endian number of four bytes, so this makes it negative.
    negative[3] = 0x80;
    // The bytes of good were taken above, so removing the member affects just the container
    // written next.
    price.Remove(engine::Value("vip"));
    services::wire::ReplyContainerWriter noVip{std::string(kClientKey)};
    noVip.AddJson(engine::Value(engine::Table{{"price", engine::Value(price)}}));
    noVip.AddJson(Reply({nullptr, "Ada"}));
    // The cases fail at different depths: the two bytes are too few to begin with, the wrong
    // length and digest stop at the container, and the missing member is found once the price list
    // is read.
    const struct {
        std::string_view what;
        engine::Bytes reply;
        std::string_view error;
    } cases[] = {
        {"a digest mismatch", tampered, "does not match its digest"},
        {"a negative length", negative, "does not fit"},
        {"a price list without a fixed member", noVip.bytes(), "\"vip\" is missing"},
        {"a reply of two bytes", engine::Bytes{1, 0}, "too few"},
    };
    for (const auto& [what, reply, error] : cases) {
        EXPECT_FALSE(DecodeLoginReply(reply, kClientKey, *profile, server.get())) << what;
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr(error))) << what;
        // The container without "vip" holds a sound player's row, yet the id stays 0: a refused
        // price list keeps the profile from being filled.
        EXPECT_EQ(profile->playerId, 0) << what;
    }
    EXPECT_TRUE(DecodeLoginReply(good, kClientKey, *profile, server.get()));
    EXPECT_EQ(profile->playerId, 77);
}

// The fields below hold more numbers than the profile has places for. The login must still
// succeed, with one message for each table and the places that exist filled to the last.
TEST_F(ProfileDecodingTest, NumbersPastTheProfilesTablesAreLoggedAndSkipped) {
    auto many = [](int count, std::string_view field) {
        std::string text;
        // The separator goes before each field but the first, so three fields of "1" give "1;1;1".
        for (int i = 0; i < count; ++i) text += (i ? ";" : "") + std::string(field);
        return engine::Value(text);
    };
    engine::Array row(42);
    row[4] = many(200, "2");                       // items: 160
    row[7] = many(130, "1");                       // weapons: 100
    row[13] = many(70, "1");                       // skins: 64
    row[19] = many(25, "B");                       // special items: 20
    row[23] = many(190, "1");                      // clothes: 180
    row[24] = engine::Value("2;9;1;1;1;1;1;1;1");  // 9 worn for 8 places, clothes 9 unknown
    row[18] = engine::Value(999);                  // no such skin
    row[30] = many(3, "1");                        // no avatars in the catalogue
    ASSERT_TRUE(DecodeProfile(Reply(row), *profile, server.get()));
    // The messages are taken once and kept, because a second call would no longer find them.
    std::vector<std::string> errors = TakeErrors();
    for (std::string_view table : {"item counts", "weapon expiries", "skin counts", "special items", "clothes counts",
                                   "worn clothes", "character skin 999", "clothes 9"}) {
        EXPECT_THAT(errors, Contains(HasSubstr(table)));
    }
    EXPECT_EQ(profile->inventarItems.size(), 160u);
    // The last place is filled, so the surplus was cut off after it and the text was not dropped
    // as a whole.
    EXPECT_EQ(profile->inventarItems[159], 2);
    EXPECT_EQ(profile->inventarWeaponsExpireTime.size(), 100u);
    EXPECT_TRUE(profile->WeaponOwned(99));
    // The numeral B stands for 1.
    EXPECT_EQ(profile->inventarSpecItems[19], 1);
    EXPECT_EQ(profile->playerCharConfig[0].skin, -1);
    // The row names an unknown skin, so the clothes go to character 0. Place 0 keeps the known
    // number 2, while the unknown 9 leaves place 1 at -1.
    EXPECT_EQ(profile->playerCharConfig[0].clothes[0], 2);
    EXPECT_EQ(profile->playerCharConfig[0].clothes[1], -1);
}

// The row names one worn skin and one set of clothes but no character; the catalogue tells whose
// skin it is.
TEST_F(ProfileDecodingTest, TheWornSkinAndClothesGoToTheCharacterWhoseSkinItIs) {
    for (int i = 0; i < 3; ++i) catalogue->skins[i]->id = i;
    catalogue->chars = {std::make_shared<CharDescObj>(), std::make_shared<CharDescObj>()};
    catalogue->chars[0]->skins = {catalogue->skins[0]};
    // Skins 1 and 2 belong to character 1, so the worn skin 2 sends the clothes there, and
    // character 0 keeps -1 for both.
    catalogue->chars[1]->skins = {catalogue->skins[1], catalogue->skins[2]};
    engine::Array row(42);
    row[18] = engine::Value(2);
    row[24] = engine::Value("3;-1");
    ASSERT_TRUE(DecodeProfile(Reply(row), *profile, server.get()));
    EXPECT_EQ(profile->playerCharConfig[1].skin, 2);
    EXPECT_EQ(profile->playerCharConfig[1].clothes[0], 3);
    EXPECT_EQ(profile->playerCharConfig[0].skin, -1);
    EXPECT_EQ(profile->playerCharConfig[0].clothes[0], -1);
}

// The server sends Unix times, while the profile counts on the game's clock. With server time t
// and game time now, a moment u becomes u - t + now.
TEST_F(ProfileDecodingTest, RowValuesAreConvertedToTheGameClockAndNumerals) {
    constexpr std::int64_t t = 1'800'000'000;
    engine::Array row(42);
    // Three forms of expiry: 0 lands at now - t, long past, so the weapon is not owned; 1 means
    // without end; t + 3600 becomes now + 3600.
    row[7] = engine::Value(fmt::format("0;1;{}", t + 3600));
    row[17] = engine::Value(t);
    row[19] = engine::Value("1800000500;BA");  // a Unix time, then a numeral count
    row[14] = engine::Value("3");
    // The numeral after the dollar sign is the selected quick slot, and B is 1.
    row[2] = engine::Value("$B" + std::string(42, 'A'));
    engine::Value reply = Reply(row, t);
    reply.EditTable().Set("bot2", engine::Value("AMADAg"));
    reply.EditTable().Set("console", engine::Value("1"));
    reply.EditTable().Set("pha", engine::Value("31"));
    reply.EditTable().Set("f", 1);
    ASSERT_TRUE(DecodeProfile(reply, *profile, server.get()));
    EXPECT_EQ(OrdaneNetwork::clientSettings().OnlineVersion, "31");
    // The client settings are shared by the whole process, so the version set by this login is
    // cleared for the tests that follow.
    OrdaneNetwork::clientSettings() = {};
    // The thresholds checked below are taken from bot2 although it leaves a message, and nothing
    // else may leave one.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("bot2"));
    auto now = static_cast<std::int64_t>(engine::Time::exactNow());
    EXPECT_LE(profile->inventarWeaponsExpireTime[0], now - t);
    EXPECT_EQ(profile->inventarWeaponsExpireTime[1], now + GameParamsScript::kWeaponWithoutEnd);
    EXPECT_EQ(profile->inventarWeaponsExpireTime[2], now + 3600);
    EXPECT_FALSE(profile->WeaponOwned(0));
    // The end of VIP was sent as t itself, which is now. The clock may have moved on since the
    // decoding, hence the tolerance.
    EXPECT_NEAR(profile->vipEnd, engine::Time::exactNow(), 0.01);
    // In this field the Unix time is kept as it was sent, unlike the weapons' expiry times.
    EXPECT_EQ(profile->inventarSpecItems[0], 1'800'000'500);
    // Two numerals in base 64: B is 1 and A is 0, so 1 * 64 + 0 = 64.
    EXPECT_EQ(profile->inventarSpecItems[1], 64);
    EXPECT_EQ(profile->curAvatar, 3);
    // The row has no title, so the catalogue's default is taken.
    EXPECT_EQ(profile->curTitul, catalogue->defaultTitul);
    EXPECT_EQ(profile->quickSlots.selected(), 1);
    EXPECT_EQ(profile->minimumRatingForOnline, 12);
    EXPECT_EQ(profile->minimumRatingForPVP, 3);
    EXPECT_EQ(profile->minKDForPVP, 0.5f);
    EXPECT_TRUE(profile->consoleCanOpen);
    EXPECT_TRUE(profile->needTraining);
    EXPECT_TRUE(profile->firstVisit);

    // A relogin of the same run that is no first visit clears the mark of the first one.
    reply.EditTable().Set("f", 0);
    ASSERT_TRUE(DecodeProfile(reply, *profile, server.get()));
    TakeErrors();
    EXPECT_FALSE(profile->firstVisit);
    EXPECT_FALSE(profile->needTraining);
}

TEST_F(ProfileDecodingTest, PriceEntriesFollowTheirFormsAndDescriptors) {
    // DecodePriceList is called without a login around it, so the profile has to be initialised by
    // hand first.
    profile->Init();
    // These three have no row in the price list, so their prices come from the descriptors: 70, 9
    // and 4.
    catalogue->itemDesc[3]->price = 70;
    catalogue->itemDesc[4]->goldPrice = 9;
    catalogue->skins[2]->needKeyCount = 4;
    engine::Value price(FixedPrices());
    engine::Table& members = price.EditTable();
    // A weapon's row has seven fields, with silver in the second and keys in the third. Keys win
    // when both are set, so weapon 2 costs 20 keys and not 500 silver. The row of weapon 3 has six
    // fields, which is no known form, and gives an empty price.
    members.Set("weapon1", engine::Value("0;500;0;0;0;0;0"));
    members.Set("weapon2", engine::Value("0;500;20;0;0;0;0"));
    members.Set("weapon3", engine::Value("0;500;20;0;0;0"));
    // The silver field is 0, so the third field gives the price, 15, with the mark set.
    members.Set("item1", engine::Value("0;0;15;7"));
    // The first field is no price. The tariffs follow it, and a star sets the mark, so the three
    // are 2, 5 with the mark, and 10.
    members.Set("specitem1", engine::Value("x;2;*5;10"));
    // Bonuses follow the prices as name=value. Health has index 0, armor 1 and qew 10; the same
    // qew=2 is dropped for the skin and kept for the clothes.
    members.Set("skin1", engine::Value("0;0;30;0;health=4;qew=2"));
    members.Set("clothes1", engine::Value("0;80;0;0;armor=3;qew=2"));
    members.Set("craft", engine::Value("5;6"));
    ASSERT_TRUE(DecodePriceList(price, *profile));
    EXPECT_EQ(profile->weaponsPrice1[1], (PriceValue{500, false}));
    EXPECT_EQ(profile->weaponsPrice1[2], (PriceValue{20, true}));
    EXPECT_EQ(profile->weaponsPrice1[3], PriceValue{});
    EXPECT_EQ(profile->inventarItemPrice1[1], (PriceValue{15, true}));
    EXPECT_EQ(profile->inventarItemPrice1[3], (PriceValue{70, false}));
    EXPECT_EQ(profile->inventarItemPrice1[4], (PriceValue{9, false}));
    EXPECT_EQ(profile->specItemsPrice1[1][0], (PriceValue{2, false}));
    EXPECT_EQ(profile->specItemsPrice1[1][1], (PriceValue{5, true}));
    EXPECT_EQ(profile->specItemsPrice1[1][2], (PriceValue{10, false}));
    EXPECT_EQ(profile->skinPrice[1], (PriceValue{30, true}));
    EXPECT_EQ(profile->skinPrice[2], (PriceValue{4, true}));
    EXPECT_EQ(profile->skinBonus[1][0], 4);
    EXPECT_EQ(profile->skinBonus[1][10], 0);  // skins know only the first six bonus kinds
    EXPECT_EQ(profile->clothesPrice[1], 80);
    EXPECT_EQ(profile->clothesBonus[1][1], 3);
    EXPECT_EQ(profile->clothesBonus[1][10], 2);
    // The fourth number is not in the row "0;100;20"; it is the sum of the second and third, 100 +
    // 20 = 120.
    EXPECT_EQ(profile->exchangeSpec[0], (std::array<float, 4>{0, 100, 20, 120}));
    EXPECT_EQ(profile->vipPrice[1], (std::array<int, 2>{30, 150}));
    EXPECT_EQ(profile->bonusesPrice.size(), 2u);
    // The craft prices go to the catalogue, not to the profile.
    EXPECT_EQ(catalogue->craftPrice, (std::vector<int>{5, 6}));
}

// Here it is the price list, or the catalogue itself, that is larger than the profile's tables.
// The decoding must succeed, log what it leaves out and keep what fits.
TEST_F(ProfileDecodingTest, PriceRowsPastTheFixedTablesAreLoggedAndSkipped) {
    while (catalogue->itemDesc.size() < 170) catalogue->itemDesc.push_back(std::make_shared<ItemDescObj>());
    while (catalogue->skins.size() < 50) catalogue->skins.push_back(std::make_shared<SkinDescObj>());
    profile->Init();
    engine::Value price(FixedPrices());
    engine::Table& members = price.EditTable();
    // Four pairs for three places: the one with index 3 is dropped, and index 2 keeps 3:3.
    members.Set("vip", engine::Value("1:1;2:2;3:3;4:4"));
    // 79 separators make 80 fields, which are 40 pairs; the first pair past the table is number
    // 32.
    members.Set("unboxPrice", engine::Value(std::string(40 * 2 - 1, ';')));
    // Six tariffs for five places: index 5 is dropped, and index 4 keeps the price 5.
    members.Set("specitem0", engine::Value("x;1;2;3;4;5;6"));
    // The catalogue now knows item 165, but the price table ends at 159.
    members.Set("item165", engine::Value("0;40;0"));
    members.Set("skin45", engine::Value("0;10;0"));
    ASSERT_TRUE(DecodePriceList(price, *profile));
    std::vector<std::string> errors = TakeErrors();
    for (std::string_view table : {"VIP price 3", "unbox price 32", "tariff 5", "item 165", "skin 42"}) {
        EXPECT_THAT(errors, Contains(HasSubstr(table)));
    }
    EXPECT_EQ(profile->vipPrice[2], (std::array<int, 2>{3, 3}));
    EXPECT_EQ(profile->specItemsPrice1[0][4], (PriceValue{5, false}));
    EXPECT_EQ(profile->inventarItemPrice1.size(), 160u);
    EXPECT_EQ(profile->skinPrice.size(), 64u);
}

/// The game's own catalogues, which wake before the profile, as the game starts them.
class RealContentLoginTest : public BackendClientTest {
protected:
    RealContentLoginTest() {
        catalogue = engine::Instantiate(engine::LoadTemplate("services/inventory"), app)->Get<InventoryScript>();
        profile->ratingRewardsConf = engine::LoadAsset<RatingConfigObj>("catalogues/rating_ranks");
        profile->seasonItems = {engine::LoadAsset<SeasonConfigObj>("catalogues/season0")};
        // Init comes last, when the catalogue, the rating ranks and the season are in place.
        profile->Init();
    }

    engine::Ref<InventoryScript> catalogue;
};

// The services read the game's content on their own and send prices from it, while the client has
// loaded the same catalogues. The test compares the two readings row by row, so a field understood
// differently on one side shows up with its number.
TEST_F(RealContentLoginTest, TheServicesOnTheGamesContentAnswerALoginWithTheCataloguesPrices) {
    engine::TemporaryFolder folder;
    std::unique_ptr<services::ServiceHost> host = services::ServiceHost::Start({
        .dataFolder = folder.path(),
        .contentFolder = engine::ProgramFolder() / "content",
        .signingKey = std::string(kClientKey),
    });
    ASSERT_TRUE(host);
    PointAt(host->backend().address());
    engine::Bytes reply;
    LoginIdentity identity{.playerUID = "mob@ada", .defaultNickname = "Ada", .platformName = "mobile", .secret = "s"};
    server->LoadPlayersParams(
        identity, ServerCallbackBytes([&](engine::ByteView bytes) { reply.assign(bytes.begin(), bytes.end()); }),
        ServerCallback([](const std::string& error) { ADD_FAILURE() << error; }));
    RunFrames(3);
    ASSERT_FALSE(reply.empty());
    ASSERT_TRUE(DecodeLoginReply(reply, server->signingKey(), *profile, server.get()));
    // Everything below looks at the decoded profile and the catalogue, so the services are no
    // longer needed.
    host->Stop();
    EXPECT_GT(profile->playerId, 0);
    EXPECT_EQ(profile->playerName, "Ada");
    EXPECT_EQ(profile->ratingRankLimits(9), 1500);
    EXPECT_EQ(profile->rankIntForRatingHOF(1800), 8);
    EXPECT_TRUE(BattlePass(*profile).IsBattlepassActive());

    // What the shop shows is what the catalogue rows say, whichever side read them, as the new player's running
    // discounts price them.
    auto offered = [](const std::map<int, float>& discounts, std::size_t n, int price) {
        // A row without a discount keeps its price, and so does a price of 0, which would
        // otherwise be raised to 1 and look like something for sale. The rest is rounded to the
        // nearest whole number, halves upwards, and never falls below 1: 25 at 0.5 gives 13, and 1
        // at 0.2 gives 1.
        auto found = discounts.find(static_cast<int>(n));
        if (found == discounts.end() || price <= 0) return price;
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(price) * found->second)));
    };
    // Without a running weapon discount the loop below would compare nothing but plain prices.
    ASSERT_FALSE(data::OfferBox::weapons.empty());
    // Counts the rows that have a price, so that the loops cannot pass on an empty or unpriced
    // catalogue.
    int priced = 0;
    for (std::size_t n = 0; n < catalogue->weaponParams.size(); ++n) {
        const WeaponParamsObj& row = *catalogue->weaponParams[n];
        if (row.hidden) continue;
        int keys = offered(data::OfferBox::weapons, n, row.needKeyCount),
            silver = offered(data::OfferBox::weapons, n, row.price);
        // For weapons the keys win over silver. For items further down it is the other way round:
        // silver wins over gold.
        PriceValue expected = keys > 0 ? PriceValue{keys, true} : PriceValue{silver, false};
        EXPECT_EQ(profile->weaponsPrice1[n], expected) << "weapon " << n;
        priced += row.price > 0;
    }
    for (std::size_t n = 0; n < catalogue->itemDesc.size(); ++n) {
        const ItemDescObj& row = *catalogue->itemDesc[n];
        if (row.hidden) continue;
        int silver = offered(data::OfferBox::items, n, row.price),
            gold = offered(data::OfferBox::items, n, row.goldPrice);
        PriceValue expected = silver > 0 ? PriceValue{silver, false} : PriceValue{gold, true};
        EXPECT_EQ(profile->inventarItemPrice1[n], expected) << "item " << n;
        priced += expected.amount > 0;
    }
    for (std::size_t n = 0; n < catalogue->specItemDesc.size(); ++n) {
        if (catalogue->specItemDesc[n]->hidden) continue;
        // Special items are expected at the descriptor's gold price, without a discount, in the
        // tariff with index 3.
        EXPECT_EQ(profile->specItemsPrice1[n][3], (PriceValue{catalogue->specItemDesc[n]->goldPrice, true}));
        priced += catalogue->specItemDesc[n]->goldPrice > 0;
    }
    for (std::size_t n = 0; n < catalogue->weaponSkins.size(); ++n) {
        const WSkinDescObj& row = *catalogue->weaponSkins[n];
        // A weapon skin has two prices, the base one and the stattrack one, both with the mark
        // set.
        EXPECT_EQ(profile->WSkinPrice[n][0], (PriceValue{row.basePrice, true})) << "weapon skin " << n;
        EXPECT_EQ(profile->WSkinPrice[n][1], (PriceValue{row.stattrackPrice, true})) << "weapon skin " << n;
    }
    EXPECT_GT(priced, 10);

    // The fixed numbers are playable: a season under way, six bank rows, a key price for VIP.
    EXPECT_EQ(profile->daysBP, 30);
    EXPECT_FALSE(profile->nextBP.empty());
    EXPECT_GT(profile->vipBonus, 0);
    EXPECT_GT(profile->vipPrice[2][0], 0);
    EXPECT_GT(profile->newLevelBonus, 0);
    EXPECT_EQ(profile->bonusesPrice.size(), 5u);
    // In a bank row the last number is the total of the two before it, as with 100 + 20 = 120
    // above.
    for (const auto& row : profile->exchangeSpec) EXPECT_EQ(row[3], row[1] + row[2]);
    EXPECT_GT(profile->exchangeSpec[5][3], profile->exchangeSpec[0][3]);
}

}  // namespace
// The login may name another realtime address. The entry in the shared list is then replaced by a
// changed copy, so the settings object that was put there stays as it was.
TEST_F(ProfileDecodingTest, TheRealtimeAddressReplacesThatOfEveryRealtimeEntryAsACopy) {
    auto shipped = std::make_shared<RealtimeSettings>();
    shipped->Port = 9100;
    auto& all = OrdaneNetwork::AllKelvorServerSettings();
    // The list belongs to the whole process; this copy puts it back at the end.
    auto before = all;
    all.push_back(shipped);
    engine::Value reply = Reply(engine::Array(42), 1'800'000'000);
    reply.EditTable().Set("rtsadr", engine::Value("rt.velk.test"));
    ASSERT_TRUE(DecodeProfile(reply, *profile, server.get()));
    auto* replaced = dynamic_cast<RealtimeSettings*>(all.back().get());
    ASSERT_NE(replaced, nullptr);
    // Another object with the same port: the copy takes over the other settings, and just the
    // address differs.
    EXPECT_NE(all.back(), shipped);
    EXPECT_EQ(replaced->Address, "rt.velk.test");
    EXPECT_EQ(replaced->Port, 9100);
    EXPECT_EQ(shipped->Address, "127.0.0.1");
    all = before;
}

}  // namespace velk
