// Experience cards, request 911: the player spends cards that he holds on one weapon that he may carry, whose
// experience grows by what the cards add. The answer is the weapon's new experience, or "0" when refused. Every check
// comes before the first write, so a refusal leaves cards and experience as they were; the request's transaction
// commits both at once.

#include <map>

#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/holdings.h"
#include "services/backend/level_unlock.h"
#include "services/backend/request.h"
#include "services/wire/weapon_levels.h"

namespace services {
namespace {

constexpr int kUseCards = 911;
constexpr std::string_view kRefused = "0";

struct Use {
    int item = 0;
    int count = 0;
};

/// "fi" alternates the card's item text and its count: "i7;2;i9;1". Nothing when it is no such list.
std::optional<std::vector<Use>> UsesOf(std::string_view text) {
    std::vector<std::string> fields = engine::Split(text, ';');
    if (fields.size() % 2 != 0) return std::nullopt;
    std::vector<Use> uses;
    for (std::size_t at = 0; at < fields.size(); at += 2) {
        std::optional<int> item = fields[at].starts_with('i') ? engine::ParseInt(fields[at].substr(1)) : std::nullopt;
        std::optional<int> count = engine::ParseInt(fields[at + 1]);
        if (!item || !count) return std::nullopt;
        uses.push_back({*item, *count});
    }
    return uses;
}

Answer UseCards(RequestContext& request) {
    std::optional<int> weapon = engine::ParseInt(FieldOf(request.fields, "wnum"));
    std::optional<std::vector<Use>> uses = UsesOf(FieldOf(request.fields, "fi"));
    if (!weapon || !uses) return ErrorAnswer(kUseCards, "expected a weapon and the cards");
    const PriceList* catalogue = request.backend.options.prices.get();
    if (!catalogue || !catalogue->Find("weapon", *weapon)) return {std::string(kRefused)};
    Database& database = request.backend.database;
    // Cards grow a weapon that the player may take into battle, where its experience comes from.
    if (!MayCarryWeapon(database, catalogue, request.playerId, *weapon)) return {std::string(kRefused)};
    std::int64_t experience = Holding(database, request.playerId, "wexp", *weapon);
    if (experience >= wire::WeaponLevelStart(wire::kWeaponLevelCount)) return {std::string(kRefused)};
    std::map<int, std::int64_t> spent;  // a card named twice is spent twice
    std::int64_t added = 0;
    for (const Use& use : *uses) {
        auto card = catalogue->experienceCards.find(use.item);
        if (card == catalogue->experienceCards.end() || use.count < 1) return {std::string(kRefused)};
        spent[use.item] += use.count;
        added += static_cast<std::int64_t>(card->second) * use.count;
    }
    if (added < 1) return {std::string(kRefused)};
    for (auto [item, count] : spent) {
        if (Holding(database, request.playerId, "item", item) < count) return {std::string(kRefused)};
    }
    for (auto [item, count] : spent) {
        SetHolding(database, request.playerId, "item", item, Holding(database, request.playerId, "item", item) - count);
    }
    experience += added;
    SetHolding(database, request.playerId, "wexp", *weapon, experience);
    return {std::to_string(experience)};
}

}  // namespace

void AddExperienceCardHandlers(Dispatcher& dispatcher) { dispatcher.Add(kUseCards, Access::Player, UseCards); }

}  // namespace services
