#pragma once

#include <memory>

#include "engine/animation/clip_player.h"
#include "game/player/pawn.h"

/// A training dummy: it shows each hit's damage above itself, sways when kicked from the front, falls over when its
/// health is spent and stands up again ten seconds later. It has no network calls; each client keeps its own.
namespace velk {

struct DamageMessage;

class KillDummy : public Pawn {
public:
    static void Describe(engine::Type<KillDummy>& type);

    static constexpr float kHeadMul = 1.5f;
    static constexpr float kGetUpAfter = 10;  // seconds

    bool isOnGround() const override { return dead; }
    void Start() override;

    void ApplyDamage(std::shared_ptr<DamageMessage> dm);
    void Die(bool isHeadshot);
    void GetUp();
    /// Animation event at the end of the sway.
    void AE_Up();
    void DropBonus() {}

    /// The damage of a hit after the head rule: the whole part of 1.5 times it on the head.
    static int HitDamage(int damage, bool head);

    engine::Ref<engine::ClipPlayer> anim;
    bool _gibs = false;     // damage is ignored
    float fatalAngle = 60;  // half-angle, in degrees, of the kick reaction
    int maxHealth = 100;
    int health = 0;
    engine::Ref<engine::Object> head;
    engine::Ref<engine::Object> pointsText;  // the floating text of a hit
    bool kicked = false;

private:
    void ShowPoints(int damage);
    void ReactToKick(const DamageMessage& dm);
};

}  // namespace velk
