#pragma once

#include "engine/scene/component.h"

namespace velk {

class ItemPropsScript;

/// A hinged door that a player opens by pressing the activate key at it; a monster's hit moves it now and then. Its
/// state lives in its item's `ItemPropsScript::state`: 0 closed, 1 open one way, 2 the other; every change goes through
/// "ChangeItemState", which turns the leaves and plays the sound.
class DoorScript : public engine::Component {
public:
    static void Describe(engine::Type<DoorScript>& type);

    void Start() override { Init(); }
    void Activate(engine::Ref<engine::Component> player);
    void MonsterHit(engine::Vec3 monsterPos);
    void ChangeItemState(int newState);

    engine::Ref<engine::Object> door;
    int doorStrength = 10;  // a monster hit moves the door with a chance of 1 in doorStrength
    engine::Ref<engine::Object> soundOpen, soundClose;

protected:
    /// Turns the leaves to the state; false when some leaf is missing.
    virtual bool TurnLeaves(int state);

    void Init();
    void AskForNextState(engine::Vec3 from);

    engine::Ref<ItemPropsScript> IPS;
    bool initialized = false;
    float setupTime = 0;  // game time when it woke, with the map
};

/// A door of two leaves.
class DoorDoubleScript : public DoorScript {
public:
    static void Describe(engine::Type<DoorDoubleScript>& type);

    DoorDoubleScript() { doorStrength = 15; }

    engine::Ref<engine::Object> doorLeft, doorRight;

protected:
    bool TurnLeaves(int state) override;
};

}  // namespace velk
