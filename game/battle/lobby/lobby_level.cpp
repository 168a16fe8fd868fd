#include "game/battle/lobby/lobby_level.h"

#include "engine/base/log.h"
#include "game/net/ordane_network.h"

namespace velk::lobby {

bool RoomIsTheJoinedOne() {
    // TODO(core): ObjectsHolderScript::TempMapValid, once the holder remembers the joined room.
    return OrdaneNetwork::room() != nullptr;
}

void StartGameLevel() {
    // TODO(core): ObjectsHolderScript::StartGameLevel, once the room join loads levels.
    engine::LogWarning("lobby: the room's map is chosen, but this build cannot load a level yet");
}

std::int64_t RandomMap(int gameType, int subType) {
    // TODO(core): ObjectsHolderScript::randomMap over the map catalogue.
    static_cast<void>(gameType);
    static_cast<void>(subType);
    return -1;
}

}  // namespace velk::lobby
