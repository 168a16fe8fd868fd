/*
 * Fires triggers when the local player presses them or stands in them, and carries the effect
 * along wires to other map items. TriggerToggleLocal works out the new state, sends it out as
 * "SetState" for the animation and material scripts, and schedules PlayTrigger for each wire. A
 * wire adds itself to its trigger and looks up its target when its parameters are set, so both
 * ends must exist by then. TriggerShake stands apart: it jolts the camera the first time a player
 * enters.
 */
#include "game/world/items/trigger.h"

#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/core/velk_stream.h"
#include "game/player/player_script.h"
#include "game/world/items/action_area.h"
#include "game/world/items/local_player.h"
#include "game/world/world_cubes.h"

namespace velk {

namespace {

// A wire of a scene stands outside the container.
engine::Ref<WorldCubes> ContainerOf(const engine::Object& from) {
    auto container = from.GetInParents<WorldCubes>();
    return container ? container : engine::FindFirst<WorldCubes>();
}

// Gives an empty reference when there is no container, no trigger of that id, or no TriggerScript
// on the object found, so callers need a single test.
engine::Ref<TriggerScript> FindTrigger(const engine::Object& from, int id) {
    auto container = ContainerOf(from);
    engine::Ref<engine::Object> found = container ? container->FindTrigger(id) : engine::Ref<engine::Object>();
    return found ? found->Get<TriggerScript>() : engine::Ref<TriggerScript>();
}

}  // namespace

void TriggerScript::Describe(engine::Type<TriggerScript>& type) {
    type.Base<GameMapItem>()
        .Field("x", &TriggerScript::x)
        .Field("y", &TriggerScript::y)
        .Field("z", &TriggerScript::z)
        .Field("type", &TriggerScript::type)
        .Field("state", &TriggerScript::state)
        .Field("delayTime", &TriggerScript::delayTime)
        .Field("condActivate", &TriggerScript::condActivate)
        .Field("condKey", &TriggerScript::condKey)
        .Field("id", &TriggerScript::id)
        .Field("wires", &TriggerScript::wires)
        .Field("toggleDeltaTime", &TriggerScript::toggleDeltaTime)
        .Message("SetParameters", &TriggerScript::SetParameters)
        .Message("Activate", &TriggerScript::Activate)
        .Message("OnTriggerStay", &TriggerScript::OnTriggerStay)
        .Message("Command_On", &TriggerScript::Command_On)
        .Message("Command_Off", &TriggerScript::Command_Off)
        .Message("Command_Toggle", &TriggerScript::Command_Toggle);
}

void TriggerScript::Init() {
    // SetParameters runs this first and then writes the record's values over it. Without the flag,
    // the Init call in TriggerToggleLocal would replace a map trigger's cube with its rounded
    // position.
    if (initialized) return;
    initialized = true;
    engine::Vec3 at = object()->position();
    x = engine::RoundToInt(at.x), y = engine::RoundToInt(at.y), z = engine::RoundToInt(at.z);
    // A trigger that a scene places has no map record; its conditions come from its own fields.
    cond1_near = condActivate & 1, cond1_press = condActivate & 2, cond1_damage = condActivate & 4;
    cond2_red = condKey & 1, cond2_green = condKey & 2, cond2_blue = condKey & 4, cond2_gold = condKey & 8;
}

void TriggerScript::LoadMap(VelkStream& record) {
    std::array<int, 9> b{};
    // The bytes go into an array first because C++ leaves the order in which call arguments are
    // evaluated open; reads placed inside the call could swap fields.
    for (int& value : b) value = record.ReadByte();
    SetParameters(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8]);
}

