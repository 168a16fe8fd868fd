#include <cmath>
#include <limits>

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "game/battle/battle_controller_script.h"
#include "game/net/kelvor_view.h"
#include "game/player/player_script.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

// In survival any team mate may ask a fallen player's client to revive him at a token, but only the client that
// plays the pawn acts on it, and only at a real place: a member who names another's pawn, or a place that is not a
// number, revives nobody.
TEST_F(RealtimePeerTest, APeersReviveCallActsOnlyOnTheOwnPawnAndOnlyAtARealPlace) {
    ConnectAndJoin();
    engine::Instantiate(engine::LoadTemplate("services/inventory"));
    Ref<BattleControllerScript> battle = Object::Create("battle")->Add<BattleControllerScript>();
    battle->SetEnabled(false);  // it hears the room's events; no map is loaded
    battle->gameMode = GameMode::cooperative;
    auto pawnAt = [](int viewId) {
        Ref<Object> made = engine::Instantiate(engine::LoadTemplate("player/player"), engine::Vec3{0, 0.1f, 0}, {});
        made->Get<KelvorView>()->SetViewID(viewId);
        Ref<PlayerScript> pawn = made->Get<PlayerScript>();
        pawn->dead = true;
        return pawn;
    };
    Member& second = Join("8");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    int mineId = OrdaneNetwork::player()->ID() * 1000 + 1;
    Ref<PlayerScript> mine = pawnAt(mineId);
    Ref<PlayerScript> others = pawnAt(mineId == 2001 ? 3001 : 2001);
    float nan = std::numeric_limits<float>::quiet_NaN();
    auto revive = [&](const Ref<PlayerScript>& pawn, engine::Vec3 at) {
        int view = KelvorView::Get(*pawn->object())->viewID();
        second.Send(OrdEvent::RPC,
                    Value(Table{{Key(0), view}, {Key(3), "_SurvivalRespawn"}, {Key(4), Array{Value(at), Value(0.f)}}}));
    };
    revive(others, {4, 0.1f, 4});
    revive(mine, {nan, 0, 0});
    revive(mine, {6, 0.1f, 2});
    ASSERT_TRUE(Until([&] { return !mine->dead; }));
    EXPECT_NEAR(mine->object()->position().x, 6, 0.01f);
    EXPECT_TRUE(std::isfinite(mine->object()->position().y));
    EXPECT_TRUE(others->dead);
}

}  // namespace
}  // namespace velk
