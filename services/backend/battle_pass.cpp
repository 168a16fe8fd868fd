// The battle pass: request 3 pays one reward of a card, request 4 sells pass experience by whole levels. A line's
// collected mark is the threshold of the last card collected on it, so each card pays once on each line, in order,
// and never above the player's pass experience; the VIP line pays only while the pass of the season under way is
// bought. A new season starts the pass experience and both marks from nothing.

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

constexpr int kCollectCard = 3;
constexpr int kBuyLevels = 4;
constexpr int kPassItem = 1;                        // the special item whose amount is the Unix second of the purchase
// A level is sold as this fixed amount, whatever the distance between two cards' thresholds, so
// `BuyLevels` takes only multiples of it.
constexpr std::int64_t kLevelExperience = 100;      // what one bought level adds
constexpr std::string_view kMarks = "bpmark";       // number 0 the free line, 1 the VIP line
constexpr std::string_view kSeasonOf = "bpseason";  // number 0: the start of the season that the marks belong to
constexpr std::int64_t kDaySeconds = 86400;
constexpr int kStattrackBit = 0x400, kFirstSerialBit = 0x800;  // a stattrack skin's code as the client reads it

Database& DatabaseOf(RequestContext& request) { return request.backend.database; }

// A player without a profile row reads as 0, which reaches no card with a positive threshold.
std::int64_t PassExperience(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT battlepass_exp FROM profiles WHERE account_id = ?");
    query.Bind(1, account);
    return query.Step() ? query.Int(0) : 0;
}

void SetPassExperience(Database& database, std::int64_t account, std::int64_t experience) {
    database.Prepare("UPDATE profiles SET battlepass_exp = ? WHERE account_id = ?")
        .Bind(1, experience)
        .Bind(2, account)
        .Run();
}

// The season comes from the number in the player's profile, 0 without a row, whereas `PassBought`
// and `SettlePassSeason` find theirs by the clock. The result may be null, without a price list
// for one, so both handlers check it before they read any card.
const PassSeason* SeasonOf(RequestContext& request) {
    const PriceList* prices = request.backend.options.prices.get();
    if (!prices) return nullptr;
    Statement query = DatabaseOf(request).Prepare("SELECT season FROM profiles WHERE account_id = ?");
    query.Bind(1, request.playerId);
    return prices->Season(query.Step() ? static_cast<int>(query.Int(0)) : 0);
}

/// The item list text of one reward with its count, as the client's item lists read it.
std::string RewardText(const PassReward& reward) {
    // The marks "$", "*" and "e" mean the same here as in the battle prizes, where `Grant` of
    // battle.cpp reads them back.
    if (reward.kind == "silver") return fmt::format("$;{}", reward.count);
    if (reward.kind == "gold") return fmt::format("*;{}", reward.count);
    if (reward.kind == "passexp") return fmt::format("e;{}", reward.count);
    if (reward.kind == "spec") return fmt::format("s{};+{}", reward.number, reward.count);  // days from now on
    if (reward.kind == "wskin" && reward.number & kStattrackFlag) {
        // The holding's own flag is masked off and the two code bits are set in its place before
        // encoding: for skin 5 the number encoded is 5 + 0x400 + 0x800 = 3077.
        int skin = reward.number & (kStattrackFlag - 1);
        return fmt::format("q{};{}", wire::ServerCode(skin | kStattrackBit | kFirstSerialBit), reward.count);
    }
    // Stattrack skins have returned above, so "wskin" here covers the plain ones, which go out by
    // their decimal number.
    static constexpr std::pair<std::string_view, char> kLetters[] = {{"item", 'i'}, {"weapon", 'w'},  {"wskin", 'q'},
                                                                     {"skin", 'k'}, {"clothes", 'c'}, {"avatar", 'a'}};
    for (const auto& [kind, letter] : kLetters) {
        if (reward.kind == kind) return fmt::format("{}{};{}", letter, reward.number, reward.count);
    }
    return {};
}

