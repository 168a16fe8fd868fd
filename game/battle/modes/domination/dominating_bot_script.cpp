/*
 * Steers a domination bot that has no target towards one point, judged afresh on each call. It
 * falls back to the base bot's movement without a domination controller, a pawn or a usable point.
 */
#include "game/battle/modes/domination/dominating_bot_script.h"

#include <limits>

#include "engine/scene/object.h"
#include "game/ai/bots/nav_agent_move_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/domination/dominating_controller.h"
#include "game/battle/modes/domination/dominating_point_script.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {

namespace {

constexpr float kStandWithin = 0.6f;  // of the point's radius: where the bot stops to hold it

}  // namespace

void DominatingBotScript::Describe(engine::Type<DominatingBotScript>& type) { type.Base<BotScript>(); }

void DominatingBotScript::NonTargetMovement() {
    auto* mode = Velk::BCS ? dynamic_cast<DominatingController*>(Velk::BCS->controller()) : nullptr;
    if (!mode || !_ps || mode->points().empty()) return BotScript::NonTargetMovement();
    engine::Vec3 own = object()->position();
    const DominatingPointScript* best = nullptr;
    bool bestWanted = false;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::Ref<DominatingPointScript>& point : mode->points()) {
        if (!point) continue;
        bool wanted = point->teamCaptured() != _ps->team;
        float d = glm::distance(own, point->object()->position());
        // A wanted point beats a held one at any distance, so one wanted at 30 replaces one held
        // at 5. A neutral point (-1) counts as wanted too, which keeps the bot there during its
        // own capture.
        if ((wanted && !bestWanted) || (wanted == bestWanted && d < bestDistance)) {
            best = point.get(), bestWanted = wanted, bestDistance = d;
        }
    }
    if (!best) return BotScript::NonTargetMovement();
    engine::Vec3 at = best->object()->position();
    bool newGoal = !_hasGoal || glm::distance(_goal, at) > 0.01f;
    _goal = at, _hasGoal = true;
    // With a radius of 1.5, a bot within 0.9 of its goal ignores requests for a new path and holds
    // its place.
    if (newGoal || (_PFMS && _PFMS->IsNeededToChangePath() && bestDistance > best->radius * kStandWithin))
        GoToPointWithOffset(at, best->radius * kStandWithin * 0.5f);
    RotationByPFMSVelocity();
}

}  // namespace velk
