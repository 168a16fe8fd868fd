#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/type.h"
#include "game/core/items/item_descriptors.h"

/// One row of the weapon table: what a weapon is and how it shoots, read by the held weapon, menus, shops, the HUD,
/// bots and the damage rules. Each row is a content file under `weapons/`; its `id` is its place in the table.
namespace velk {

/// Chooses the quick slot, the pawn's animation set and the armour and drop rules.
enum class WeaponGroup { Melee = 0, Pistol = 1, Shotgun = 2, Assault = 3, Machinegun = 4, Tactical = 5, Special = 6 };
/// An ammunition pickup refills every carried weapon of its group.
enum class BulletGroup { None = -1, Ammo = 0, Shells = 1, Rockets = 2, Rifle = 3, Sniper = 4, Secret = 5 };
/// NonAuto allows one shot per press of fire.
enum class WeaponFlags { None = 0, NonAuto = 1 };

/// A skin or modification that a weapon offers, with its price and the weapon level it needs (0: none).
struct WSkinDesc {
    static void Describe(engine::Type<WSkinDesc>& type);

    std::shared_ptr<WSkinDescObj> obj;
    int price = 0;
    int needKeyCount = 0;
    int needLvl = 0;
};

struct WeaponParamsObj {
    static void Describe(engine::Type<WeaponParamsObj>& type);
    virtual ~WeaponParamsObj() = default;

    /// 0 when the profile has every weapon unlocked.
    int NeedLevel(bool allGunsUnlocked) const { return allGunsUnlocked ? 0 : needLevel; }
    /// The fire interval of a level, for the weapon statistics; 0, logged, for a level the row lacks.
    virtual float DeltaShotArrayMod(int index) const;
    /// The upgrade needing the highest weapon level, the first of equals; all zero when none needs a level.
    WSkinDesc LastMod() const;
    /// Likewise among those that need at most one level above `weaponLvl`, the player's level with this weapon.
    WSkinDesc LastUnlockedMod(int weaponLvl) const;
    bool HasMods() const;
    /// Every held weapon works with the first entry of each level table: sets the indexes to 0 and takes the
    /// first spread, fire interval and reserve. Run once per row when the table is prepared.
    void TakeFirstLevels();

    int id = 0;
    std::string title;  // the asset name, which analytics and the look-up of its models use
    std::string desc;
    std::string icon;                // sprite name of its inventory and menu picture
    std::string hudicon;             // sprite name for the kill feed, weapon and pickup buttons
    engine::Ref<engine::Object> go;  // the held-weapon template

    // Ammunition.
    int UsingBullets = 1;  // rounds per shot; 0 or less hides the ammunition display
    BulletGroup bulletGroup = BulletGroup::None;
    std::vector<int> clipSize;  // magazine per level
    int currentClipSizeIndex = 0;
    int puckupAmount = 50;  // when a pickup names no amount
    int maxAmount = 100;    // reserve cap on pickups
    std::vector<int> initialAmountArray;
    int initialAmountIndex = 0;
    int initialAmount = 50;  // reserve of a freshly prepared weapon
    int BulletsType = 0;     // the HUD's ammunition icon

    // Reloading.
    bool PhasedReload = false;      // shell by shell
    float TimeToAccrueBullet = 0;   // seconds into a shell animation; 0 or less: its full length
    std::vector<float> reloadTime;  // seconds at 100 % speed: full, then short

    // Firing.
    std::vector<float> DeltaShotArray;  // seconds between shots, per level
    int currentDeltaShotIndex = 0;
    float DeltaShot = 0;        // seconds between shots
    std::vector<float> Damage;  // per shot, per level
    int currentDamageIndex = 0;
    std::vector<float> AccuracyArray;  // spread per level
    int currentAccuracyIndex = 0;
    float Distance = 0;            // reach of a shot, units
    float fatalDistance = 0;       // units beyond which bullet damage falls off
    float Accuracy = 0;            // base spread; smaller is more precise
    bool showAccuracy = false;     // the crosshair shows the spread
    float AccuracyOffset = 0.5f;   // growth of the pawn's spread offset per shot; it never shrinks, so rows give 0
    engine::Vec3 recoil{2, 2, 2};  // camera kick per shot
    WeaponFlags weaponFlags = WeaponFlags::None;

    // Handling.
    WeaponGroup weaponGroup = WeaponGroup::Special;
    bool sniper = false;
    bool exitAimAfterShot = false;
    float Weight = 0;  // added to the walk speed; negative slows
    bool autoFire = true;
    bool accurateShooting = false;
    float delayAutoShootableMul = 0;  // 0: the automatic fire's own delay
    float autoFireDistMul = 1;        // capped at Distance
    float fov = 15;                   // degrees the view narrows while aiming

    // Shop.
    bool hidden = false;   // not offered in shops and weapon menus
    int needLevel = 0;     // player level that unlocks it; read through NeedLevel
    int order = 0;         // menus, shops and the gun-game ladder
    int price = 0;         // silver, when the server's price list gives none
    int needKeyCount = 0;  // above 0 the price is this many keys
    CaseType caseType = CaseType::None;
    std::vector<WSkinDesc> upgrades;
    /// Made from `upgrades` when the skin registry first copies one of the weapon's skins, with each copy appended.
    std::vector<WSkinDesc> internalUpgrades;
    RareType rareType = RareType::Standart;
};

/// A weapon that fires in bursts.
struct BurstWeaponParamsObj : WeaponParamsObj {
    static void Describe(engine::Type<BurstWeaponParamsObj>& type);

    float DeltaShotArrayMod(int index) const override;

    int numBurstShots = 3;
    float deltaBurstShot = 0.2f;  // seconds between the shots of a burst
};

}  // namespace velk
