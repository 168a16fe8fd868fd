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

// In survival a team mate who stands alive may ask a fallen player's client to revive him at a token, but only the
// client that plays the pawn acts on it, and only at a real place: a member who names another's pawn, a place that is
// not a number, a member whose own pawn lies dead as well, a place away from the fallen's token or a mate who stands
// far from it, revives nobody. Nor may a member respawn a pawn that is not his, cooperative battle or not. The second
// member's calls arrive in the order sent, so the one revive that counts must be the last.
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
    Ref<PlayerScript> others = pawnAt(mineId == 2001 ? 3001 : 2001);  // the second member's
    float nan = std::numeric_limits<float>::quiet_NaN();
    auto call = [&](const Ref<PlayerScript>& pawn, std::string_view name, engine::Vec3 at) {
        int view = KelvorView::Get(*pawn->object())->viewID();
        second.Send(OrdEvent::RPC,
                    Value(Table{{Key(0), view}, {Key(3), std::string(name)}, {Key(4), Array{Value(at), Value(0.f)}}}));
    };
    call(others, "_SurvivalRespawn", {4, 0.1f, 4});
    call(mine, "_SurvivalRespawn", {nan, 0, 0});
    call(mine, "_Respawn", {12, 0.1f, 0});         // not his pawn
    call(mine, "_SurvivalRespawn", {9, 0.1f, 9});  // his own pawn lies dead: no touch of his
    call(others, "_Respawn", {4, 0.1f, 4});        // his own pawn comes back
    Ref<Object> token = engine::Instantiate(engine::LoadTemplate("player/revive_token"), engine::Vec3{6, 0.1f, 2}, {});
    token->Send("SetPlayer", mine);
    Ref<Object> far = engine::Instantiate(engine::LoadTemplate("player/revive_token"), engine::Vec3{30, 0.1f, 30}, {});
    far->Send("SetPlayer", mine);
    call(mine, "_SurvivalRespawn", {5, 0.1f, 5});    // beside the mate, but no token of his lies there
    call(mine, "_SurvivalRespawn", {30, 0.1f, 30});  // his token, but the mate stands 36 m from it
    call(mine, "_SurvivalRespawn", {6, 0.1f, 2});
    ASSERT_TRUE(Until([&] { return !mine->dead; }));
    EXPECT_NEAR(mine->object()->position().x, 6, 0.01f);
    EXPECT_TRUE(std::isfinite(mine->object()->position().y));
    EXPECT_FALSE(others->dead);
    EXPECT_NEAR(others->object()->position().x, 4, 0.01f);
    // The place that is not a number does not get past the wire.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("not finite")));
}

}  // namespace
}  // namespace velk
