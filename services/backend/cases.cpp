// Opening cases (request 910) and crafting weapon skins (request 1805). The backend draws every prize itself from
// the catalogue's chance tables; a client only names the case it opens or the skins it gives up. A refused request
// changes nothing and answers without a prize, with the balances as they stand.

#include <map>

#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"
#include "services/backend/weapon_setups.h"

namespace services {
namespace {

constexpr int kOpenCase = 910;
constexpr int kCraft = 1805;
constexpr std::size_t kCraftCount = 10;
constexpr std::size_t kLongestCraftField = 256;  // ten ids with their separators, with room to spare

const CaseTables* Tables(RequestContext& request) {
    const PriceList* prices = request.backend.options.prices.get();
    return prices ? &prices->caseTables : nullptr;
}

engine::Random PrizeRandom() {
    engine::Bytes seed = engine::RandomBytes(sizeof(std::uint64_t));
    std::uint64_t bits = 0;
    for (std::uint8_t byte : seed) bits = bits << 8 | byte;
    return engine::Random(bits);
}

int KeyItem(RequestContext& request) {
    const PriceList* prices = request.backend.options.prices.get();
    return prices ? prices->keyItem : -1;
}

/// The answer of an open: the prizes as "code;count" pairs and the gold balance.
Answer CaseAnswer(RequestContext& request, std::string_view prizes) {
    Balances balances = ReadBalances(request.backend.database, request.playerId);
    return {engine::WriteJson(
        engine::Value(engine::Table{{"arr", std::string(prizes)}, {"money3", static_cast<double>(balances.gold)}}))};
}

Answer RefuseOpen(RequestContext& request, std::string_view why) {
    engine::Log("backend: case open of player {} refused: {}", request.playerId, why);
    return CaseAnswer(request, "");
}

/// An owned case is opened from the holdings; otherwise the case is bought at its gold, silver or key price. The
/// opening fee of its case type comes on top either way.
bool PayForCase(RequestContext& request, int item, const CaseTables& tables, const CaseRow& box) {
    Database& database = request.backend.database;
    std::int64_t player = request.playerId;
    std::int64_t owned = Holding(database, player, "item", item);
    Balances balances = ReadBalances(database, player);
    std::int64_t fee = tables.UnboxPrice(box.caseType);
    int keyItem = KeyItem(request);
    std::int64_t keys = keyItem < 0 ? 0 : Holding(database, player, "item", keyItem);
    if (owned >= 1) {
        if (balances.silver < fee) return false;
        SetHolding(database, player, "item", item, owned - 1);
    } else if (box.gold > 0) {
        if (balances.gold < box.gold || balances.silver < fee) return false;
        balances.gold -= box.gold;
    } else if (box.silver > 0) {
        if (balances.silver < box.silver + fee) return false;
        balances.silver -= box.silver;
    } else if (box.keys > 0) {
        if (keys < box.keys || balances.silver < fee) return false;
        SetHolding(database, player, "item", keyItem, keys - box.keys);
    } else {
        return false;
    }
    balances.silver -= fee;
    WriteBalances(database, player, balances);
    return true;
}

/// The prizes of one opening, by what the case is: a box draws its lines, an outfit case a character skin or a piece
/// of clothing, a collection's or a pass's case one of its weapon skins.
std::vector<Prize> DrawPrizes(const CaseTables& tables, const CaseRow& box, engine::Random& random) {
    if (!box.records.empty()) return DrawBox(tables, box, random);
    if (box.collection == 0 && box.passSet == 0) {
        std::optional<Prize> outfit = DrawOutfit(tables, box, random);
        return outfit ? std::vector<Prize>{*outfit} : std::vector<Prize>{};
    }
    std::optional<int> skin = DrawCaseSkin(tables, box, random);
    return skin ? std::vector<Prize>{{fmt::format("q{}", *skin), 1}} : std::vector<Prize>{};
}

void Grant(RequestContext& request, const Prize& prize) {
    Database& database = request.backend.database;
    std::int64_t player = request.playerId;
    std::optional<int> number = engine::ParseInt(std::string_view(prize.code).substr(1));
    switch (prize.code.front()) {
        case '$': {
            Balances balances = ReadBalances(database, player);
            balances.silver += prize.count;
            WriteBalances(database, player, balances);
            return;
        }
        case 'i':
            SetHolding(database, player, "item", *number, Holding(database, player, "item", *number) + prize.count);
            return;
        case 'q':
            SetHolding(database, player, "wskin", *number, Holding(database, player, "wskin", *number) + prize.count);
            return;
        case 'k':
            SetHolding(database, player, "skin", *number, Holding(database, player, "skin", *number) + prize.count);
            return;
        case 'c': SetHolding(database, player, "clothes", *number, 1); return;
        default: return;
    }
}

Answer OpenCase(RequestContext& request) {
    std::optional<int> item = engine::ParseInt(FieldOf(request.fields, "box_id"));
    if (!item) return ErrorAnswer(kOpenCase, "expected a case");
    const CaseTables* tables = Tables(request);
    const CaseRow* box = tables ? tables->Case(*item) : nullptr;
    if (!box) return RefuseOpen(request, "no such case");
    engine::Random random = PrizeRandom();
    std::vector<Prize> prizes = DrawPrizes(*tables, *box, random);
    if (prizes.empty()) return RefuseOpen(request, "the case holds nothing");
    if (!PayForCase(request, *item, *tables, *box)) return RefuseOpen(request, "the case is neither owned nor paid");
    std::string arr;
    for (const Prize& prize : prizes) {
        Grant(request, prize);
        arr += fmt::format("{}{};{}", arr.empty() ? "" : ";", prize.code, prize.count);
    }
    return CaseAnswer(request, arr);
}

/// "sids": ten catalogue skin ids joined by ";", a skin named as often as copies of it are given.
std::optional<std::map<int, std::int64_t>> CraftedSkins(std::string_view text, const CaseTables& tables) {
    if (text.size() > kLongestCraftField) return std::nullopt;
    std::vector<std::string> fields = engine::Split(text, ';');
    if (fields.size() != kCraftCount) return std::nullopt;
    std::map<int, std::int64_t> skins;
    for (const std::string& field : fields) {
        std::optional<int> id = engine::ParseInt(field);
        if (!id || !tables.Skin(*id)) return std::nullopt;
        ++skins[*id];
    }
    return skins;
}

Answer CraftRefused(std::string_view why, std::int64_t player) {
    engine::Log("backend: craft of player {} refused: {}", player, why);
    return {"{}"};
}

Answer Craft(RequestContext& request) {
    const CaseTables* tables = Tables(request);
    if (!tables) return CraftRefused("no catalogue", request.playerId);
    std::optional<std::map<int, std::int64_t>> skins = CraftedSkins(FieldOf(request.fields, "sids"), *tables);
    if (!skins) return CraftRefused("expected ten catalogue skins", request.playerId);
    const CaseSkin& first = *tables->Skin(skins->begin()->first);
    Database& database = request.backend.database;
    std::int64_t player = request.playerId;
    for (auto [id, count] : *skins) {
        const CaseSkin& skin = *tables->Skin(id);
        if (skin.rarity != first.rarity || skin.collection != first.collection || skin.passSet != first.passSet) {
            return CraftRefused("the skins differ in rarity or collection", player);
        }
        if (Holding(database, player, "wskin", id) < count) return CraftRefused("a skin is not owned", player);
    }
    std::vector<int> targets = CraftTargets(*tables, first);
    if (targets.empty()) return CraftRefused("nothing is rarer in that collection", player);
    std::int64_t price =
        first.rarity < std::ssize(tables->craftPrice) ? tables->craftPrice[static_cast<std::size_t>(first.rarity)] : 0;
    Balances balances = ReadBalances(database, player);
    if (balances.silver < price) return CraftRefused("the balance is short", player);
    balances.silver -= price;
    WriteBalances(database, player, balances);
    for (auto [id, count] : *skins) TakeWeaponSkin(database, player, id, count);
    engine::Random random = PrizeRandom();
    int made = random.Pick(targets);
    SetHolding(database, player, "wskin", made, Holding(database, player, "wskin", made) + 1);
    return {engine::WriteJson(engine::Value(engine::Table{{"sid", std::to_string(made)}, {"m1", balances.silver}}))};
}

}  // namespace

void AddCaseHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kOpenCase, Access::Player, OpenCase);
    dispatcher.Add(kCraft, Access::Player, Craft);
}

}  // namespace services
