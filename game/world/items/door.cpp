/*
 * Turns a door's leaves in answer to a key press or a monster's hit. Both supply a position, from
 * which AskForNextState picks the next state; in a battle the request goes out through the battle
 * controller, elsewhere straight to ChangeItemState. That method stores the state in the item
 * props, turns the leaves through the virtual TurnLeaves and then plays the sound.
 */
#include "game/world/items/door.h"

#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/world/map_item.h"

namespace velk {

namespace {

// Seconds after the map was set up before door changes are heard.
constexpr float kSilentSetup = 5;

}  // namespace

void DoorScript::Describe(engine::Type<DoorScript>& type) {
    type.Base<engine::Component>()
        .Field("door", &DoorScript::door)
        .Field("doorStrength", &DoorScript::doorStrength)
        .Field("soundOpen", &DoorScript::soundOpen)
        .Field("soundClose", &DoorScript::soundClose)
        .Message("Activate", &DoorScript::Activate)
        .Message("ChangeItemState", &DoorScript::ChangeItemState);
}

void DoorDoubleScript::Describe(engine::Type<DoorDoubleScript>& type) {
    type.Base<DoorScript>()
        .Field("doorLeft", &DoorDoubleScript::doorLeft)
        .Field("doorRight", &DoorDoubleScript::doorRight);
}

void DoorScript::Init() {
    if (initialized) return;
    initialized = true;
    IPS = object()->Get<ItemPropsScript>();
    setupTime = engine::Time::now();
}

void DoorScript::Activate(engine::Ref<engine::Component> player) {
    if (player) AskForNextState(player->object()->position());
}

void DoorScript::MonsterHit(engine::Vec3 monsterPos) {
    Init();
    // With a strength below 1 a hit never moves the door, and the random range is never asked for
    // an empty span.
    if (doorStrength < 1 || engine::Rng().Range(0, doorStrength) != 1) return;
    AskForNextState(monsterPos);
}

void DoorScript::AskForNextState(engine::Vec3 from) {
    Init();
    if (!IPS) return;
    int next = 0;
    // A door open either way closes, so the side matters only when it is shut.
    if (IPS->state == 0) {
        // The inverse rotation brings the offset into the door's own axes, so the side comes out
        // right however the door is placed: local x of 1 gives state 1, while -1 or exactly 0
        // gives state 2.
        engine::Vec3 local = glm::inverse(object()->rotation()) * (from - object()->position());
        next = local.x > 0 ? 1 : 2;
    }
    // In a battle every member of the room sees the door move; outside one it moves here alone.
    if (Velk::BCS) return Velk::BCS->NO->ChangeItemState(IPS->id, next);
    ChangeItemState(next);
}

void DoorScript::ChangeItemState(int newState) {
    Init();
    if (IPS) IPS->state = newState;
    // The range test must come before TurnLeaves, which uses the state as an index into tables of
    // three angles.
    if (newState < 0 || newState > 2 || !TurnLeaves(newState)) return;
    const auto& sound = newState == 0 ? soundClose : soundOpen;
    if (!sound || engine::Time::now() - setupTime <= kSilentSetup) return;
    auto played = engine::Instantiate(sound, object()->position(), engine::Quat{});
    // A sound object goes once its clip has played.
    auto source = played->Get<engine::AudioSource>();
    engine::Destroy(played, source && source->clip ? source->clip->length() : 0);
}

bool DoorScript::TurnLeaves(int state) {
    if (!door) return false;
    static constexpr float kTurns[] = {0, -90, 90};
    door->SetLocalRotation(engine::Euler(0, kTurns[state], 0));
    return true;
}

bool DoorDoubleScript::TurnLeaves(int state) {
    if (!doorLeft || !doorRight) return false;
    static constexpr float kLeft[] = {0, -90, 90};
    // The closed right leaf rests at 180 degrees, so state 1 turns it by +90 while the left one
    // turns by -90, and state 2 reverses both.
    static constexpr float kRight[] = {180, 270, 90};
    doorLeft->SetLocalRotation(engine::Euler(0, kLeft[state], 0));
    doorRight->SetLocalRotation(engine::Euler(0, kRight[state], 0));
    return true;
}

}  // namespace velk
