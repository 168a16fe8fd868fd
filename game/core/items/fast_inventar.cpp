/*
 * Turns item values into their short texts and back, and reads the count texts that travel beside
 * them. Reading picks a kind by the first letter and hands the rest to a strict or a tolerant
 * number reader; writing puts a kind letter before the number. Weapon-skin codes, end times and
 * numerals need services that reach this code through one shared pointer, which SetContext must
 * set before such texts are read. Without it those reads are logged and yield nothing or 0, while
 * plain items still work.
 */
#include "game/core/items/fast_inventar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/core/try_convert.h"

namespace velk {
namespace {

constexpr double kSecondsPerDay = 86400;

// Null until SetContext is called, and borrowed: nothing here deletes it.
ItemTextContext* installed = nullptr;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<FastInventar> Strict(InventarType type, std::string_view text, std::string_view number) {
    std::optional<int> parsed = engine::ParseInt(number);
    if (!parsed) {
        engine::LogError("The item \"{}\" has no number", text);
        return std::nullopt;
    }
    return FastInventar(type, *parsed);
}

// A text that is no number becomes 0 instead of a failure, so a bare "i" reads as item 0.
FastInventar Lenient(InventarType type, std::string_view number) {
    return {type, engine::ParseInt(number).value_or(0)};
}

std::optional<FastInventar> SkinFromCode(std::string_view text) {
    if (!installed) {
        engine::LogError("The weapon skin \"{}\" cannot be read without the skin registry", text);
        return std::nullopt;
    }
    std::optional<int> id = installed->InternSkinCode(text.substr(1));
    if (!id) {
        engine::LogError("The weapon skin \"{}\" has an unknown code", text);
        return std::nullopt;
    }
    return FastInventar(InventarType::WeaponSkin, *id);
}

// Clamping comes before the cast because casting a double outside int's range is undefined. The
// fraction is cut first, so 12.9 gives 12, and NaN gives 0.
int SaturatedInt(double number) {
    double whole = std::trunc(number);
    if (std::isnan(whole)) return 0;
    return static_cast<int>(
        std::clamp<double>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::string_view ToShortString(InventarType type) {
    switch (type) {
        case InventarType::Character: return "C";
        case InventarType::Avatar: return "a";
        case InventarType::Items: return "i";
        case InventarType::Weapons: return "w";
        case InventarType::WeaponSkin: return "q";
        case InventarType::Spec: return "s";
        case InventarType::Skin: return "k";
        case InventarType::Dress: return "c";
        case InventarType::Money: return "$";
        case InventarType::Coin: return "*";
        case InventarType::Experience: return "e";
        default: return "?";
    }
}

std::string_view ToShortString(BoxInventarType type) {
    switch (type) {
        case BoxInventarType::Money: return "$";
        case BoxInventarType::Items: return "i";
        case BoxInventarType::Weapons: return "w";
        case BoxInventarType::Skin: return "k";
        case BoxInventarType::Dress: return "c";
        case BoxInventarType::Key: return "y";
        case BoxInventarType::WeaponUpgradeSkin: return "q";
        case BoxInventarType::WeaponUpgradeTTX: return "u";
        case BoxInventarType::WeaponUpgradeBreloque: return "b";
        default: return "?";
    }
}

void FastInventar::SetContext(ItemTextContext* context) { installed = context; }

ItemTextContext* FastInventar::context() { return installed; }

std::string FastInventar::ToString() const { return fmt::format("{}{}", ToShortString(type), num); }

std::optional<FastInventar> FastInventar::Parse(std::string_view text) {
    if (text.empty()) return NONE;
    std::string_view rest = text.substr(1);
    switch (text.front()) {
        case 'w': return Strict(InventarType::Weapons, text, rest);
        case 'k': return Strict(InventarType::Skin, text, rest);
        case 'c': return Strict(InventarType::Dress, text, rest);
        case 's': return Strict(InventarType::Spec, text, rest);
        case 'a': return Strict(InventarType::Avatar, text, rest);
        case 'q':
            if (rest.empty()) return Strict(InventarType::WeaponSkin, text, rest);
            // The first character after the letter decides: "q15" is skin id 15, while a non-digit
            // there sends the text to the registry as a code.
            if (IsDigit(rest.front())) return Strict(InventarType::WeaponSkin, text, rest);
            return SkinFromCode(text);
        case 'i': return Lenient(InventarType::Items, rest);
        case '$': return FastInventar(InventarType::Money, 0);
        case '*': return FastInventar(InventarType::Coin, 0);
        case 'e': return FastInventar(InventarType::Experience, 0);
        // No letter is dropped here: the whole text is taken as the number, so "12" reads as item
        // 12.
        default: return Lenient(InventarType::Items, text);
    }
}

std::vector<FastInventarCnt> FastInventar::ParseMultiple(std::string_view text, bool hasCount) {
    std::vector<std::string> fields = engine::Split(text, ';');
    std::vector<FastInventarCnt> items;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::optional<FastInventar> item = Parse(fields[i]);
        bool counted = hasCount && i + 1 < fields.size();
        int count = counted && item ? GetFICountFromString(*item, fields[i + 1]) : 0;
        // The count field is stepped over even when its item was malformed; otherwise it would be
        // read as the next item. "w5;1;k3;2" gives w5 with 1 and k3 with 2, and a last item
        // without a count field gets 0.
        if (counted) ++i;
        if (item) items.push_back({*item, count});
    }
    return items;
}

int FastInventar::GetFICountFromString(FastInventar item, std::string_view count) {
    if (item.type != InventarType::Spec) return data::TryConvert::ToInt32(count, 0);
    if (count.empty()) return 0;
    if (count.front() == '+') return SaturatedInt(GetSpecItemEndTime(item.num, count));
    if (!installed) {
        engine::LogError("The end time \"{}\" of special item {} cannot be read without the numerals", count, item.num);
        return 0;
    }
    std::optional<std::int64_t> end = installed->ReadNumeral(count);
    if (!end) {
        engine::LogError("The end time \"{}\" of special item {} is no numeral", count, item.num);
        return 0;
    }
    // Ends beyond int stop at its limit: 3000000000 becomes 2147483647.
    return SaturatedInt(static_cast<double>(*end));
}

double FastInventar::GetSpecItemEndTime(int specItemId, std::string_view days) {
    if (!installed) {
        engine::LogError("Special item {} cannot be extended without the profile", specItemId);
        return 0;
    }
    // A running item is prolonged from its end, a lapsed one from now: with end 1000000, now
    // 1500000 and 2 days the result is 1672800.
    double start = std::max(installed->SpecItemEnd(specItemId), installed->ServerTime());
    return start + data::TryConvert::ToInt32(days, 0) * kSecondsPerDay;
}

std::string FastInventar::Serialize(std::span<const FastInventar> items) {
    std::string text;
    for (const FastInventar& item : items) {
        if (!text.empty()) text += ';';
        std::optional<std::string> code;
        // Only a weapon skin for which the context returns a code is written as one; other items,
        // and skins while no context is set, are written with their number.
        if (item.type == InventarType::WeaponSkin && installed) code = installed->StattrackCode(item.num);
        text += code ? "q" + *code : item.ToString();
    }
    return text;
}

std::string FastInventarCnt::ToString() const { return fmt::format("{};{}", fi.ToString(), cnt); }

std::vector<FastInventarCnt> FastInventarCnt::FromBonus(std::span<const std::pair<FastInventar, int>> bonus) {
    std::vector<FastInventarCnt> items;
    for (const auto& [item, count] : bonus) items.push_back({item, count});
    return items;
}

}  // namespace velk
