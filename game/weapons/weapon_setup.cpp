/*
 * Turns a weapon id and its seven setup entries into one line of text and back. Entries 1 to 6 are
 * shifted up by one and written as ServerScript numerals, while the skin in entry 0 is a decimal
 * id or a registry code. Decoding takes the fields in the order encoding writes them, so a change
 * to one side needs the same change to the other.
 */
#include "game/weapons/weapon_setup.h"

#include <charconv>
#include <vector>

#include "engine/base/log.h"
#include "game/backend/server_script.h"
#include "game/core/items/fast_inventar.h"

namespace velk {
namespace {

// Falls back to the decimal id when there is no context or the context has no code for the skin,
// so such a skin 12 is written as "12".
std::string SkinText(int skinId) {
    if (skinId < 0) return "-1";
    if (ItemTextContext* context = FastInventar::context()) {
        if (std::optional<std::string> code = context->StattrackCode(skinId)) return *code;
    }
    return std::to_string(skinId);
}

/// A field that begins with "-" or a digit is a decimal id; any other is a skin code for the registry.
std::optional<int> ReadSkin(std::string_view field) {
    if (field.empty()) return std::nullopt;
    if (field[0] == '-' || (field[0] >= '0' && field[0] <= '9')) {
        int id = 0;
        auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
        // The number must fill the whole field: "12a" and a lone "-" fail, "-1" passes as no skin.
        if (error != std::errc() || end != field.data() + field.size() || id < -1) return std::nullopt;
        return id;
    }
    ItemTextContext* context = FastInventar::context();
    return context ? context->InternSkinCode(field) : std::nullopt;
}

// The views point into the caller's text and live no longer than it does. Empty fields keep their
// place: "a;;b;" gives "a", "" and "b".
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        std::size_t end = text.find(';');
        if (end == std::string_view::npos) break;  // an unterminated tail is no field
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return fields;
}

}  // namespace

std::string EncodeWeaponSetup(int weaponId, const WeaponSetup* setup) {
    if (!setup || weaponId < 0) return "-";
    std::string text = ServerScript::GetServerCode(weaponId, 0) + ";" + SkinText((*setup)[0]) + ";";
    for (std::size_t i = 1; i < setup->size(); ++i) {
        int entry = (*setup)[i];
        if (entry < -1) {
            engine::LogError("weapon {}: setup entry {} is {}, written as nothing", weaponId, i, entry);
            entry = -1;
        }
        // Nothing (-1) becomes numeral 0 and skin 4 becomes numeral 5, so no negative number is
        // encoded here.
        text += ServerScript::GetServerCode(entry + 1, 0) + ";";
    }
    return text;
}

std::optional<WeaponSetupText> DecodeWeaponSetup(std::string_view text, int sender) {
    if (text == "-") return WeaponSetupText{-1, {}};
    std::vector<std::string_view> fields = Fields(text);
    // Fields beyond the eighth are accepted and ignored.
    if (fields.size() < 8) {
        engine::LogPeerError(sender, "weapon setup \"{}\": {} fields, not 8", text, fields.size());
        return std::nullopt;
    }
    WeaponSetupText read;
    std::optional<int> weaponId = ServerScript::DecodeServerCode(fields[0]);
    std::optional<int> skin = ReadSkin(fields[1]);
    if (!weaponId || !skin) {
        engine::LogPeerError(sender, "weapon setup \"{}\": no {}", text, weaponId ? "known skin" : "weapon numeral");
        return std::nullopt;
    }
    read.weaponId = *weaponId;
    read.setup[0] = *skin;
    for (std::size_t i = 1; i < read.setup.size(); ++i) {
        std::string_view field = fields[i + 1];
        // An empty field counts as 0 and ends up as -1, just like a written 0. Refusing negatives
        // before the shift keeps stored entries from going below -1.
        std::optional<int> number = field.empty() ? 0 : ServerScript::DecodeServerCode(field);
        if (!number || *number < 0) {
            engine::LogPeerError(sender, "weapon setup \"{}\": field {} is no numeral", text, i + 1);
            return std::nullopt;
        }
        read.setup[i] = *number - 1;
    }
    return read;
}

}  // namespace velk
