/*
 * Checks the path of a region from its name, through the list a backend sends, to the choice of a
 * server and the connection made to it. ReadRegionList turns the backend's value into code and
 * port pairs, CloudRegions keeps those with their pings and picks the best, and OnlineManager
 * measures pings and changes region on top of that. CloudRegions and the region fields of
 * OnlineManager are static, so the fixtures here reset them when a test ends.
 */
#include "game/net/regions.h"

#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "engine/host/preferences.h"
#include "game/backend/game_params_script.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/social/clans.h"
#include "services/wire/regions.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

using services::wire::kNoRegion;
using services::wire::ListedRegion;

TEST(RegionListTest, RegionNamesParseLikeTheStoredPreference) {
    // Case does not matter and the text from the slash on is dropped, so "EU/1" reads as eu. In
    // "/eu" nothing is left before the slash, which names no region.
    EXPECT_EQ(services::wire::ParseRegion("EU/1"), 0);
    EXPECT_EQ(services::wire::ParseRegion("/eu"), kNoRegion);
    EXPECT_EQ(services::wire::ParseRegion("mars"), kNoRegion);
    EXPECT_EQ(services::wire::ParseRegion(""), kNoRegion);
    EXPECT_EQ(services::wire::ParseRegion("tr"), 14);
    EXPECT_EQ(services::wire::RegionName(99), "none");
}

TEST(RegionListTest, ABackendsListKeepsOnlyKnownRegionsOnPortsOfTheirOwn) {
    // Three entries survive: eu on 9933, jp on 0 and sa on 9937. The others fail one rule each: us
    // repeats port 9933, the second eu repeats a region, mars is unknown, 70000 and -1 are no
    // ports, au has no port, kr is no pair, usw gives its port as text, and in is the second entry
    // with port 0.
    Value list = engine::ParseJson(R"([["eu", 9933], ["us", 9933], ["eu", 9934], ["mars", 9935], ["jp", 0],
        ["asia", 70000], ["tr", -1], ["au"], "kr", ["usw", "9936"], ["sa", 9937], ["in", 0]])")
                     .value();
    std::vector<ListedRegion> read = services::wire::ReadRegionList(list);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].code, 0);
    EXPECT_EQ(read[1].code, 3);  // port 0: where the client reached the backend, once
    EXPECT_EQ(read[1].port, 0);
    EXPECT_EQ(read[2].code, 7);
    EXPECT_EQ(read[2].port, 9937);
    EXPECT_TRUE(services::wire::ReadRegionList(Value("eu")).empty());

    engine::Array many;
    // The hundred ports all differ, so what bounds the result is the region: port % 15 runs
    // through codes 0 to 14 again and again, and a repeated region is not listed twice.
    for (int port = 1; port <= 100; ++port)
        many.push_back(Value(engine::Array{Value(std::string(services::wire::RegionName(port % 15))), Value(port)}));
    EXPECT_LE(services::wire::ReadRegionList(Value(std::move(many))).size(), 14u);

    std::vector<ListedRegion> written{{0, 9933}, {1, 9940}};
    std::vector<ListedRegion> again = services::wire::ReadRegionList(services::wire::WriteRegionList(written));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].port, 9940);
}

class CloudRegionsTest : public SceneTest {
protected:
    // The list is static and would otherwise be seen by the next test, whose first check may
    // expect no region at all.
    ~CloudRegionsTest() override { CloudRegions::SetListed("", 0, {}); }
};

TEST_F(CloudRegionsTest, TheBestRegionHasTheLowestMeasuredPingAndThePingsTravelInThatOrder) {
    EXPECT_EQ(CloudRegions::Best(), kNoRegion);
    // Region 0 is listed with port 0 and so takes the port given as the second argument, 9933.
    CloudRegions::SetListed("127.0.0.1", 9933, {{0, 0}, {1, 9940}, {2, 9941}});
    EXPECT_EQ(CloudRegions::Find(0)->Port, 9933);
    EXPECT_EQ(CloudRegions::Best(), 0);  // nothing measured: the first listed
    CloudRegions::SetPing(1, "127.0.0.1", 9940, 40);
    CloudRegions::SetPing(0, "127.0.0.1", 9933, CloudRegions::kNoAnswer);
    CloudRegions::SetPing(2, "127.0.0.1", 9999, 5);  // no longer at that port: ignored
    EXPECT_EQ(CloudRegions::Best(), 1);
    CloudRegions::SetPing(2, "127.0.0.1", 9941, 120);
    // Ordered by ping, not by code: 40, then 120, then region 0, whose missing answer is written
    // as 9999 and so sorts last.
    EXPECT_EQ(CloudRegions::SerializePings(CloudRegions::AvailableRegions()), "1;40;2;120;0;9999");
    EXPECT_EQ(CloudRegions::SerializePings({}), "");

    // Listed again at the same address a region keeps its ping; at another it is measured anew.
    CloudRegions::SetListed("127.0.0.1", 0, {{0, 0}, {1, 9940}, {2, 9950}});
    EXPECT_EQ(CloudRegions::Find(1)->Ping, 40);
    EXPECT_EQ(CloudRegions::Find(2)->Ping, 0);
    EXPECT_FALSE(CloudRegions::Find(0));  // on the port of a run that was started with none
}

