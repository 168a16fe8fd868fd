/*
 * Keeps the experience of each weapon, turns it into levels along the shared curve, and applies
 * the backend's answers that raise experience or open things early. Both requests take the same
 * path: Send makes its local checks and hands over a callback holding copies of the arguments,
 * then Apply runs in that callback, changes the profile behind Velk::GPS and broadcasts a message.
 * Silver and cards are therefore taken in Apply, not in Send. Init has to size the store first:
 * until then count() is 0, so writes are dropped or refused and reads give 0.
 */
#include "game/progression/weapon_exp.h"

#include <cmath>
#include <string>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "services/wire/weapon_levels.h"

namespace velk {

void WeaponExp::Describe(engine::Type<WeaponExp>& type) {
    type.Field("weaponLevelCount", &WeaponExp::weaponLevelCount).Field("weaponLevelExp", &WeaponExp::weaponLevelExp);
}

void WeaponExp::Init(int weaponCount) { weaponExp.assign(static_cast<std::size_t>(std::max(weaponCount, 0)), 0); }

void WeaponExp::AddExp(int weaponId, int amount) {
    if (weaponId < 0 || weaponId >= count()) return;
    weaponExp[weaponId] += amount;
}

bool WeaponExp::SetWeaponExp(int weaponId, int exp) {
    if (weaponId < 0 || weaponId >= count()) {
        engine::LogError("weapon experience: there is no weapon {}", weaponId);
        return false;
    }
    weaponExp[weaponId] = exp;
    return true;
}

int WeaponExp::GetWeaponExp(int weaponId) const {
    return weaponId >= 0 && weaponId < count() ? weaponExp[weaponId] : 0;
}

int WeaponExp::GetExp(int level) const { return services::wire::WeaponLevelStart(level, weaponLevelExp); }

// Walks the levels until one holds the experience, start included and end excluded, so experience
// equal to GetExp(3) is already level 3. Negative experience counts as 0. Whatever no interval
// holds gets weaponLevelCount, the top index, which has no upper end.
int WeaponExp::GetLevel(int exp) const {
    exp = std::max(exp, 0);
    for (int level = 0; level < weaponLevelCount; ++level) {
        if (GetExp(level) <= exp && exp < GetExp(level + 1)) return level;
    }
    return std::max(weaponLevelCount, 0);
}

int WeaponExp::GetExpFromLevelUp(int level, int exp) const {
    int start = GetExp(level);
    return exp < start ? 0 : exp - start;
}

// Experience below the level's start yields the whole distance from 0 to the next level, otherwise
// the level's own span. GetExpFromLevelUp gives 0 in the first case, so the alpha is 0 there too.
int WeaponExp::GetExpToLevelUp(int level, int exp) const {
    if (exp < GetExp(level)) return GetExp(level + 1);
    return GetExp(level + 1) - GetExp(level);
}

float WeaponExp::GetExpToLevelUpAlpha(int level, int exp) const {
    int span = GetExpToLevelUp(level, exp);
    return span == 0 ? 0.f : static_cast<float>(GetExpFromLevelUp(level, exp)) / static_cast<float>(span);
}

float WeaponExp::GetFillCount(int weaponId) const {
    int exp = GetWeaponExp(weaponId);
    return GetExpToLevelUpAlpha(GetLevel(exp), exp);
}

}  // namespace velk

