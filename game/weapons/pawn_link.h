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

/// Removes a networked object for every client, or a local one here.
void DestroyNetworked(const engine::Ref<engine::Object>& object);

/// The pawn's online id, -1 for none.
int PawnOnlineId(const engine::Ref<engine::Object>& pawn);
/// The pawn's team, -1 for none.
int PawnTeam(const engine::Ref<engine::Object>& pawn);
/// In a team battle, the pawn plays in that team.
bool IsTeammate(const engine::Ref<engine::Object>& pawn, int team);
/// Its character passes through fire unhurt.
bool IsGhost(const engine::Ref<engine::Object>& pawn);
/// The object of the player's pawn of that online id, or null.
engine::Ref<engine::Object> PawnByOnlineId(int onlineId);

}  // namespace velk
