#pragma once

#include <memory>

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {

/// An offline battle on a floor 80 units square with its own pawn, this client the room's master and actor 2 another
/// player of the room, for the vehicles that the room's master makes.
class VehicleBattleTest : public SceneTest {
protected:
    VehicleBattleTest() {
        MakeBattleGround({0, 0.1f, -10}, 80);
        engine::Object::Create("profile")->Add<GameParamsScript>();
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        RunFrames(2);
        pawn = battle->ps;
        OrdaneNetwork::networkingPeer()->AddNewPlayer(2, std::make_shared<KelvorPlayer>(false, 2, "peer"));
    }

    /// Another player's pawn from the player template, under the view id.
    engine::Ref<PlayerScript> OtherPawn(int viewId, engine::Vec3 at) {
        auto made = engine::Instantiate(engine::LoadTemplate("player/player"), at, {});
        made->Get<KelvorView>()->SetViewID(viewId);
        RunFrames(1);
        return made->Get<PlayerScript>();
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<PlayerScript> pawn;
};

}  // namespace velk