// Writes at once and checks nothing: `CollectCard` must have settled the season and refused
// whatever is not due before it calls this.
void Grant(RequestContext& request, const PassReward& reward) {
    Database& database = DatabaseOf(request);
    std::int64_t player = request.playerId;
    if (reward.kind == "silver" || reward.kind == "gold") {
        Balances balances = ReadBalances(database, player);
        (reward.kind == "silver" ? balances.silver : balances.gold) += reward.count;
        WriteBalances(database, player, balances);
    } else if (reward.kind == "passexp") {
        SetPassExperience(database, player, PassExperience(database, player) + reward.count);
    } else if (reward.kind == "spec") {
        // A special item is held as its end in Unix seconds. Time still running is extended and
        // time run out counts from now: with one day left, a reward of 3 ends 4 days from now,
        // while one that ended last week ends 3 days from now.
        std::int64_t end = std::max(Holding(database, player, "spec", reward.number), request.now);
        SetHolding(database, player, "spec", reward.number, end + reward.count * kDaySeconds);
    } else if (reward.kind == "weapon") {
        SetHolding(database, player, "weapon", reward.number, 1);  // without end
    } else if (reward.kind == "avatar") {
        // Owned or not, like the weapon above: the amount is set rather than added, so a second
        // grant leaves 1 and the reward's count plays no part.
        SetHolding(database, player, "avatar", reward.number, 1);
    } else {
        // The remaining kinds pile up. The kind itself names the holding, and a stattrack skin
        // keeps its flag in the number, unlike in the text sent to the client.
        SetHolding(database, player, reward.kind, reward.number,
                   Holding(database, player, reward.kind, reward.number) + reward.count);
    }
}

/// "mark^line^accepted^rewards".
Answer CollectAnswer(std::int64_t mark, bool vip, bool accepted, std::string_view rewards) {
    return {fmt::format("{}^{}^{}^{}", mark, vip ? 1 : 0, accepted ? 1 : 0, rewards)};
}

// "exp" names a card by its threshold and is not an amount to add. A refused card is still a
// regular answer, with the mark unchanged, while malformed fields give an error answer.
Answer CollectCard(RequestContext& request) {
    std::optional<std::int64_t> experience = engine::ParseInt64(FieldOf(request.fields, "exp"));
    std::string_view line = FieldOf(request.fields, "vip");
    if (!experience || (line != "0" && line != "1")) return ErrorAnswer(kCollectCard, "expected a card and a line");
    bool vip = line == "1";
    // Must come before the mark and the experience are read; otherwise last season's mark would
    // refuse the new season's low cards and its experience would open the high ones.
    SettlePassSeason(request.backend, request.playerId, request.now);
    Database& database = DatabaseOf(request);
    std::int64_t mark = Holding(database, request.playerId, kMarks, vip ? 1 : 0);
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: battle-pass card {} of player {} refused: {}", *experience, request.playerId, why);
        return CollectAnswer(mark, vip, false, "");
    };
    const PassSeason* season = SeasonOf(request);
    if (!season) return refuse("no season is held");
    const PassCard* card = nullptr;
    for (const PassCard& candidate : season->cards) {
        const PassReward& reward = vip ? candidate.vip : candidate.free;
        // A card that has nothing on the asked line does not match, even when its threshold does.
        if (candidate.experience == *experience && !reward.kind.empty()) card = &candidate;
    }
    if (!card) return refuse("no card of the season pays that on this line");
    // With the mark at 300, the cards at 300 and 200 are both refused, so the mark can only rise.
    // This also stops a repeated request from being paid twice.
    if (card->experience <= mark) return refuse("collected already");
    if (card->experience > PassExperience(database, request.playerId)) return refuse("not reached");
    if (vip && !PassBought(request.backend, request.playerId, request.now)) return refuse("the pass is not bought");
    const PassReward& reward = vip ? card->vip : card->free;
    Grant(request, reward);
    SetHolding(database, request.playerId, kMarks, vip ? 1 : 0, card->experience);
    return CollectAnswer(card->experience, vip, true, RewardText(reward));
}

