#pragma once

#include <memory>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/signal.h"
#include "game/player/pawn.h"

/// A pop-up shooting target: it goes down when hit enough, gives its points to every client's own player and comes up
/// again after a while. The tutorial's variant reports its fall to the tutorial and waits to be raised.
namespace velk {

struct DamageMessage;

class Target : public Pawn {
public:
    static void Describe(engine::Type<Target>& type);

    /// A hit more than this far above the origin counts twice.
    static constexpr float kHeadHeight = 0.8f;

    void Start() override;

    virtual void ApplyDamage(std::shared_ptr<DamageMessage> dm);
    /// Down on every client, the sender's included.
    virtual void _Die();
    /// Up again with its starting health.
    void Respawn();

    float health = 100;
    float respawnTime = 3;  // seconds until it comes up again
    int point = 1;          // points for the local player per knock-down
    std::shared_ptr<engine::AudioClip> GoDown, GoUp;

protected:
    void PlayAnimation(std::string_view clip);
    void SetStanding(bool standing);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    /// Health goes down; true when it is spent.
    bool TakeDamage(const DamageMessage& dm);
    /// Sends "_Die" to all, or runs it here without a view.
    void SendDie();

    engine::Ref<engine::ClipPlayer> _animation;
    engine::Ref<engine::AudioSource> _audiosource;
    float _startHealh = 0;
};

/// The tutorial's target: a fall runs its delegates, counts toward the kill streak and stays down until the tutorial
/// raises it; raised again, it ignores damage until a second after its last fall.
class TutorialPawn : public Target {
public:
    static void Describe(engine::Type<TutorialPawn>& type);

    /// The tutorial pawn whose fall is being reported, while its delegates run.
    static engine::Ref<TutorialPawn> current;

    bool isOnGround() const override { return true; }
    void Start() override;
    void ApplyDamage(std::shared_ptr<DamageMessage> dm) override;
    void _Die() override;

    engine::Signal<> onTrigger;

private:
    float _nextCanDie = 0;  // engine time
};

}  // namespace velk
