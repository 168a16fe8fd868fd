#include "game/battle/modes/domination/dominating_point_script.h"

#include <cmath>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/domination/dominating_controller.h"
#include "game/battle/network_object.h"
#include "game/battle/player_info.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/world/map_item.h"

namespace velk {

namespace {

constexpr float kBlockAfterContest = 1;  // seconds before a broken capture may start again
constexpr float kLeaveFactor = 2;        // of the starting distance, beyond which the capture is given up
constexpr float kHeight = 2.5f;          // of the space above the point that counts as on it
const engine::Color kYellow{1, 0.92f, 0.016f, 1};

float TimeToCapture() {
    const auto& config = DominatingController::config;
    return config ? config->timeToCapture : DominatingConfigObj{}.timeToCapture;
}

bool InGame() { return Velk::BCS && Velk::BCS->gameProcess == GameProcess::game; }

}  // namespace

void DominatingPointScript::Describe(engine::Type<DominatingPointScript>& type) {
    type.Base<engine::Component>()
        .Field("index", &DominatingPointScript::index)
        .Field("dominatingPointRenderer", &DominatingPointScript::dominatingPointRenderer)
        .Field("light", &DominatingPointScript::light)
        .Field("light2", &DominatingPointScript::light2)
        .Field("radius", &DominatingPointScript::radius)
        .Property("teamCaptured", [](const DominatingPointScript& self) { return self.teamCaptured(); })
        .Property("pointId", [](const DominatingPointScript& self) { return self.pointId(); })
        .Property("capturing", [](const DominatingPointScript& self) { return self.capturing(); });
}

int DominatingPointScript::pointId() const {
    engine::Ref<engine::Object> parent = object()->parent();
    engine::Ref<ItemPropsScript> props = parent ? parent->Get<ItemPropsScript>() : nullptr;
    return props ? props->id : 0;
}

// The pawns on the point: within its radius across the ground, and their feet no farther than its height.
void DominatingPointScript::CheckPawnsOnPoint() {
    if (!InGame() || engine::Time::now() < _disabledTime) return;
    engine::Vec3 at = object()->position();
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        engine::Ref<PlayerScript> pawn = row ? row->ps : nullptr;
        if (!pawn || pawn->dead || pawn->team < 0) continue;
        engine::Vec3 feet = pawn->object()->position();
        float across = glm::distance(engine::Vec2(feet.x, feet.z), engine::Vec2(at.x, at.z));
        if (across > radius || std::abs(feet.y - at.y) > kHeight) continue;
        TryCapture(*pawn);
        if (engine::Time::now() < _disabledTime) return;
    }
}

// Every client runs the clock of each capture from the pawns that it sees on the point, but only the master's
// decides: he tells the start and the end to the room, and the others show their own player's countdown and wait for
// his word. So a new master goes on with the clocks that he was running already. Any pawn of another team on the
// point breaks a running capture.
void DominatingPointScript::TryCapture(PlayerScript& pawn) {
    float now = engine::Time::now();
    if (_dominant && _dominant.get() != &pawn && _dominant->team != pawn.team) {
        _disabledTime = now + kBlockAfterContest;
        _dominant = nullptr;
        return;
    }
    // A player who joins a capture of a bot of his team takes it over, with its countdown.
    if (_dominant && _dominant->team == pawn.team && _dominant->bot && !pawn.bot) {
        _dominant = engine::Ref<PlayerScript>(&pawn);
        return;
    }
    if (_dominant || teamCaptured() == pawn.team || !Velk::BCS || !Velk::BCS->NO) return;
    _dominant = engine::Ref<PlayerScript>(&pawn);
    _dominatingEnd = now + TimeToCapture();
    _dist = std::max(glm::distance(pawn.object()->position(), object()->position()), 1.0f);
    // The point turns neutral for everyone as soon as a capture starts.
    if (Decides()) Velk::BCS->NO->ChangeDominatingPointState(pointId(), -1, nullptr);
}

bool DominatingPointScript::Decides() { return !OrdaneNetwork::inRoom() || OrdaneNetwork::isMasterClient(); }

void DominatingPointScript::Update() {
    CheckPawnsOnPoint();
    if (!_dominant) return;
    if (!InGame() || teamCaptured() == _dominant->team) {
        _dominant = nullptr;
        return;
    }
    PlayerScript& capturer = *_dominant;
    float away = glm::distance(capturer.object()->position(), object()->position());
    if (capturer.dead || away > kLeaveFactor * _dist) {
        _dominant = nullptr;
        return;
    }
    float now = engine::Time::now();
    if (now >= _dominatingEnd) {
        // The change runs here at once, and ends the capture; elsewhere the clock waits at its end for the master.
        if (Decides() && Velk::BCS->NO) Velk::BCS->NO->ChangeDominatingPointState(pointId(), capturer.team, nullptr);
        return;
    }
    DominatingController* mode = dynamic_cast<DominatingController*>(Velk::BCS->controller());
    if (mode && Velk::BCS->ps.get() == &capturer) {
        int left = static_cast<int>(std::nearbyint(_dominatingEnd - now));
        mode->ShowSystemMessage(Localize::Format("domination_wait", left), kYellow, 1);
    }
}

void DominatingPointScript::ChangeTeam(int newTeam) {
    if (teamCaptured() == newTeam) return;
    _teamCaptured = newTeam + 1;
    engine::Color colour = engine::kWhite;
    if (newTeam >= 0 && Velk::BCS && engine::IsIndexOf(Velk::BCS->teamColor, newTeam))
        colour = Velk::BCS->teamColor[static_cast<std::size_t>(newTeam)];
    if (dominatingPointRenderer) {
        // The boxes marked for a team take the third material; the others keep the model's own.
        std::vector<std::shared_ptr<engine::Material>> materials = dominatingPointRenderer->sharedMaterials();
        if (!materials.empty()) {
            std::shared_ptr<engine::Material> base = _overrideMaterial ? _overrideMaterial : materials.back();
            auto tinted = std::make_shared<engine::Material>(*base);
            tinted->SetColor(colour);
            if (materials.size() < 3) materials.resize(3, materials.back());
            materials[2] = tinted;
            dominatingPointRenderer->SetSharedMaterials(std::move(materials));
            _overrideMaterial = tinted;
        }
    }
    if (_dominant && newTeam == _dominant->team) {
        // The capture that ran here is the master's word now: its player's own client counts it.
        if (Velk::BCS && Velk::BCS->ps.get() == _dominant.get()) {
            ++Velk::BCS->bonusCounters.dominating;
            if (auto* mode = dynamic_cast<DominatingController*>(Velk::BCS->controller()))
                mode->ShowSystemMessage(Localize::T("domination_done"), kYellow, 2);
        }
        _dominant = nullptr;
    } else if (_dominant && newTeam >= 0) {
        // The master gave the point to the other team: whatever this client saw of its own capture, it is over.
        _disabledTime = engine::Time::now() + kBlockAfterContest;
        _dominant = nullptr;
    }
    for (const engine::Ref<engine::Light>& lamp : {light, light2}) {
        if (lamp) lamp->color = colour;
    }
}

}  // namespace velk