void TriggerScript::SetParameters(int _x, int _y, int _z, int _type, int _state, int _delayTime, int _condActivate,
                                  int _condKey, int _id) {
    Init();
    x = _x, y = _y, z = _z, type = _type, state = _state, delayTime = _delayTime;
    condActivate = _condActivate, condKey = _condKey, id = _id;
    // Both values are bit masks: a `condActivate` of 3 lets the trigger fire by nearness and by
    // key press, and a `condKey` of 5 asks for the red and the blue key.
    cond1_near = condActivate & 1, cond1_press = condActivate & 2, cond1_damage = condActivate & 4;
    cond2_red = condKey & 1, cond2_green = condKey & 2, cond2_blue = condKey & 4, cond2_gold = condKey & 8;
}

bool TriggerScript::LocalPlayerHasKeys() const {
    engine::Ref<engine::Object> player = LocalPlayerObject();
    engine::Ref<PlayerScript> pawn = player ? player->Get<PlayerScript>() : nullptr;
    // Without a local player this is false even when no key is asked for, so the trigger stays
    // quiet.
    return pawn && pawn->HaveKeys(cond2_red, cond2_green, cond2_blue, cond2_gold);
}

// The component passed in is ignored; the local player is the one whose keys are checked.
void TriggerScript::Activate(engine::Ref<engine::Component>) {
    if (!cond1_press || !LocalPlayerHasKeys()) return;
    // Remembered because a teleport wire runs later, in PlayTrigger, and needs to know whom to
    // move.
    lastGOInTrigger = LocalPlayerObject();
    TriggerToggleLocal(lastGOInTrigger);
}

void TriggerScript::OnTriggerStay(engine::Ref<engine::Collider> other) {
    auto player = LocalPlayerObject();
    // Comparing roots lets a collider on any part of the player count, while other players and
    // monsters are passed over. The message can repeat for as long as the contact lasts;
    // `toggleDeltaTime` is what spaces out the firings.
    if (!player || !other || other->object()->root() != player || !cond1_near || !LocalPlayerHasKeys()) return;
    lastGOInTrigger = player;
    TriggerToggleLocal(player);
}

void TriggerScript::TriggerToggleLocal(const engine::Ref<engine::Object>& player) {
    Init();
    // `lastToggleTime` is written at the very end, so an attempt turned away here or by the death
    // test does not restart the wait.
    if (engine::Time::now() - lastToggleTime < toggleDeltaTime) return;
    if (auto pawn = player ? player->Get<PlayerScript>() : nullptr; pawn && pawn->dead) return;
    int next = state;
    switch (static_cast<TriggerType>(type)) {
        case TriggerType::on_off:
            // For this type `delayTime` is no delay: from 1 up it is passed as the argument of
            // "ChangeState" to the first object tagged "SystemGO".
            if (delayTime >= 1) {
                auto systems = engine::FindTagged("SystemGO");
                if (!systems.empty()) systems.front()->Send("ChangeState", delayTime);
            }
            next = 1 - state;
            break;
        case TriggerType::on:
        case TriggerType::onByTime: next = 1; break;
        case TriggerType::off: next = 0; break;
        case TriggerType::period: next = 1 - state; break;
        case TriggerType::exit:
            // A dead player's pawn stopped the firing above; the mission controllers answer this.
            if (player && Velk::BCS) Velk::BCS->object()->Send("TriggerExitReached");
            // An exit that won the battle says so on the result's banner; the line would lie under it.
            if (Velk::GPS && !(Velk::BCS && Velk::BCS->ended()))
                Velk::GPS->printMessage(Localize::T("trig_mission_exit"), engine::Color{0, 1, 0, 1});
            break;
        // Other types, teleport among them, keep their state but still send it and run their
        // wires.
        default: break;
    }
    // Kept, so that on_off and period triggers alternate.
    state = next;
    // Sent even if the state is unchanged: an `on` trigger fired twice delivers 1 twice, and
    // TriggerAnimation asks for its clip again unless a once flag stops it.
    object()->SendDown("SetState", next);
    for (const auto& wire : wires) {
        if (!wire) continue;
        // The callback outlives this loop, so it captures its own reference to the wire instead of
        // the loop variable.
        engine::Ref<WireScript> held = wire;
        // Wire delays count fifths of a second: a delay of 10 waits 2 seconds.
        CallLater(wire->delay / 5, [this, held] { PlayTrigger(held); });
    }
    if (auto sound = object()->Get<engine::AudioSource>()) {
        sound->Stop();
        sound->Play();
    }
    lastToggleTime = engine::Time::now();
}

