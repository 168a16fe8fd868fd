/*
 * Finds how strongly the local player feels a shake at its distance and runs the shake as a
 * routine on that player's script.
 */
#include "game/world/items/shake_source.h"

#include <algorithm>

#include "game/player/player_script.h"
#include "game/world/items/local_player.h"

namespace velk {

void ShakeSource::Describe(engine::Type<ShakeSource>& type) {
    type.Base<engine::Component>()
        .Field("duration", &ShakeSource::duration)
        .Field("magnitude", &ShakeSource::magnitude)
        .Field("noize", &ShakeSource::noize)
        .Field("_distance", &ShakeSource::_distance);
}

std::optional<float> ShakeSource::MagnitudeAt(engine::Vec3 point, float strength) const {
    // The upper bound is raised to at least 1 because clamp needs ordered bounds. With the
    // defaults a player 7 units away feels 0.35 / 7 = 0.05; with a `_distance` of 1 or less nobody
    // feels anything.
    float d = std::clamp(glm::distance(point, object()->position()), 1.f, std::max(_distance, 1.f));
    if (d >= _distance) return std::nullopt;
    return strength / d;
}

void ShakeSource::ShakeCamera(float seconds, float strength, float pause) {
    auto player = LocalPlayerObject();
    auto pawn = player ? player->Get<PlayerScript>() : nullptr;
    if (!pawn) return;
    if (auto felt = MagnitudeAt(player->position(), strength))
        pawn->StartRoutine(pawn->ShakeCamera(seconds, *felt, pause));
}

}  // namespace velk
