/*
 * Converts the quick slots between memory and three outside forms: the backend's text, an older
 * Base64 text, and the bytes sent to other players. Store and Load both bring the saved copy in
 * line with the slots they handle, and Changed compares against that copy. The text forms pack a
 * slot into a single number, while the byte form spends a byte on each value and adds a setup
 * after each weapon.
 */
#include "game/backend/quick_slots.h"

#include <algorithm>

#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "services/wire/server_code.h"

namespace velk {
namespace {

// The empty kind -1 masked to four bits gives 15, so no real kind may use 15.
constexpr int kEmptyKindCode = 0xF;
constexpr int kCodeWidth = 2;
constexpr std::uint8_t kNoneByte = 255;
constexpr int kWeaponKind = static_cast<int>(InventarType::Weapons);

// Kind 3 with number 5 gives 0x305, which is 773; SlotOfCode splits 773 back into 3 and 5.
int SlotCode(FastInventar slot) { return slot.num | ((static_cast<int>(slot.type) & 0xF) << 8); }

FastInventar SlotOfCode(int code) {
    if (code < 0) return FastInventar::NONE;  // a chunk that is no numeral
    int kind = (code >> 8) & 0xF;
    return {kind == kEmptyKindCode ? -1 : kind, code & 0xFF};
}

// Only 0..254 and the negative "none" survive the trip through a byte: 255 itself would read back
// as -1, and 256 would wrap to 0.
std::uint8_t ByteOf(int value) { return value < 0 ? kNoneByte : static_cast<std::uint8_t>(value & 0xFF); }
int ValueOfByte(std::uint8_t byte) { return byte == kNoneByte ? -1 : byte; }

}  // namespace

bool QuickSlotSets::Select(int set) {
    if (set < 0 || set >= kSets) {
        engine::LogError("quick slots: there is no set {}", set);
        return false;
    }
    // A reference taken from live() before this call still points at the set selected earlier.
    selected_ = set;
    return true;
}

std::vector<FastInventar> QuickSlotSets::Clone() const { return {live().begin(), live().begin() + 10}; }

// Compares slots only, so selecting another set does not by itself make this true.
bool QuickSlotSets::Changed() const { return sets != saved; }

std::string QuickSlotSets::Store() {
    std::string text = "$" + services::wire::ServerCode(selected_, 1);
    for (int set = 0; set < kSets; ++set) {
        for (int slot = 0; slot < kStoredSlots; ++slot) {
            text += services::wire::ServerCode(SlotCode(sets[set][slot]), kCodeWidth);
            // The copy is taken while the text is built, before the caller has sent it anywhere.
            saved[set][slot] = sets[set][slot];
        }
    }
    return text;
}

bool QuickSlotSets::Load(std::string_view text) {
    // The "%" form needs 2 + 3 * 6 * 2 = 38 characters and leaves slot 6 of each set as it was, in
    // the live and the saved sets alike.
    int perSet = !text.empty() && text.front() == '%' ? 6 : kStoredSlots;
    std::size_t length = 2 + std::size_t{kSets} * perSet * kCodeWidth;
    if (text.size() < length) {
        engine::LogError("quick slots: {} characters are too few for the stored sets", text.size());
        return false;
    }
    std::optional<int> index = services::wire::DecodeServerCode(text.substr(1, 1));
    if (!index || *index >= kSets) {
        engine::LogError("quick slots: the stored set index is out of range");
        return false;
    }
    // Both checks come before the first assignment, so a rejected text leaves the object
    // untouched. Characters past the expected length are ignored.
    std::vector<int> codes = services::wire::DecodeServerCodes(text.substr(2, length - 2), kCodeWidth);
    selected_ = *index;
    for (int set = 0; set < kSets; ++set) {
        for (int slot = 0; slot < perSet; ++slot) {
            FastInventar value = SlotOfCode(codes[set * perSet + slot]);
            sets[set][slot] = value;
            saved[set][slot] = value;
        }
    }
    return true;
}

bool QuickSlotSets::LoadLegacy(std::string_view text, const std::function<bool(int item)>& ownsItem,
                               const std::function<bool(int weapon)>& ownsWeapon) {
    std::optional<engine::Bytes> bytes = engine::FromBase64(text);
    if (!bytes) {
        engine::LogError("quick slots: the old form is no Base64");
        return false;
    }
    // An odd last byte is dropped, pairs past the eleventh are ignored, and slots without a pair
    // keep their contents.
    std::size_t pairs = std::min<std::size_t>(bytes->size() / 2, kSlots);
    for (std::size_t i = 0; i < pairs; ++i) {
        int kind = (*bytes)[2 * i];
        int number = (*bytes)[2 * i + 1];
        FastInventar& slot = live()[i];
        if (kind == static_cast<int>(InventarType::Items)) {
            slot = ownsItem(number) ? FastInventar(kind, number) : FastInventar::NONE;
        } else if (kind == kWeaponKind) {
            slot = ownsWeapon(number) ? FastInventar(kind, number) : FastInventar::NONE;
        } else {
            slot = FastInventar(kind == kNoneByte ? -1 : kind, number);
        }
    }
    return true;
}

engine::Bytes FastInventarToBytes(std::span<const FastInventar> slots,
                                  const std::function<std::array<int, 7>(int weapon)>& setupOf) {
    engine::Bytes bytes;
    for (std::size_t i = 0; i < slots.size() && i < kQuickSlotsInBytes; ++i) {
        int kind = static_cast<int>(slots[i].type);
        bytes.push_back(static_cast<std::uint8_t>(kind & 0xFF));
        bytes.push_back(ByteOf(slots[i].num));
        // A weapon takes nine bytes and other kinds two, so a reader has to walk the slots from
        // the start.
        if (kind != kWeaponKind) continue;
        for (int value : setupOf(slots[i].num)) bytes.push_back(ByteOf(value));
    }
    return bytes;
}

std::vector<FastInventarExt> FastInventarFromBytes(engine::ByteView bytes) {
    std::vector<FastInventarExt> slots(kQuickSlotsInBytes);
    std::size_t at = 0;
    for (FastInventarExt& slot : slots) {
        // The index never passes the size, so this unsigned subtraction cannot wrap around.
        if (bytes.size() - at < 2) break;
        int kind = bytes[at];
        int number = ValueOfByte(bytes[at + 1]);
        at += 2;
        if (kind == kWeaponKind) {
            // Leaving before the slot is assigned keeps a weapon with a cut-off setup empty
            // instead of half filled.
            if (bytes.size() - at < kWeaponSetupValues) break;
            std::array<int, 7> setup{};
            for (int& value : setup) value = ValueOfByte(bytes[at++]);
            slot.ext = setup;
        }
        slot.fi = FastInventar(kind, number);
    }
    return slots;
}

}  // namespace velk
