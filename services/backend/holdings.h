#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A player's balances and holdings as the requests read and change them, inside the caller's transaction. A holding
/// is a kind ("item", "weapon", "skin", "avatar", "wskin", "spec", "clothes", "wexp", "wunlock", "mission" for a
/// mission's best score, "munlock" for one opened for silver) and a number with an amount: a count, or for weapons
/// and special items a Unix second.
namespace services {

class Database;

/// Weapon skins of kind "wskin" are numbered by their catalogue id, with this flag for the stattrack copy. A skin code
/// of the client packs the same two in its low eleven bits, and a serial above them.
inline constexpr int kStattrackFlag = 1 << 10;
inline constexpr int kWeaponSkinNumberBits = (kStattrackFlag << 1) - 1;

/// The holding number of a weapon skin as a client names it: -1 for none, a catalogue id in decimal, or a skin code
/// (a server-code numeral) whose serial is dropped. Nothing for any other text, a negative number below -1 among them.
std::optional<int> WeaponSkinNumber(std::string_view text);

/// The reverse, as answers name a held skin: a catalogue id in decimal, a stattrack copy by its three-digit numeral.
std::string WeaponSkinCode(int number);

struct Balances {
    std::int64_t silver = 0;
    std::int64_t gold = 0;
};

Balances ReadBalances(Database& database, std::int64_t account);
void WriteBalances(Database& database, std::int64_t account, const Balances& balances);

/// The player's level, one above the stored level index; 1 for an unknown player.
std::int64_t PlayerLevel(Database& database, std::int64_t account);

/// The weapons that every player may carry without holding them.
bool IsStarterWeapon(int weapon);

/// 0 when not held.
std::int64_t Holding(Database& database, std::int64_t account, std::string_view kind, int number);
void SetHolding(Database& database, std::int64_t account, std::string_view kind, int number, std::int64_t amount);
/// The amounts of one kind, one per number up to the highest held.
std::vector<std::int64_t> Holdings(Database& database, std::int64_t account, std::string_view kind);
/// The same joined by ";".
std::string HoldingText(Database& database, std::int64_t account, std::string_view kind);
/// The special items as the client reads them: a field of more than six characters is a decimal Unix time, a shorter
/// one a server-code numeral, so small counts travel as numerals.
std::string SpecialItemText(Database& database, std::int64_t account);

/// Adds a thing of the item texts ("*0" gold, "$0" silver, "i3", "k4", "c1", "w7" without end, "q" and a weapon-skin
/// code) with its count; an unknown code is logged and gives nothing.
void GiveThing(Database& database, std::int64_t player, std::string_view code, std::int64_t count);

}  // namespace services