TEST_F(CloudRegionsTest, TheStoredChoiceIsTheRegionsNameAndNoneRemovesIt) {
    CloudRegions::OverrideBestCloudServer(3);
    EXPECT_EQ(engine::Preferences::GetText("KVNCloudBestRegion"), "jp");
    EXPECT_EQ(CloudRegions::BestRegionCodeInPreferences(), 3);
    CloudRegions::ResetBestRegionCodeInPreferences();
    EXPECT_FALSE(engine::Preferences::Has("KVNCloudBestRegion"));
    EXPECT_EQ(CloudRegions::BestRegionCodeInPreferences(), kNoRegion);
}

class RegionChangeTest : public RealtimePeerTest {
protected:
    RegionChangeTest() {
        // The fixture's own server stands in as the one listed region, so code 0 can be reached
        // and other codes are unlisted.
        CloudRegions::SetListed("127.0.0.1", server->port(), {{0, 0}});
        Ref<Object> holder = Object::Create("online");
        manager = holder->Add<OnlineManager>();
        manager->popup = Object::Create("popup");
        manager->popup->SetActive(false);
        Connect();
        EXPECT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
        OnlineManager::CurrentRegion = 0;
    }
    ~RegionChangeTest() override {
        CloudRegions::SetListed("", 0, {});
        OnlineManager::CurrentRegion = OnlineManager::PreferredRegion = OnlineManager::BestRegion = kNoRegion;
    }
    Ref<OnlineManager> manager;
};

TEST_F(RegionChangeTest, ARegionThatTheBackendDidNotListIsRefusedAndTheConnectionStays) {
    // As a matchmaking answer or a squad leader's room would name it.
    manager->changeRegion(7);
    // A few frames pass so that a change wrongly begun would show as a live process, an open popup
    // or a lost connection.
    RunFrames(3);
    EXPECT_FALSE(manager->processAlive());
    EXPECT_FALSE(manager->popup->activeSelf());
    EXPECT_EQ(OnlineManager::CurrentRegion, 0);
    EXPECT_NE(OnlineManager::PreferredRegion, 7);
    EXPECT_TRUE(OrdaneNetwork::connectedAndReady());
    EXPECT_EQ(OnlineManager::ConnectionRegion(), 0);
}

TEST_F(RegionChangeTest, ThePingOfAListedRegionIsMeasuredOnItsServer) {
    ASSERT_TRUE(Until([&] { return !manager->serializedPing().empty(); }));
    EXPECT_LT(CloudRegions::Find(0)->Ping, CloudRegions::kNoAnswer);
    // With one region listed the text is a single code and ping pair, without a further separator.
    EXPECT_EQ(manager->serializedPing(), "0;" + std::to_string(CloudRegions::Find(0)->Ping));
    EXPECT_EQ(OnlineManager::BestRegion, 0);
}

TEST_F(RegionChangeTest, AClanMemberConnectsUnderHisNameAfterTheClansTagInCapitals) {
    Ref<GameParamsScript> profile = Object::Create("profile")->Add<GameParamsScript>();
    profile->playerName = "Ada";
    manager->ConnectUsingSettings();
    EXPECT_EQ(OrdaneNetwork::playerName(), "Ada");
    auto clan = std::make_shared<data::ClanInfo>();
    clan->id = 3;
    clan->shortName = "ab";
    profile->SetClan(clan);
    // The name is put together while connecting, so the new clan shows after this second call.
    manager->ConnectUsingSettings();
    EXPECT_EQ(OrdaneNetwork::playerName(), "[AB]Ada");
}

}  // namespace
}  // namespace velk
