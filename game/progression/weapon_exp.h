#pragma once

#include <set>
#include <span>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/type.h"
#include "game/core/items/fast_inventar.h"
#include "services/wire/weapon_levels.h"

/// Each weapon's experience and the curve that turns it into a level, which gates the weapon's modifications. The
/// backend holds the truth: the login's "unlock" object fills it, battles add to it, experience cards replace one
/// weapon's. Level indexes are 0-based and shown plus one.
namespace velk {

class WeaponExp {
public:
    static void Describe(engine::Type<WeaponExp>& type);

    /// Zeros, one per row of the weapon table.
    void Init(int weaponCount);
    /// A weapon outside the table is ignored; the amount may be negative.
    void AddExp(int weaponId, int amount);
    /// Logged and refused outside the table.
    bool SetWeaponExp(int weaponId, int exp);
    int GetWeaponExp(int weaponId) const;
    int GetWeaponLevel(int weaponId) const { return GetLevel(GetWeaponExp(weaponId)); }
    /// Where a level begins.
    int GetExp(int level) const;
    int GetLevel(int exp) const;
    int GetExpFromLevelUp(int level, int exp) const;
    int GetExpToLevelUp(int level, int exp) const;
    /// Not clamped: past the top level it keeps growing beyond 1.
    float GetExpToLevelUpAlpha(int level, int exp) const;
    float GetFillCount(int weaponId) const;
    int count() const { return static_cast<int>(weaponExp.size()); }

    int weaponLevelCount = services::wire::kWeaponLevelCount;  // the highest level index
    int weaponLevelExp = services::wire::kWeaponLevelExp;      // experience per level of the linear term

private:
    std::vector<int> weaponExp;
};

}  // namespace velk

namespace velk::data {

namespace ItemUnlock {
/// The keys "Lw" weapon ["_" ...] of an object set each weapon's experience, the keys "Uw" weapon with a value
/// above 0 name a weapon opened ahead of the player's level and "Um" mission one opened ahead of its turn; other
/// keys are passed over.
void Parse(const engine::Value& unl, WeaponExp& store, std::set<int>* opened = nullptr,
           std::set<int>* missions = nullptr);
}  // namespace ItemUnlock

/// Whether the player's level allows a weapon.
namespace WeaponRang {
/// The level shown is below the weapon's required level, and the weapon was not opened early.
bool needParamsUpgrade(int weaponId);
/// Not owned and still above the player's level.
bool needUnlock(int weaponId);
inline bool upgradeLocked(int) { return false; }
}  // namespace WeaponRang

/// Request 36: an item, or a mission ("m" and its id), opened ahead of the player's level for silver.
namespace LevelUnlock {
/// `needLevel` goes as the backend reads it: the item's level, or a mission's price. Nothing is sent when the
/// silver does not cover the price; false then.
bool Send(std::string itemCode, int needLevel, int price);
/// "0" refuses; any other answer is unlock data, after which the price is paid and "UnlockEvent" broadcast. The
/// mission of a code "m" and its id is then open, whatever the data names.
bool Apply(std::string_view answer, int price, std::string_view itemCode = {});
}  // namespace LevelUnlock

/// The card kinds and how many of each to spend on one weapon (request 911).
struct ExpCardUse {
    int itemId = 0;
    int count = 0;
    int expAmount = 0;  // experience one card adds
};

namespace WeaponExpCards {
/// "i3;2;i7;1": the cards with a count, in catalogue order.
std::string UsedCardsText(std::span<const ExpCardUse> cards);
/// Sends request 911 unless the cards add no experience; false when nothing was sent.
bool Send(int weaponId, std::vector<ExpCardUse> cards);
/// "0" refuses and changes nothing; any other answer becomes the weapon's experience and the cards are spent.
void Apply(int weaponId, std::span<const ExpCardUse> cards, std::string_view answer);
}  // namespace WeaponExpCards

}  // namespace velk::data