void TriggerScript::PlayTrigger(const engine::Ref<WireScript>& wire) {
    if (!wire) return;
    // A wire to coordinates has no target object, so it must be handled before the `targetObj`
    // test. It acts only for a teleport trigger that has remembered a player.
    if (wire->targetType == static_cast<int>(TriggerTargetType::coords)) {
        // The cube gives no facing: the player keeps its own, which a handler of a position and a rotation cannot
        // tell from a rotation of zero unless it is sent.
        if (type == static_cast<int>(TriggerType::teleport) && lastGOInTrigger)
            lastGOInTrigger->Send("Teleport", engine::Vec3(wire->targetCube),
                                  engine::EulerAngles(lastGOInTrigger->rotation()));
        return;
    }
    if (!wire->targetObj) return;
    // The command follows the trigger's type, not its new state. An on_off trigger tells the
    // target to flip whatever state that target has, so the two can differ, for instance when two
    // triggers share one target.
    switch (static_cast<TriggerType>(type)) {
        case TriggerType::on_off: wire->targetObj->Send("Command_Toggle"); break;
        case TriggerType::on: wire->targetObj->Send("Command_On"); break;
        case TriggerType::off: wire->targetObj->Send("Command_Off"); break;
        default: break;
    }
}

void WireScript::Describe(engine::Type<WireScript>& type) {
    type.Base<engine::Component>()
        .Field("targetObj", &WireScript::targetObj)
        .Field("targetCube", &WireScript::targetCube)
        .Field("targetType", &WireScript::targetType)
        .Field("id", &WireScript::id)
        .Field("delay", &WireScript::delay)
        .Field("triggerId", &WireScript::triggerId)
        .Field("targetId", &WireScript::targetId)
        .Message("SetParameters", &WireScript::SetParameters);
}

void WireScript::SetParameters(int trigger1, int trigger2, int _delay, int _targetType, int xt, int yt, int zt,
                               int _id) {
    // The trigger's number comes as two bytes, low one first: 44 and 1 make 44 + 256 = 300. Each
    // call appends the wire without looking for an earlier entry, so a second call would make the
    // target act twice per firing.
    if (auto trigger = FindTrigger(*object(), trigger1 + 256 * trigger2)) trigger->wires.push_back(this);
    delay = static_cast<float>(_delay), targetType = _targetType, id = _id;
    // The same three bytes serve as one number or as a cube, depending on the target type: 5, 1, 0
    // is target 261 for a trigger or an area, and the cube (5, 1, 0) for coordinates.
    int target = xt + 256 * yt + 65536 * zt;
    if (targetType == static_cast<int>(TriggerTargetType::trigger)) {
        auto trigger = FindTrigger(*object(), target);
        // A target that is not found leaves this empty, and PlayTrigger then skips the wire.
        targetObj = trigger ? trigger->object() : nullptr;
    } else if (targetType == static_cast<int>(TriggerTargetType::AA)) {
        auto container = ContainerOf(*object());
        targetObj = container ? container->FindAAGO(target) : engine::Ref<engine::Object>();
    } else if (targetType == static_cast<int>(TriggerTargetType::coords)) {
        targetCube = {xt, yt, zt};
    }
}

void WireScript::Start() {
    // A negative `triggerId` means that the fields name no trigger, and the wire is left as it is.
    if (triggerId < 0) return;
    // The lookups are put off rather than done inside Start, when other objects of the scene may
    // not have started yet.
    CallLater(0, [this] {
        // SetParameters takes a whole number, so a delay of 2.5 would come back as 2; the exact
        // value is saved here and restored after the call.
        float fifths = delay;
        // Splits the ids into the bytes that SetParameters joins again: 300 becomes 44 and 1.
        // Trigger ids therefore keep 16 bits and target ids 24.
        SetParameters(triggerId & 255, triggerId >> 8 & 255, 0, targetType, targetId & 255, targetId >> 8 & 255,
                      targetId >> 16 & 255, id);
        delay = fifths;
    });
}

