#pragma once

#include "engine/scene/object.h"

/// How weapons, bullets and blasts tell the pawns apart: the pawn an object belongs to, and whether an object is the
/// pawn that this client's own player plays.
namespace velk {

/// The object of the pawn that the object is part of (itself, or one of its ancestors), or null.
engine::Ref<engine::Object> PawnObjectOf(const engine::Object& part);
/// The pawn of this client's own player is in the battle.
bool LocalPlayerExists();
/// The object is part of the pawn of this client's own player.
bool IsLocalPlayer(const engine::Ref<engine::Object>& object);

}  // namespace velk
