#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "game/world/cube_world.h"
#include "game/world/map_item.h"

namespace engine {
class ClipPlayer;
class Collider;
class Material;
}  // namespace engine

namespace velk {

class WireScript;

enum class TriggerType { on_off = 0, on = 1, off = 2, teleport = 3, exit = 4, onByTime = 5, period = 6 };
enum class TriggerTargetType { noTarget = 0, AA = 1, trigger = 2, item = 3, coords = 4 };

/// A map item that the local player sets off by walking into it or by pressing the activate key at it, and that
/// commands fire too. Firing works out the new state from the type, keeps it, tells the trigger's object and its
/// descendants ("SetState"), plays its sound, and after each wire's delay sends that wire's command to its target.
/// It fires at most once in `toggleDeltaTime`.
class TriggerScript : public GameMapItem {
public:
    static void Describe(engine::Type<TriggerScript>& type);

    /// The 9-byte record: cube, type, state, delay value, activation and key bits, id.
    void LoadMap(VelkStream& record) override;
    void SetParameters(int x, int y, int z, int type, int state, int delayTime, int condActivate, int condKey, int id);

    void Start() override { Init(); }
    void Activate(engine::Ref<engine::Component> player);
    void OnTriggerStay(engine::Ref<engine::Collider> other);
    /// Each fires the trigger without a player.
    void Command_On() { TriggerToggleLocal({}); }
    void Command_Off() { TriggerToggleLocal({}); }
    void Command_Toggle() { TriggerToggleLocal({}); }

    /// Fires; `player` may be none.
    void TriggerToggleLocal(const engine::Ref<engine::Object>& player);

    int x = 0, y = 0, z = 0;
    int type = 0;  // a TriggerType
    int state = 0;
    int delayTime = 0;     // handed to the scene's "SystemGO" object by an on_off trigger
    int condActivate = 0;  // bits: near 1, press 2, damage 4
    int condKey = 0;       // bits: red 1, green 2, blue 4, gold 8
    int id = -1;
    std::vector<engine::Ref<WireScript>> wires;   // in the order they were attached
    float toggleDeltaTime = 0.5f;                 // seconds
    engine::Ref<engine::Object> lastGOInTrigger;  // the receiver of teleports

private:
    void Init();
    void PlayTrigger(const engine::Ref<WireScript>& wire);
    bool LocalPlayerHasKeys() const;

    bool initialized = false;
    bool cond1_near = false, cond1_press = false, cond1_damage = false;
    bool cond2_red = false, cond2_green = false, cond2_blue = false, cond2_gold = false;
    float lastToggleTime = 0;
};

/// Carries a trigger's commands to one target: an action area, another trigger or any object that answers
/// "Command_On", "Command_Off" and "Command_Toggle", or the cube a teleport trigger sends the player to.
class WireScript : public engine::Component {
public:
    static void Describe(engine::Type<WireScript>& type);

    /// Attaches itself to the trigger with id trigger1 + 256 trigger2 and looks up its target with id
    /// xt + 256 yt + 65536 zt.
    void SetParameters(int trigger1, int trigger2, int delay, int targetType, int xt, int yt, int zt, int id);
    /// A wire of a scene attaches itself once the scene's objects have started, so that the map's items exist.
    void Start() override;

    /// Set by a scene, whose wires the map file cannot hold: the trigger's id, and the target's (a coords target's
    /// cube packed as x + 256 y + 65536 z). A wire of the map leaves triggerId at -1.
    int triggerId = -1;
    int targetId = 0;
    engine::Ref<engine::Object> targetObj;
    map::Int3 targetCube{0};
    int targetType = 0;  // a TriggerTargetType
    int id = 0;
    float delay = 0;  // fifths of a second
};

/// Plays a clip of the object's clip player when a trigger above it turns on or off, or when anything enters or
/// leaves its own volume. `onceExit` plays the "on" clip only the first time; `onceEnter` the "off" clip.
class TriggerAnimation : public engine::Component {
public:
    static void Describe(engine::Type<TriggerAnimation>& type);

    void SetState(int state);
    void OnTriggerEnter(engine::Ref<engine::Collider>) { SetState(1); }
    void OnTriggerExit(engine::Ref<engine::Collider>) { SetState(0); }

    std::string animationON, animationOFF;
    bool onceEnter = false, onceExit = false;

private:
    void Play(const std::string& clip);

    bool playedEnter = false, playedExit = false;
    engine::Ref<engine::ClipPlayer> player;
};

/// Gives the object's renderer one material while a trigger above it is on and another while it is off.
class TriggerChangeMaterial : public engine::Component {
public:
    static void Describe(engine::Type<TriggerChangeMaterial>& type);

    void SetState(int state);

    std::shared_ptr<engine::Material> onMaterial, offMaterial;
};

/// Shakes the local player's camera once per life of its object, when a "Player" collider first enters its volume.
class TriggerShake : public engine::Component {
public:
    static void Describe(engine::Type<TriggerShake>& type);

    void OnTriggerEnter(engine::Ref<engine::Collider> other);

    float Amplitude = 0.1f;
    float Duration = 5;    // seconds
    float Frequency = 15;  // per second

private:
    engine::Routine _Shake();

    bool _once = false;
};

}  // namespace velk
