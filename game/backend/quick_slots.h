#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "game/core/items/fast_inventar.h"

/// The quick slots that the player carries into battle: three loadout sets of eleven slots, one of them selected, and
/// a copy of the slots as last written to or read from the backend, which tells whether a save is due. The backend
/// keeps the sets as a text of server-code numerals; the selected set travels to the other players of a room as bytes.
namespace velk {

class QuickSlotSets {
public:
    static constexpr int kSets = 3;
    static constexpr int kSlots = 11;
    static constexpr int kStoredSlots = 7;    // slots 7..10 are never stored
    static constexpr int kCharacterSlot = 6;  // its number is the chosen character
    using Set = std::array<FastInventar, kSlots>;

    int selected() const { return selected_; }
    /// Out of range is logged and changes nothing.
    bool Select(int set);
    /// The live slots of the selected set.
    Set& live() { return sets[selected_]; }
    const Set& live() const { return sets[selected_]; }
    Set& set(int index) { return sets.at(index); }
    /// Slots 0..9 of the selected set, a copy: the battle inventory is built from it.
    std::vector<FastInventar> Clone() const;

    /// True when any slot of any set differs from the saved copy.
    bool Changed() const;
    /// The "$" form of the live slots, 44 characters; what it writes becomes the saved copy.
    std::string Store();
    /// Reads the "$" form (7 slots a set) or the older "%" form (6 slots a set) into the live slots and the saved
    /// copy. Slot codes are 12 bits: the number in bits 0..7, the kind in bits 8..11, 15 for the empty kind. A text
    /// that is too short or holds a set index out of range is logged and changes nothing.
    bool Load(std::string_view text);
    /// The oldest form: Base64 pairs of kind and number bytes into the selected live set, the saved copy untouched, so
    /// the next save writes the sets anew. Items and weapons that the player does not own become empty slots.
    bool LoadLegacy(std::string_view text, const std::function<bool(int item)>& ownsItem,
                    const std::function<bool(int weapon)>& ownsWeapon);

private:
    std::array<Set, kSets> sets{};
    std::array<Set, kSets> saved{};
    int selected_ = 0;
};

/// One slot as the byte form carries it, with the weapon's setup when it is a weapon.
struct FastInventarExt {
    FastInventar fi;
    std::optional<std::array<int, 7>> ext;

    bool operator==(const FastInventarExt&) const = default;
};

inline constexpr int kQuickSlotsInBytes = 6;
inline constexpr int kWeaponSetupValues = 7;  // skin, then modifications; -1 for none

/// Slots 0..5: a kind byte, a number byte (255 for a negative number) and, for a weapon, its 7 setup values, each
/// 255 when negative. The setup of a weapon comes from `setupOf`.
engine::Bytes FastInventarToBytes(std::span<const FastInventar> slots,
                                  const std::function<std::array<int, 7>(int weapon)>& setupOf);
/// Six entries. The kind byte reads unsigned (an empty slot is kind 255), a number or setup byte of 255 as -1. Bytes
/// that run out, as from another player's damaged property, leave the remaining slots empty.
std::vector<FastInventarExt> FastInventarFromBytes(engine::ByteView bytes);

}  // namespace velk
