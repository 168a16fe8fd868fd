#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "game/core/items/fast_inventar.h"

/// The answer of an opened case, box or gift: what it grants, as "code;count" pairs under "arr", the new gold balance
/// under "money3" and an item under "box" whose count grows by one. The case screen and the box dialogs read it here
/// and apply it to the holdings the same way.
namespace velk::data {

struct CaseGift {
    FastInventar fi;    // the number of a skin tied to one weapon carries (weapon + 1) << 16 above the skin's
    int cnt = 0;        // a count, or seconds for "+" and days
    int weapon = -1;    // the weapon a skin is tied to, -1 for none
    bool term = false;  // the count was "+" and days
};

struct CaseAnswer {
    std::vector<CaseGift> gifts;
    std::optional<float> gold;
    std::optional<FastInventar> box;
};

/// The skin number of a gift, without the weapon it may be tied to.
inline constexpr int kGiftNumberMask = 0xFFFF;
inline constexpr int kGiftWeaponShift = 16;
inline constexpr int kDaySeconds = 86400;

/// Nothing for an answer that is no object; an odd last text of "arr" and an entry that is no item text are left out.
std::optional<CaseAnswer> ParseCaseAnswer(const engine::Value& answer);

/// Adds the gifts to the player's holdings and reports each unlock under `source`, silver and gold among them (gold
/// only when the answer names no balance, which holds it already); sets gold when the answer names it, and counts
/// the "box" item. Entries whose numbers lie outside their catalogue are skipped.
void ApplyCaseAnswer(const CaseAnswer& answer, std::string_view source);

}  // namespace velk::data
