#pragma once

#include <map>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class RigidBody;
class TextRenderer;
}  // namespace engine

/// The kill counter on a weapon model: a small display of how many kills the player has made with that weapon. A
/// weapon that wears a stattrack skin counts on the skin, whose count the backend keeps: the counts are shared by
/// every display of one skin (or, for the counter modification alone, of one weapon id), so the last one saved wins.
namespace velk {

class WeaponScript;

class StatTrack : public engine::Component {
public:
    static void Describe(engine::Type<StatTrack>& type);

    /// Kill counts per weapon id, of the counter modification worn without a stattrack skin.
    static std::map<int, int>& Counts();
    /// Kill counts per stattrack skin id, as the backend counted them and this run's kills added.
    static std::map<int, int>& SkinCounts();
    /// The kills made with each stattrack skin since the backend was last told of them (request 703).
    static std::map<int, int>& UnreportedKills();

    void Bind(WeaponScript* weapon);
    void Kill();
    void Save();
    void PrepareMenu(int id);
    /// "ERROR" unbound, "OVER" past the cells, else the count zero-padded.
    std::string DisplayText() const;

    void Start() override;
    void Update() override;
    void Enable() override;
    void Disable() override;
    void Destroy() override;

    engine::Ref<engine::TextRenderer> infoText;
    engine::Color colorText = engine::kWhite;
    int CountCell = 8;
    float TimeToKillText = 1;  // seconds, taken whole
    int CountKills = 0;
    bool animate = false;
    int weaponId = -1;
    int skinId = -1;  // the stattrack skin that counts, or -1

private:
    void Initialize();
    void ChangeText();
    bool IsDemo() const;
    engine::Routine ShowKill();

    float tanim = 0;
};

/// A charm that hangs from a weapon: it swings against the weapon's motion, and keeps its pose while the weapon is
/// put away and drawn again.
class BreloqueFix : public engine::Component {
public:
    static void Describe(engine::Type<BreloqueFix>& type);

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void PhysicsStep() override;
    void BreloqueVelocityMul(float m) { mul = m; }

    float mul = 0.3f;

private:
    engine::Quat initialLocalRotation, localRotationOnDisable;
    engine::Vec3 initialLocalPosition, localPositionOnDisable;
    engine::Ref<engine::RigidBody> rigidbody;
    engine::Vec3 prevPos;
};

}  // namespace velk
