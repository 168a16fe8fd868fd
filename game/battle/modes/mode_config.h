#pragma once

#include <memory>

#include "game/backend/game_params_script.h"
#include "game/backend/game_types.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/game_type_config_obj.h"
#include "game/core/velk.h"

/// Where a mode finds its own settings: the `config` of the battle's row of the game-type table.
namespace velk::modes {

/// The configuration of the battle's game type as a T: the `config` of its row of the game-type table, or T's
/// defaults when the row has none of that class.
template <class T>
std::shared_ptr<T> GameConfig() {
    if (Velk::BCS && Velk::GPS) {
        for (const GameTypeConfig& row : Velk::GPS->gameTypeConfig) {
            if (row.gametype != Velk::BCS->gameType) continue;
            if (auto config = std::dynamic_pointer_cast<T>(row.config)) return config;
            break;
        }
    }
    return std::make_shared<T>();
}

/// The `config` of the battle's row of the game-type table; none when the row has none.
inline std::shared_ptr<GameTypeConfigObj> RowConfig() {
    if (!Velk::BCS || !Velk::GPS) return nullptr;
    for (const GameTypeConfig& row : Velk::GPS->gameTypeConfig) {
        if (row.gametype == Velk::BCS->gameType) return row.config;
    }
    return nullptr;
}

}  // namespace velk::modes
