#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/domination/dominating_controller.h"
#include "game/battle/modes/domination/dominating_point_script.h"
#include "game/battle/network_object.h"
#include "game/net/kelvor_player.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "game/world/map_item.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Array;
using engine::Value;

/// An offline battle of domination on a map with three points, named 1 to 3 and put on the HUD in reverse.
class DominationTest : public SceneTest {
protected:
    DominationTest() {
        OrdaneNetwork::SetOfflineMode(true);
        EXPECT_TRUE(OrdaneNetwork::CreateRoom("practice"));
        OrdaneNetwork::networkingPeer()->AddNewPlayer(2, std::make_shared<KelvorPlayer>(false, 2, "peer"));
        for (int id = 1; id <= 3; ++id) {
            engine::Ref<engine::Object> holder = engine::Object::Create("point");
            holder->Add<ItemPropsScript>()->id = id;
            engine::Ref<engine::Object> point = engine::Object::Create("point", holder);
            point->SetTag(std::string(GameTag::DominatingPoint));
            point->Add<DominatingPointScript>()->index = 3 - id;
            holder->SetActive(false);
        }
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        battle->gameType = GameType::dominating;
        battle->teamColor = {engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1}};
        mode = battle->object()->Add<DominatingController>();
        battle->NO->Bind(mode.get());
    }
    /// A change of a point as the master (this client) sends it, or as another sender does.
    void Receive(int pointId, int team, int sender) {
        NetworkObject& channel = *battle->NO;
        channel.ExecuteRpc(Array{channel.IndexOf("_ChangeDominatingPointState"), Value(Array{pointId, team})}, sender);
    }
    void Receive(int pointId, int team) { Receive(pointId, team, OrdaneNetwork::player()->ID()); }
    static constexpr int kPeer = 2;
    /// The holders of the points in their HUD order.
    std::vector<int> Holders() const {
        std::vector<int> holders;
        for (const auto& point : mode->points()) holders.push_back(point->teamCaptured());
        return holders;
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<DominatingController> mode;
};

TEST_F(DominationTest, PointsWakeInTheirHudOrderAndTakeOnlyTheHoldersThatExist) {
    ASSERT_TRUE(mode->CheckDominatingPointsLoaded());
    ASSERT_EQ(mode->points().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mode->points()[i]->pointId(), 3 - static_cast<int>(i));
        EXPECT_TRUE(mode->points()[i]->object()->parent()->active());
    }
    struct Case {
        int pointId, team;
        std::vector<int> holders;  // by HUD order: points 3, 2, 1
        bool fromPeer = false;
    };
    for (const Case& c : std::vector<Case>{{2, 1, {-1, 1, -1}},
                                           {3, 0, {0, 1, -1}},
                                           {2, 4, {0, 1, -1}},         // no such team
                                           {2, -2, {0, 1, -1}},        // nor this
                                           {99, 0, {0, 1, -1}},        // no such point
                                           {1, 1, {0, 1, -1}, true},   // only the master decides a capture
                                           {2, -1, {0, 1, -1}, true},  // nor its start
                                           {3, -1, {-1, 1, -1}}}) {    // a capture began: neutral
        Receive(c.pointId, c.team, c.fromPeer ? kPeer : OrdaneNetwork::player()->ID());
        EXPECT_EQ(Holders(), c.holders) << "point " << c.pointId << " to " << c.team;
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(DominationTest, EachHeldPointScoresForItsTeamWhileBothTeamsHavePlayersAndNotFromTheWarmUp) {
    ASSERT_TRUE(mode->CheckDominatingPointsLoaded());
    Receive(1, 0);
    Receive(2, 0);
    Receive(3, 1);
    battle->playersInTeam = {2, 0};
    mode->ScoreTick();
    EXPECT_EQ(battle->teamScore, (std::array<int, 4>{0, 0, 0, 0}));
    battle->playersInTeam = {2, 1};
    mode->ScoreTick();
    mode->ScoreTick();
    EXPECT_EQ(battle->teamScore, (std::array<int, 4>{4, 2, 0, 0}));
    // What the warm-up's captures held is neutral again when the battle proper begins.
    mode->PostWarmUp();
    EXPECT_EQ(Holders(), (std::vector<int>{-1, -1, -1}));
}

}  // namespace
}  // namespace velk
