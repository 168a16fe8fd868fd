/*
 * Turns the backend's answer about an opened case into a list of gifts and books them into the
 * local profile. ParseCaseAnswer only reads and ApplyCaseAnswer only writes, so the parsed gifts
 * can be shown in between. ApplyGift handles one gift by its type and reports an unlock through
 * the catalogue when the player did not hold the thing before. The booking adds to counts, so each
 * answer must be applied once.
 */
#include "game/economy/case_answer.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"

namespace velk::data {
namespace {

constexpr std::int64_t kWithoutEnd = 10'000'000;  // seconds: a weapon granted without a term

// Guards the table lookups by a gift's number: a number that the local tables do not know is
// skipped.
template <class Vector>
bool Fits(const Vector& vector, int index) {
    return index >= 0 && index < std::ssize(vector);
}

/// A count, or "+" and days as seconds; 0 when unreadable.
int CountOf(std::string_view text) {
    // "+3" becomes 3 * kDaySeconds, while "3" stays a plain count of 3.
    if (text.starts_with('+')) return TryConvert::ToInt32(text.substr(1), 0) * kDaySeconds;
    return TryConvert::ToInt32(text, 0);
}

void ApplySkin(const CaseGift& gift, std::string_view source) {
    InventoryScript* catalogue = Velk::IS.get();
    WeaponSkins* registry = catalogue ? catalogue->allWeaponSkins() : nullptr;
    // Removes the weapon that ParseCaseAnswer packed above the skin's number; with it, the
    // registry lookup would miss.
    int skin = gift.fi.num & kGiftNumberMask;
    if (!registry || !registry->Contains(skin)) return;
    catalogue->SendUnlockSkin(*registry->all()[static_cast<std::size_t>(skin)], gift.weapon, source);
    // A skin given for one weapon is marked as held for that weapon only, and the general count
    // stays as it is.
    if (gift.weapon >= 0) {
        registry->SetOwnedFor(skin, gift.weapon, 1);
        return;
    }
    int owned = registry->Owned(skin) + 1;
    registry->SetOwned(skin, owned);
    // As the login names it: a skin of a weapon is held for that weapon as often as at all.
    if (int weapon = registry->weaponId(skin); weapon >= 0) registry->SetOwnedFor(skin, weapon, owned);
}

void ApplyGift(const CaseGift& gift, std::string_view source, bool goldNamed) {
    GameParamsScript* profile = Velk::GPS.get();
    InventoryScript* catalogue = Velk::IS.get();
    if (!profile || !catalogue) return;
    int k = gift.fi.num;
    switch (gift.fi.type) {
        case InventarType::Items:
            if (Fits(profile->inventarItems, k)) profile->inventarItems[static_cast<std::size_t>(k)] += gift.cnt;
            break;
        case InventarType::Weapons: {
            if (!Fits(catalogue->weaponParams, k) || !Fits(profile->inventarWeaponsExpireTime, k)) break;
            std::int64_t& expiry = profile->inventarWeaponsExpireTime[static_cast<std::size_t>(k)];
            // Has to come before the new expiry is stored: 0 or below is what tells a weapon not
            // held until now, and only that one is reported as unlocked.
            if (expiry <= 0) catalogue->SendUnlockSkin(*catalogue->weaponParams[static_cast<std::size_t>(k)], source);
            auto now = static_cast<std::int64_t>(engine::Time::unscaledNow());
            // The new end counts from now. A gift with "+" lasts its cnt in seconds; for one
            // without, cnt is a number of pieces and the fixed long term is used instead.
            expiry = now + (gift.term ? gift.cnt : kWithoutEnd);
            break;
        }
        case InventarType::WeaponSkin: ApplySkin(gift, source); break;
        case InventarType::Spec:
            if (Fits(profile->inventarSpecItems, k)) {
                int& end = profile->inventarSpecItems[static_cast<std::size_t>(k)];
                end = DataUtils::TimeAdd(end, kDaySeconds);
            }
            break;
        case InventarType::Skin: {
            if (!Fits(profile->playerHasSkins, k)) break;
            int& held = profile->playerHasSkins[static_cast<std::size_t>(k)];
            int before = held;
            held += gift.cnt;
            if (Fits(catalogue->skins, k)) {
                const SkinDescObj& skin = *catalogue->skins[static_cast<std::size_t>(k)];
                // Reports the unlock only when this gift crosses the needed number of parts. With
                // needCount 10, going from 8 to 11 reports it, and going on from 11 to 14 does
                // not.
                if (before < skin.needCount && held >= skin.needCount) catalogue->SendUnlockSkin(skin, source);
            }
            break;
        }
        case InventarType::Dress:
            if (!Fits(catalogue->dressItems, k) || !Fits(profile->playerHasClothes, k)) break;
            if (profile->playerHasClothes[static_cast<std::size_t>(k)] <= 0) {
                catalogue->SendUnlockSkin(*catalogue->dressItems[static_cast<std::size_t>(k)], source);
            }
            // Clothes are held or not held: a duplicate leaves the value at 1 and reports nothing.
            profile->playerHasClothes[static_cast<std::size_t>(k)] = 1;
            break;
        case InventarType::Money: profile->playerMoney += gift.cnt; break;
        // An answer that names the gold balance has counted its gold gifts in it already.
        case InventarType::Coin:
            if (!goldNamed) profile->playerMoney3 += static_cast<float>(gift.cnt);
            break;
        default: break;
    }
}

}  // namespace

// Gives nothing only when the answer is not a table. Unreadable gifts are skipped one by one, and
// the rest are kept.
std::optional<CaseAnswer> ParseCaseAnswer(const engine::Value& answer) {
    if (!answer.isTable()) return std::nullopt;
    CaseAnswer parsed;
    std::vector<std::string> texts = engine::Split(answer["arr"].ToString(), ';');
    // The texts come in pairs of code and count. The bound drops a last code without a count: of
    // "a;1;b" only the first pair is read.
    for (std::size_t at = 0; at + 1 < texts.size(); at += 2) {
        std::string code = texts[at];
        int weapon = -1;
        // A code may name a weapon after a colon. The weapon is read before resize cuts it off, as
        // FastInventar::Parse should get the bare code.
        if (std::size_t colon = code.find(':'); colon != std::string::npos) {
            weapon = TryConvert::ToInt32(std::string_view(code).substr(colon + 1), -1);
            code.resize(colon);
        }
        std::optional<FastInventar> fi = code.empty() ? std::nullopt : FastInventar::Parse(code);
        if (!fi || fi->type == InventarType::None) continue;
        // Stored plus 1, so that weapon 0 can be told from no weapon: weapon 2 goes in as 3, and
        // CardPrize::SetFi subtracts the 1 again.
        if (weapon >= 0 && fi->type == InventarType::WeaponSkin) fi->num |= (weapon + 1) << kGiftWeaponShift;
        parsed.gifts.push_back({.fi = *fi,
                                .cnt = CountOf(texts[at + 1]),
                                .weapon = fi->type == InventarType::WeaponSkin ? weapon : -1,
                                .term = texts[at + 1].starts_with('+')});
    }
    if (answer.Has("money3")) parsed.gold = static_cast<float>(answer["money3"].AsDouble());
    if (answer["box"].isText()) parsed.box = FastInventar::Parse(answer["box"].AsText());
    return parsed;
}

void ApplyCaseAnswer(const CaseAnswer& answer, std::string_view source) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    // The named balance is final and the gold gifts are then skipped: with money3 at 120, a gift
    // of 20 still ends at 120. Without money3, 100 held becomes 120.
    if (answer.gold) profile->playerMoney3 = *answer.gold;
    for (const CaseGift& gift : answer.gifts) ApplyGift(gift, source, answer.gold.has_value());
    // A box named in the answer adds one item of its number, on top of the gifts.
    if (answer.box && answer.box->type == InventarType::Items && Fits(profile->inventarItems, answer.box->num)) {
        profile->inventarItems[static_cast<std::size_t>(answer.box->num)] += 1;
    }
}

}  // namespace velk::data
