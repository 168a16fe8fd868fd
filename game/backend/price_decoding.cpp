/*
 * Turns the price section of a login reply into the price tables of a player profile. All refusals
 * happen before the first write; then the fixed economy members and the weapons are applied, and
 * the remaining kinds only when the catalogue in Velk::IS is there. An entry is looked up by a key
 * built from its kind and number, and its text is split at semicolons into fields that are read by
 * position. A number past the end of a fixed table ends the loop over that kind, while the other
 * kinds still go ahead.
 */
#include "game/backend/price_decoding.h"

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/backend/rating_config.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"

namespace velk {
namespace {

namespace convert = data::TryConvert;

// Only the presence of these members is tested, not their content, and one missing member refuses
// the whole list before anything is written.
constexpr std::string_view kFixedMembers[] = {
    "nextBP",           "daysBP",        "unboxPrice",    "newlevel",      "ratingConfig",
    "ratingConfigPrew", "exchangeSpec0", "exchangeSpec1", "exchangeSpec2", "exchangeSpec3",
    "exchangeSpec4",    "exchangeSpec5", "dailyBonuses",  "vip",           "vipbonus",
};
constexpr std::size_t kSkinBonusCodes = 6;  // skins know only the first codes

std::vector<std::string> Fields(const engine::Value& value) { return engine::Split(value.ToString(), ';'); }
// A short entry is no error: a position past its end reads as 0, so callers may ask for a field
// without checking the count first.
int IntField(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? convert::ToInt32(fields[i], 0) : 0;
}
float FloatField(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? convert::ToFloat(fields[i], 0) : 0;
}

// Fields of the form "a:b"; a missing second part reads as 0, so "3:10;5" gives {3, 10} and {5,
// 0}.
std::vector<std::array<int, 2>> Pairs(const engine::Value& value) {
    std::vector<std::array<int, 2>> pairs;
    for (const std::string& field : Fields(value)) {
        std::vector<std::string> parts = engine::Split(field, ':');
        pairs.push_back({IntField(parts, 0), IntField(parts, 1)});
    }
    return pairs;
}

/// False, logged, for a catalogue number past the end of the table that it indexes.
bool Fits(std::size_t number, std::size_t size, std::string_view table) {
    // A table of 10 takes the numbers 0 to 9. Callers leave their loop on a false, so an overlong
    // list is logged once for its kind and not once for each row.
    if (number < size) return true;
    engine::LogError("price list: {} {} lies past the end of a table of {}", table, number, size);
    return false;
}

/// The top limits replace those of a copy of the content's rank table, which stays as it was. Without a table the
/// ranks are all the first.
void ApplyRankLimits(const engine::Value& price, GameParamsScript& profile) {
    if (!profile.ratingRewardsConf) return;
    auto ranks = std::make_shared<RatingConfigObj>(*profile.ratingRewardsConf);
    // An empty text keeps the limits that the copy brought along.
    if (!price["ratingConfig"].ToString().empty()) ranks->ParseRatingConfig(price["ratingConfig"].ToString());
    if (!price["ratingConfigPrew"].ToString().empty())
        ranks->ParseHallOfFameConfig(price["ratingConfigPrew"].ToString());
    profile.ratingRewardsConf = std::move(ranks);
}

// Reads the members without testing for them, so it must run after the presence check in
// DecodePriceList. The daily bonuses are replaced whole; the unbox and VIP tables keep their old
// values past the entries sent.
void ApplyFixed(const engine::Value& price, GameParamsScript& profile) {
    profile.nextBP = price["nextBP"].ToString();
    profile.daysBP = convert::ToInt32(price["daysBP"]);
    std::vector<std::string> unbox = Fields(price["unboxPrice"]);
    // The bound is tested last, so it logs only when a field is really left without a place.
    for (std::size_t i = 0; i < unbox.size() && Fits(i, profile.unboxPrice.size(), "unbox price"); ++i) {
        profile.unboxPrice[i] = FloatField(unbox, i);
    }
    profile.newLevelBonus = convert::ToFloat(price["newlevel"]);
    ApplyRankLimits(price, profile);
    for (std::size_t k = 0; k < profile.exchangeSpec.size(); ++k) {
        std::vector<std::string> fields = Fields(price["exchangeSpec" + std::to_string(k)]);
        // The fourth number is derived, being field 1 plus field 2 read as a whole number:
        // "10;5;3" gives 10, 5, 3 and 8.
        profile.exchangeSpec[k] = {FloatField(fields, 0), FloatField(fields, 1), FloatField(fields, 2),
                                   FloatField(fields, 1) + static_cast<float>(IntField(fields, 2))};
    }
    profile.bonusesPrice = Pairs(price["dailyBonuses"]);
    std::vector<std::array<int, 2>> vip = Pairs(price["vip"]);
    for (std::size_t i = 0; i < vip.size() && Fits(i, profile.vipPrice.size(), "VIP price"); ++i) {
        profile.vipPrice[i] = vip[i];
    }
    profile.vipBonus = convert::ToInt32(price["vipbonus"]);
}

/// Plain field 1, else gold field 2. The case and experience-card rules of field 3 wait for their descriptors.
void ApplyItems(const engine::Value& price, GameParamsScript& profile, const InventoryScript& catalogue) {
    for (std::size_t n = 0; n < catalogue.itemDesc.size(); ++n) {
        const engine::Value& entry = price["item" + std::to_string(n)];
        const ItemDescObj* desc = catalogue.itemDesc[n].get();
        // Without an entry or a descriptor price the table keeps its value. This comes before the
        // bound check, so such numbers past the end are not logged.
        if (entry.isNull() && !(desc && (desc->price >= 1 || desc->goldPrice > 0))) continue;
        if (!Fits(n, profile.inventarItemPrice1.size(), "item")) break;
        PriceValue& value = profile.inventarItemPrice1[n];
        if (entry.isNull()) {
            value = {desc->price >= 1 ? desc->price : desc->goldPrice, false};
            continue;
        }
        std::vector<std::string> fields = Fields(entry);
        value = {IntField(fields, 1), false};
        // Field 2 counts only when field 1 reads as 0: "7;50;20" gives 50 with the flag off,
        // "7;0;20" gives 20 with it on.
        if (value.amount == 0) value = {IntField(fields, 2), true};
    }
}

/// At least seven fields: plain field 1 when field 2 is "0", else gold field 2.
void ApplyWeapons(const engine::Value& price, GameParamsScript& profile) {
    // The table itself sets the range here, not the catalogue, which is why weapons need no bound
    // check and can be priced without Velk::IS.
    for (std::size_t n = 0; n < profile.weaponsPrice1.size(); ++n) {
        const engine::Value& entry = price["weapon" + std::to_string(n)];
        if (entry.isNull()) continue;
        std::vector<std::string> fields = Fields(entry);
        // A shorter entry is passed over, and the weapon keeps the price that the table already
        // holds.
        if (fields.size() < 7) continue;
        profile.weaponsPrice1[n] =
            fields[2] == "0" ? PriceValue{IntField(fields, 1), false} : PriceValue{IntField(fields, 2), true};
    }
}

// In a listed entry field 0 is not read and field f is the price of tariff f - 1. An unlisted item
// takes its prices from the descriptor.
void ApplySpecItems(const engine::Value& price, GameParamsScript& profile, const InventoryScript& catalogue) {
    for (std::size_t n = 0; n < catalogue.specItemDesc.size(); ++n) {
        const engine::Value& entry = price["specitem" + std::to_string(n)];
        const ItemDescObj* desc = catalogue.specItemDesc[n].get();
        if (entry.isNull() && !desc) continue;
        if (!Fits(n, profile.specItemsPrice1.size(), "special item")) break;
        auto& tariffs = profile.specItemsPrice1[n];
        if (entry.isNull()) {
            tariffs[3] = {desc->goldPrice, false};
            // The cast picks out the descriptors that carry a second price; the size test guards
            // place 4.
            if (const auto* pass = dynamic_cast<const SpecialItemBPPrice*>(desc); pass && tariffs.size() > 4) {
                tariffs[4] = {pass->bpPrice, true};
            }
            continue;
        }
        std::vector<std::string> fields = Fields(entry);
        // With five tariffs, field 5 fills the last place and a field 6 ends the loop with a log
        // line.
        for (std::size_t f = 1; f < fields.size() && Fits(f - 1, tariffs.size(), "tariff"); ++f) {
            // A field that is no price leaves its tariff as it was and does not stop the ones
            // after it.
            if (std::optional<PriceValue> value = PriceValue::Parse(fields[f])) {
                tariffs[f - 1] = *value;
            } else {
                engine::LogError("price list: tariff {} of special item {} is no price", f - 1, n);
            }
        }
    }
}

/// Bonus fields "code=number" from field 4 on, matched against the first `codes` bonus kinds.
void ApplyBonuses(const std::vector<std::string>& fields, std::size_t codes, std::array<float, 16>& row) {
    // `codes` must exceed neither the code table nor the 16 places of the row, since both are
    // indexed by it unchecked.
    for (std::size_t f = 4; f < fields.size(); ++f) {
        std::vector<std::string> parts = engine::Split(fields[f], '=');
        for (std::size_t j = 0; j < codes; ++j) {
            // An unknown code matches nothing and is dropped without a log line. A known one
            // without a number sets 0, and the last of two equal codes wins.
            if (parts[0] == GameParamsScript::BonusTypeCode[j]) row[j] = FloatField(parts, 1);
        }
    }
}

void ApplyClothesAndSkins(const engine::Value& price, GameParamsScript& profile, const InventoryScript& catalogue) {
    for (std::size_t n = 0; n < catalogue.dressItems.size(); ++n) {
        const engine::Value& entry = price["clothes" + std::to_string(n)];
        if (!Fits(n, profile.clothesPrice.size(), "clothes")) break;
        // A missing entry and an empty one differ: the first takes the descriptor's price, the
        // second keeps what the table holds.
        if (entry.isNull()) {
            if (catalogue.dressItems[n]) profile.clothesPrice[n] = catalogue.dressItems[n]->price;
            continue;
        }
        if (entry.ToString().empty()) continue;
        std::vector<std::string> fields = Fields(entry);
        profile.clothesPrice[n] = IntField(fields, 1);
        ApplyBonuses(fields, GameParamsScript::BonusTypeCode.size(), profile.clothesBonus[n]);
    }
    for (std::size_t n = 0; n < catalogue.skins.size(); ++n) {
        const engine::Value& entry = price["skin" + std::to_string(n)];
        const SkinDescObj* desc = catalogue.skins[n].get();
        // The same number indexes both tables below, so the shorter one sets the limit.
        if (!Fits(n, std::min(profile.skinPrice.size(), profile.skinBonus.size()), "skin")) break;
        if (entry.isNull()) {
            if (!desc) continue;
            // Rubies come before keys and keys before the plain price: counts of 30 rubies and 5
            // keys give 30 with the flag on.
            profile.skinPrice[n] = desc->needRubyCount > 0  ? PriceValue{desc->needRubyCount, true}
                                   : desc->needKeyCount > 0 ? PriceValue{desc->needKeyCount, true}
                                                            : PriceValue{desc->price, false};
            continue;
        }
        std::vector<std::string> fields = Fields(entry);
        // The size test protects the read of field 2. An entry of fewer than three fields takes
        // the second branch and ends as 0 with the flag on.
        profile.skinPrice[n] = fields.size() > 2 && fields[2] == "0" ? PriceValue{IntField(fields, 1), false}
                                                                     : PriceValue{IntField(fields, 2), true};
        ApplyBonuses(fields, kSkinBonusCodes, profile.skinBonus[n]);
    }
}

void ApplyWeaponSkins(const engine::Value& price, GameParamsScript& profile, const InventoryScript& catalogue) {
    for (std::size_t n = 0; n < catalogue.weaponSkins.size() && n < profile.WSkinPrice.size(); ++n) {
        const engine::Value& entry = price["wskin" + std::to_string(n)];
        const WSkinDescObj* desc = catalogue.weaponSkins[n].get();
        if (entry.isNull() && !desc) continue;
        std::vector<std::string> fields = Fields(entry);
        // Prices start at field 0 here, unlike in the other kinds: "40;90" gives a base of 40 and
        // a stattrack of 90.
        int base = entry.isNull() ? desc->basePrice : IntField(fields, 0);
        int stattrack = entry.isNull() ? desc->stattrackPrice : IntField(fields, 1);
        profile.WSkinPrice[n] = {PriceValue{base, true}, PriceValue{stattrack, true}};
    }
}

}  // namespace

bool DecodePriceList(const engine::Value& price, GameParamsScript& profile) {
    if (!price.isTable()) {
        engine::LogError("price list: it is no table");
        return false;
    }
    // This loop has to stay ahead of the Apply calls, or a refused list would leave the profile
    // half changed.
    for (std::string_view member : kFixedMembers) {
        if (!price.Has(member)) {
            engine::LogError("price list: the member \"{}\" is missing", member);
            return false;
        }
    }
    ApplyFixed(price, profile);
    ApplyWeapons(price, profile);
    // A missing catalogue is no failure: the fixed members and the weapons are in place by now,
    // and the rest is left out.
    if (!Velk::IS) return true;
    InventoryScript& catalogue = *Velk::IS.get();
    ApplyItems(price, profile, catalogue);
    ApplySpecItems(price, profile, catalogue);
    ApplyClothesAndSkins(price, profile, catalogue);
    ApplyWeaponSkins(price, profile, catalogue);
    if (price.Has("craft")) {
        // The catalogue outlives a login, so without the clearing a second one would append its
        // prices behind the first.
        catalogue.craftPrice.clear();
        for (const std::string& field : Fields(price["craft"]))
            catalogue.craftPrice.push_back(convert::ToInt32(field, 0));
    }
    return true;
}

}  // namespace velk