namespace velk::data {

// Only adds to the sets and overwrites experience for the weapons named, so entries absent from
// the object stay as they were. A null set makes its keys pass unread.
void ItemUnlock::Parse(const engine::Value& unl, WeaponExp& store, std::set<int>* opened, std::set<int>* missions) {
    if (!unl.isTable()) return;
    for (const auto& [key, value] : unl.AsTable()) {
        std::string name = key.ToString();
        // substr(2) throws on a name shorter than two characters, so such keys are left out before
        // it.
        if (name.size() < 2) continue;
        // The number ends at the first underscore: "Lw12_5" gives "12".
        std::string weapon = engine::Split(name.substr(2), '_').front();
        if (name.starts_with("Lw")) {
            store.SetWeaponExp(TryConvert::ToInt32(weapon, 0), TryConvert::ToInt32(value));
        } else if (name.starts_with("Uw") && opened && TryConvert::ToInt32(value) > 0) {
            opened->insert(TryConvert::ToInt32(weapon, 0));
        } else if (name.starts_with("Um") && missions && TryConvert::ToInt32(value) > 0) {
            missions->insert(TryConvert::ToInt32(weapon, 0));
        }
    }
}

bool WeaponRang::needParamsUpgrade(int weaponId) {
    if (!Velk::GPS || !Velk::IS || weaponId < 0 || weaponId >= static_cast<int>(Velk::IS->weaponParams.size()) ||
        !Velk::IS->weaponParams[weaponId]) {
        return false;
    }
    int level = Velk::IS->weaponParams[weaponId]->NeedLevel(Velk::GPS->AllGunsUnlocked());
    return Velk::GPS->playerLevel() < level && !Velk::GPS->weaponUnlock.contains(weaponId);
}

// An expiry of 1 or more counts as owned, without a comparison with the clock. An id outside the
// expiry list is not owned, and needParamsUpgrade still has to find it in the weapon table.
bool WeaponRang::needUnlock(int weaponId) {
    if (!Velk::GPS) return false;
    const auto& expiries = Velk::GPS->inventarWeaponsExpireTime;
    bool owned = weaponId >= 0 && weaponId < static_cast<int>(expiries.size()) && expiries[weaponId] >= 1;
    return !owned && needParamsUpgrade(weaponId);
}

bool LevelUnlock::Send(std::string itemCode, int needLevel, int price) {
    if (!Velk::GPS || !Velk::SS || Velk::GPS->playerMoney < price) return false;
    // The callback outlives this call, so it captures the price and the code by value.
    Velk::SS->Request(static_cast<int>(ServerRequestCode::Unlock),
                      {{"itemCode", itemCode}, {"needLevel", std::to_string(needLevel)}},
                      ServerCallback(Velk::SS.get(),
                                     [price, itemCode](const std::string& answer) { Apply(answer, price, itemCode); }),
                      false);
    return true;
}

// Returns before any change when the answer cannot be used, so a damaged one costs no silver. The
// broadcast comes last, when the listeners can already read the new unlocks and the reduced
// silver.
bool LevelUnlock::Apply(std::string_view answer, int price, std::string_view itemCode) {
    GameParamsScript* profile = Velk::GPS.get();
    if (answer == "0" || !profile) return false;
    std::optional<engine::Value> data = engine::ParseJson(answer);
    if (!data || !data->isTable()) {
        engine::LogError("level unlock: the answer is no unlock data");
        return false;
    }
    ItemUnlock::Parse(*data, profile->weaponExp, &profile->weaponUnlock, &profile->missionUnlock);
    if (itemCode.starts_with('m')) {
        if (std::optional<int> mission = engine::ParseInt(itemCode.substr(1))) profile->missionUnlock.insert(*mission);
    }
    profile->playerMoney -= price;
    Velk::SendMonoMessage("UnlockEvent");
    return true;
}

std::string WeaponExpCards::UsedCardsText(std::span<const ExpCardUse> cards) {
    std::string text;
    for (const ExpCardUse& card : cards) {
        if (card.count == 0) continue;
        // The separator goes in only once something is written, so a skipped first card leaves no
        // leading semicolon.
        if (!text.empty()) text += ';';
        text += FastInventarCnt{{InventarType::Items, card.itemId}, card.count}.ToString();
    }
    return text;
}

bool WeaponExpCards::Send(int weaponId, std::vector<ExpCardUse> cards) {
    int added = 0;
    // Two cards of 100 and one of 500 add 700. The sum only decides whether to send; the new
    // experience is the backend's answer.
    for (const ExpCardUse& card : cards) added += card.expAmount * card.count;
    if (added < 1 || !Velk::SS) return false;
    services::wire::RequestFields fields{{"fi", UsedCardsText(cards)}, {"wnum", std::to_string(weaponId)}};
    Velk::SS->Request(static_cast<int>(ServerRequestCode::WeaponExpCard), std::move(fields),
                      ServerCallback(Velk::SS.get(),
                                     [weaponId, cards](const std::string& answer) { Apply(weaponId, cards, answer); }),
                      false);
    return true;
}

void WeaponExpCards::Apply(int weaponId, std::span<const ExpCardUse> cards, std::string_view answer) {
    GameParamsScript* profile = Velk::GPS.get();
    if (answer == "0" || !profile) return;
    // An answer that is no experience, a damaged one or an error page, spends nothing and keeps the weapon's.
    std::optional<int> experience = engine::ParseInt(answer);
    if (!experience || *experience < 0) {
        engine::LogError("weapon experience: the answer is no experience: {}", answer.substr(0, 64));
        return;
    }
    // The answer is the weapon's new total, not an increment. A weapon outside the table ends the
    // call here, before a card is taken.
    if (!profile->weaponExp.SetWeaponExp(weaponId, *experience)) return;
    for (const ExpCardUse& card : cards) {
        if (card.itemId < 0 || card.itemId >= static_cast<int>(profile->inventarItems.size())) {
            engine::LogError("weapon experience: there is no card item {}", card.itemId);
            // One unknown item does not stop the others from being deducted.
            continue;
        }
        profile->inventarItems[card.itemId] -= card.count;
    }
    Velk::SendMonoMessage("WeaponsExpUpdate");
}

}  // namespace velk::data