/// "experience;gold", the totals after the purchase; a refused one changes nothing and tells them as they stand.
Answer BuyLevels(RequestContext& request) {
    std::optional<double> asked = engine::ParseDouble(FieldOf(request.fields, "deltaexp"));
    if (!asked) return ErrorAnswer(kBuyLevels, "expected an amount of experience");
    SettlePassSeason(request.backend, request.playerId, request.now);
    Database& database = DatabaseOf(request);
    std::int64_t experience = PassExperience(database, request.playerId);
    Balances balances = ReadBalances(database, request.playerId);
    // Captures by reference, so the same lambda tells the old totals on a refusal and the new ones
    // once both variables have been changed below.
    auto answer = [&] { return Answer{fmt::format("{};{}", experience, balances.gold)}; };
    auto refuse = [&](std::string_view why) {
        engine::Log("backend: battle-pass levels of player {} refused: {}", request.playerId, why);
        return answer();
    };
    const PassSeason* season = SeasonOf(request);
    if (!season || season->cards.empty()) return refuse("no season is held");
    // Levels not reached yet: the cards whose thresholds lie above the player's experience.
    std::int64_t ahead = 0;
    // With cards at 100, 200 and 300 and an experience of 150, two levels are ahead, so a request
    // for 300 experience is refused.
    for (const PassCard& card : season->cards) ahead += card.experience > experience ? 1 : 0;
    double levels = *asked / static_cast<double>(kLevelExperience);
    // 300 gives 3 levels and passes; 250 gives 2.5 and is refused, as are zero, negative and
    // non-finite amounts. Together with the limit below, this keeps the cast to an integer in
    // range.
    if (!std::isfinite(levels) || levels < 1 || levels != std::floor(levels)) {
        return refuse("not a whole number of levels");
    }
    if (levels > static_cast<double>(ahead)) return refuse("more levels than the season has ahead");
    std::int64_t added = static_cast<std::int64_t>(levels) * kLevelExperience;
    // Rounded up to whole gold: at a multiplier of 0.125, one level costs 12.5 and is sold for 13.
    auto price = static_cast<std::int64_t>(std::ceil(season->expPriceMultiplier * static_cast<double>(added)));
    // A price below 1 is refused too, so a multiplier of zero or less can neither give levels away
    // nor add gold.
    if (price < 1 || balances.gold < price) return refuse("the gold is short");
    balances.gold -= price;
    WriteBalances(database, request.playerId, balances);
    experience += added;
    SetPassExperience(database, request.playerId, experience);
    return answer();
}

}  // namespace

// The holding keeps the second of the purchase, which must lie within the season that contains
// `now`, both ends included. A purchase made in an earlier season therefore lapses without
// anything being cleared. Battle reports use this as well, to fill a bought pass faster.
bool PassBought(BackendContext& backend, std::int64_t account, std::int64_t now) {
    const PriceList* prices = backend.options.prices.get();
    auto season = prices ? prices->SeasonAt(now) : std::nullopt;
    std::int64_t bought = Holding(backend.database, account, "spec", kPassItem);
    return season && bought >= season->first && bought <= season->second;
}

// Seasons are changed lazily, player by player, when a request touches the pass; callers run this
// before they read or add pass experience. Between seasons it does nothing, so experience and
// marks stay as they were.
void SettlePassSeason(BackendContext& backend, std::int64_t account, std::int64_t now) {
    const PriceList* prices = backend.options.prices.get();
    auto season = prices ? prices->SeasonAt(now) : std::nullopt;
    if (!season) return;
    Database& database = backend.database;
    std::int64_t kept = Holding(database, account, kSeasonOf, 0);
    if (kept == season->first) return;
    // 0 means that no season was recorded yet: the player is entered into the current one and
    // keeps the experience he has.
    if (kept != 0) {
        engine::Log("backend: player {} starts the battle pass of a new season", account);
        SetPassExperience(database, account, 0);
        SetHolding(database, account, kMarks, 0, 0);
        SetHolding(database, account, kMarks, 1, 0);
    }
    // Recording the start makes later calls in this season return early; without it, each call
    // after a change of season would wipe the progress again.
    SetHolding(database, account, kSeasonOf, 0, season->first);
}

// Gives the marks as stored, free line first, and does not settle the season: those of a past one
// come back unless `SettlePassSeason` ran before.
std::string PassMarks(Database& database, std::int64_t account) {
    return fmt::format("{};{}", Holding(database, account, kMarks, 0), Holding(database, account, kMarks, 1));
}

void AddBattlePassHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kCollectCard, Access::Player, CollectCard);
    dispatcher.Add(kBuyLevels, Access::Player, BuyLevels);
}

}  // namespace services
