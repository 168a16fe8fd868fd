#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// A weapon's skin and modifications, and the text in which a held weapon with them travels between peers:
/// eight fields, each followed by ";" (weapon id, skin, then setup entries 1 to 6), or "-" for no weapon.
namespace velk {

/// Weapon-skin ids by upgrade group: skin, sight, muzzle, light, ammo, charm, kill counter; -1 is nothing.
using WeaponSetup = std::array<int, 7>;

inline constexpr WeaponSetup kEmptySetup{-1, -1, -1, -1, -1, -1, -1};

struct WeaponSetupText {
    int weaponId = -1;  // -1 for "-"
    WeaponSetup setup{};
};

/// "-" without a setup or for a negative weapon id. Stattrack and custom skins are written by their codes, which needs
/// the item text context; an entry below -1, which no setup holds, is logged and written as nothing.
std::string EncodeWeaponSetup(int weaponId, const WeaponSetup* setup);

/// "-" reads as weapon -1 with seven zeros, not seven -1 values. A text with fewer than eight fields, a field that is
/// no numeral or a skin code that the registry does not know gives nothing, and is logged under `sender`, the actor
/// who sent the text, once per kind in a while. The weapon id is not checked against the table here: the caller
/// looks it up.
std::optional<WeaponSetupText> DecodeWeaponSetup(std::string_view text, int sender);

}  // namespace velk