void TriggerAnimation::Describe(engine::Type<TriggerAnimation>& type) {
    type.Base<engine::Component>()
        .Field("animationON", &TriggerAnimation::animationON)
        .Field("animationOFF", &TriggerAnimation::animationOFF)
        .Field("onceEnter", &TriggerAnimation::onceEnter)
        .Field("onceExit", &TriggerAnimation::onceExit)
        .Message("SetState", &TriggerAnimation::SetState)
        .Message("OnTriggerEnter", &TriggerAnimation::OnTriggerEnter)
        .Message("OnTriggerExit", &TriggerAnimation::OnTriggerExit);
}

// The crossed flags are as the maps expect: onceExit limits the "on" clip and onceEnter the "off" clip.
void TriggerAnimation::SetState(int state) {
    if (state != 0) {
        if (animationON.empty() || (onceExit && playedEnter)) return;
        Play(animationON);
        // Recorded on every play, though it only matters once the matching flag is set. The early
        // return above leaves it untouched, so a skipped call does not use up the single play.
        playedEnter = true;
    } else {
        if (animationOFF.empty() || (onceEnter && playedExit)) return;
        Play(animationOFF);
        playedExit = true;
    }
}

void TriggerAnimation::Play(const std::string& clip) {
    // Looked up on first use and then kept; while none is found, each call looks again.
    if (!player) player = object()->Get<engine::ClipPlayer>();
    if (player) player->Play(clip);
}

void TriggerChangeMaterial::Describe(engine::Type<TriggerChangeMaterial>& type) {
    type.Base<engine::Component>()
        .Field("onMaterial", &TriggerChangeMaterial::onMaterial)
        .Field("offMaterial", &TriggerChangeMaterial::offMaterial)
        .Message("SetState", &TriggerChangeMaterial::SetState);
}

void TriggerChangeMaterial::SetState(int state) {
    // Any state other than 0 counts as on, as in TriggerAnimation.
    if (auto renderer = object()->Get<engine::Renderer>())
        renderer->SetSharedMaterial(state != 0 ? onMaterial : offMaterial);
}

void TriggerShake::Describe(engine::Type<TriggerShake>& type) {
    type.Base<engine::Component>()
        .Field("Amplitude", &TriggerShake::Amplitude)
        .Field("Duration", &TriggerShake::Duration)
        .Field("Frequency", &TriggerShake::Frequency)
        .Message("OnTriggerEnter", &TriggerShake::OnTriggerEnter);
}

void TriggerShake::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    // The tag is read from the collider's own object, not its root, and it need not belong to the
    // local player.
    if (_once || !other || other->object()->tag() != "Player") return;
    // Set before the local player is looked for, so an entry without one also uses up the single
    // shake.
    _once = true;
    // Without a local player there is no camera to shake.
    if (!LocalPlayerObject()) return;
    StartRoutine(_Shake());
}

engine::Routine TriggerShake::_Shake() {
    // Guards the division below. A Duration of 1 with a Frequency of 20 gives a period of 0.05 s
    // and 20 jolts.
    if (Frequency <= 0) co_return;
    float period = 1 / Frequency;
    int count = static_cast<int>(std::lround(Duration / period));
    for (int step = 0; step < count; ++step) {
        // Fetched again for each jolt because the routine sleeps in between, and a raw pointer
        // kept across the wait could outlive the player.
        PlayerScript* pawn = Velk::BCS ? Velk::BCS->ps.get() : nullptr;
        if (!pawn || !pawn->cameraComp) co_return;
        // Only the direction is random; each vector has the length Amplitude.
        pawn->cameraComp->object()->Send("SetPosition", engine::Rng().OnUnitSphere() * Amplitude);
        co_await engine::Seconds(period);
    }
}

}  // namespace velk
