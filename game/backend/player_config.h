#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/type.h"

/// The tuning numbers of the player character: movement and jumping, collider and camera, accuracy and aim assist,
/// health and regeneration, perks, throwing, network smoothing and shopping. Content sets the one instance that the
/// profile holds; at run time only the login's aim values change it. Distances in units, times in seconds.
namespace velk {

struct PlayerConfig {
    struct ShakeCfg {
        float Amplitude = 7;
        float Duration = 0.1f;  // seconds

        static void Describe(engine::Type<ShakeCfg>& type);
    };

    static void Describe(engine::Type<PlayerConfig>& type);
    /// The profile's instance; none without a profile.
    static PlayerConfig* playerConfig();

    float saveFallVelocity = 10;
    float autoaimAngle = 10;
    float autoaimForce = 2;
    float accuracyOffsetTime = 0.1f;
    float accuracyOnMove = 0.1f;
    float accuracyOnJump = 0.1f;
    float jumpDelay = 1.5f;
    engine::Vec3 thirdPersonOffset{0.5, 0, -1.5};
    float folowSpeed = 10;
    float deadFolowDist = 3;
    float deadFolowSpeed = 5;
    float sniperNoAimAccuracy = 20;
    int maxHealth = 100;
    int maxArmor = 100;
    float height = 1.8f;
    float colliderRadius = 0.23f;
    engine::Vec3 colliderCenter{0, 0.84, 0};
    float crouchHeight = 1.26f;
    float autoFireDist = 30;
    float autoFireDistAim = 90;
    float fullShotDelay = 1;
    float thirdPersonYMul = 0.8f;
    float headHeight = 1.43f;
    float teleportDist = 2;
    float strafeSpeed = 4;
    int damagePing = 200;
    int fatalNoJumpPing = 200;
    float newMeleeShortcutDist = 2;
    float damegeDelay = 3;
    float maxWallPlaceDist = 1;
    float regenerationDelta = 3;
    float explosionDamage = 100;
    float addClipPerk = 50;
    float hitDamagePerk_Damage = 30;
    float hitDamagePerk_Accuracy = 30;
    float smallBuffPerk_Damage = 5;
    float smallBuffPerk_Accuracy = 5;
    float smallBuffPerk_DeltaShot = 5;
    float addMoneyPerk = 0.5f;
    float respawnTime = 5;
    float rayCastDist = 0.5f;
    float delaySniperShooting = 1;
    float aimCrosshair = 20;
    float maxPredictTime = 1;
    float lerpTime = 0.05f;
    float GROUND_FRICTION = 95;
    float AIR_FRICTION = 25;
    float airAccelerate = 25;
    float delayItemShootable = 5;
    float jumpSpeed = 6;
    float runSpeed = 5.9f;
    float sprintSpeed = 8;
    float autoFireAngleCOD = 9;
    float autoAimAngleCOD = 4;
    float delayAutoShootable = 0.05f;
    float autoaimAngleZoomMul = 0.7f;
    float autoaimAngleSniperMul = 0.5f;
    float updatePlayerTimeoutForDamageTaken = 0.5f;
    float minJumpNormalY = 0.5f;
    float farPhyDistance = 64;
    engine::Vec3 throwOffset{0, 0, 0};
    float throwDelay = 0;
    float ThrowAngle = 0.5f;
    float bunnyHopJumpDelay = 0.5f;
    float customStepDistance = 10;
    float regenDelay = 5;
    float regenfrequency = 1;
    float regenHp = 5;
    float rPosposDelta = 15;
    float rPosrotDelta = 15;
    float rPosTimeDelta = 5;
    float maxInAirTime = 1;
    float freezeTime = 10;
    float validShopingDistance = 5;
    float shoppingTime = 10;
    float battleCamSpeed = 5;
    float validFallVelocity = 4;
    float minJoystickInch = 2;
    float spreadSize = 700;
    float additionalSpread = 2;
    float SpreadDecreaseSpeed = 20;
    ShakeCfg damageShake;
    std::vector<int> killStreak;  // kills that make a streak
};

}  // namespace velk
