#pragma once

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"

namespace velk {

/// What a test's battle stands on: a floor `size` units square whose top is at 0, one place tagged "Respawn" at
/// `spawn`, and the item catalogue that the pawns' weapons come from. Answers the place.
inline engine::Ref<engine::Object> MakeBattleGround(engine::Vec3 spawn = {0, 0.1f, 0}, float size = 40) {
    auto floor = engine::Object::Create("floor");
    floor->Add<engine::BoxCollider>()->SetSize({size, 1, size});
    floor->SetPosition({0, -0.5f, 0});
    auto place = engine::Object::Create("spawn");
    place->SetTag("Respawn");
    place->SetPosition(spawn);
    engine::Instantiate(engine::LoadTemplate("services/inventory"));
    return place;
}

}  // namespace velk
