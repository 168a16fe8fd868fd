#include "game/core/velk.h"

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace velk {

Slot<ObjectsHolderScript> Velk::OH;
Slot<ServerScript> Velk::SS;
Slot<InventoryScript> Velk::IS;
Slot<WorldHolderScript> Velk::WHS;
Slot<IPlatform> Velk::SN;
Slot<GameParamsScript> Velk::GPS;
Slot<BattleControllerScript> Velk::BCS;
Slot<GUIConsole> Velk::console;
Slot<MusicManagerScript> Velk::MM;
Slot<AssetsScript2> Velk::ASS2;
Slot<AssetsScript3> Velk::ASS3;
Slot<AssetBundle4> Velk::ASS4;
Slot<AssetBundle5> Velk::ASS5;
Slot<AssetsScript6> Velk::ASS6;
Slot<engine::Component> Velk::appHost;

void Velk::SendMonoMessage(std::string_view method, const engine::Array& parameters) {
    engine::Value argument = parameters.size() == 1 ? parameters.front() : engine::Value(parameters);
    engine::Broadcast(method, std::span(&argument, 1));
}

}  // namespace velk
