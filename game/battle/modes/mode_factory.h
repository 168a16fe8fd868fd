#pragma once

#include "engine/scene/object.h"
#include "game/battle/game_type_controller_base.h"

namespace velk {

enum class GameType;

/// Adds the mode controller of the game type to the battle controller's object. The modes of later work fall back
/// to the controller they derive from.
engine::Ref<GameTypeControllerBase> CreateModeController(engine::Object& battle, GameType type);

}  // namespace velk
