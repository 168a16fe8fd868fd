/*
 * Keeps stored weapon setups in step with the skins that a player holds. One function lowers a
 * holding and then rewrites the setups that the remaining copies cannot cover; the other returns a
 * copy of a setup text with the unheld pieces blanked. Both split a setup at ";" and tell a piece
 * by the number that WeaponSkinNumber reads from its slot.
 */
#include "services/backend/weapon_setups.h"

#include <algorithm>
#include <vector>

#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"

namespace services {
namespace {

constexpr std::string_view kEmptySlot = "-1";

bool SlotHolds(std::string_view slot, int skin) {
    std::optional<int> number = WeaponSkinNumber(slot);
    return number && *number == skin;
}

}  // namespace

void TakeWeaponSkin(Database& database, std::int64_t account, int skin, std::int64_t count) {
    std::int64_t left = Holding(database, account, "wskin", skin) - count;
    SetHolding(database, account, "wskin", skin, left);
    struct Setup {
        std::int64_t weapon = 0;
        std::vector<std::string> slots;
        bool changed = false;
    };
    std::vector<Setup> setups;
    // Counted over all weapons before any slot is cleared, since the surplus is known only from
    // the total. With 1 copy left and 3 fitted slots, the first two in weapon order are cleared
    // and the third stays.
    std::int64_t fitted = 0;
    Statement query = database.Prepare("SELECT weapon, setup FROM weapon_setups WHERE account_id = ? ORDER BY weapon");
    query.Bind(1, account);
    while (query.Step()) {
        Setup setup{query.Int(0), engine::Split(query.Text(1), ';')};
        fitted += std::ranges::count_if(setup.slots, [&](const std::string& slot) { return SlotHolds(slot, skin); });
        setups.push_back(std::move(setup));
    }
    // Each fitted slot wears a copy of its own, as a charm on several guns does; the lowest-numbered weapons give
    // theirs up first, as the client clears them.
    for (Setup& setup : setups) {
        for (std::string& slot : setup.slots) {
            // More copies may be taken than were held; a negative rest counts as none, so every
            // fitted slot is cleared.
            if (fitted <= std::max<std::int64_t>(left, 0)) break;
            if (!SlotHolds(slot, skin)) continue;
            slot = kEmptySlot;
            setup.changed = true;
            --fitted;
        }
    }
    for (const Setup& setup : setups) {
        if (!setup.changed) continue;
        database.Prepare("UPDATE weapon_setups SET setup = ? WHERE account_id = ? AND weapon = ?")
            .Bind(1, engine::Join(setup.slots, ";"))
            .Bind(2, account)
            .Bind(3, setup.weapon)
            .Run();
    }
}

std::string HeldSetup(Database& database, std::int64_t account, std::string_view setup) {
    std::vector<std::string> slots = engine::Split(setup, ';');
    for (std::string& slot : slots) {
        if (slot == kEmptySlot) continue;
        std::optional<int> number = WeaponSkinNumber(slot);
        // Each slot is checked on its own: one held copy keeps the piece in every slot that names
        // it.
        if (!number || *number < 0 || Holding(database, account, "wskin", *number) < 1) slot = kEmptySlot;
    }
    return engine::Join(slots, ";");
}

}  // namespace services
