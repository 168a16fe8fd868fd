// The top lists 201, the rating configuration 202 and the rating cards 1701. A top list names each player by his
// public profile only: name, look, level, kills and the list's score.

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kTopList = 201;
constexpr int kRatingConfig = 202;
constexpr int kRatingCard = 1701;
constexpr std::int64_t kLongestList = 300;             // rows that the career's list shows
constexpr std::int64_t kHallOfFameFrom = 1500;         // the rating up to which normal cards count it
constexpr std::string_view kRatingCardRefused = "{}";  // no "give"

/// A list's score: its column and the key that carries it.
struct TopList {
    std::string_view mode;
    std::string_view column;
    std::string_view key;
};

constexpr TopList kTopLists[] = {
    {"xp", "experience", "exp"},
    {"rating", "rating", "rating"},
};

const TopList* FindList(std::string_view mode) {
    for (const TopList& list : kTopLists) {
        if (list.mode == mode) return &list;
    }
    return nullptr;
}

std::string LookOf(std::int64_t avatar, std::int64_t title) {
    return title < 0 ? std::to_string(avatar) : fmt::format("{};{}", avatar, title);
}

/// The player's place: one more than the named players who score more.
std::int64_t PlaceOf(Database& database, const TopList& list, std::int64_t account) {
    Statement query =
        database.Prepare(fmt::format("SELECT COUNT(*) + 1 FROM profiles WHERE name <> '' AND {0} > "
                                     "(SELECT {0} FROM profiles WHERE account_id = ?)",
                                     list.column));
    query.Bind(1, account);
    return query.Step() ? query.Int(0) : 0;
}

/// "mode" names the list; {"data": [{"name", "curchar", score, "id", "level", "kills"}], "p": the own place}, highest
/// score first. A list that does not exist is empty.
Answer TopListAnswer(RequestContext& request) {
    const TopList* list = FindList(FieldOf(request.fields, "mode"));
    engine::Array entries;
    std::int64_t place = 0;
    if (list) {
        Database& database = request.backend.database;
        Statement query = database.Prepare(
            fmt::format("SELECT account_id, name, avatar, title, level_index, {}, kills FROM profiles WHERE name <> '' "
                        "ORDER BY {} DESC, account_id LIMIT ?",
                        list->column, list->column));
        query.Bind(1, kLongestList);
        while (query.Step()) {
            entries.push_back(engine::Value(engine::Table{{"name", query.Text(1)},
                                                          {"curchar", LookOf(query.Int(2), query.Int(3))},
                                                          {std::string(list->key), query.Int(5)},
                                                          {"id", query.Int(0)},
                                                          {"level", query.Int(4)},
                                                          {"kills", query.Int(6)}}));
        }
        place = PlaceOf(database, *list, request.playerId);
    } else {
        engine::Log("backend: player {} asked for a top list that does not exist", request.playerId);
    }
    return {engine::WriteJson(
        engine::Value(engine::Table{{"data", engine::Value(std::move(entries))}, {"p", std::to_string(place)}}))};
}

/// {"ratingConfig": the ranks' limits joined by ";"}, as the login's price list has them.
Answer RatingConfig(RequestContext& request) {
    std::vector<std::string> limits;
    if (const PriceList* prices = request.backend.options.prices.get()) {
        for (const RatingCard& card : prices->ratingCards) limits.push_back(std::to_string(card.limit));
    }
    return {engine::WriteJson(engine::Value(engine::Table{{"ratingConfig", engine::Join(limits, ";")}}))};
}

struct RatingState {
    std::int64_t rating = 0, bonus = 0, highest = 0;
};

RatingState RatingOf(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT rating, rating_bonus, rating_max FROM profiles WHERE account_id = ?");
    query.Bind(1, account);
    if (!query.Step()) throw DatabaseError("the player has no profile");
    return {query.Int(0), query.Int(1), query.Int(2)};
}

/// The card that may be taken next, as the career shows its one take button: the first whose threshold the player
/// reaches and whose threshold lies above the last card taken. A hall-of-fame card is reached by the highest rating
/// alone, a normal one also by the rating up to 1500.
const RatingCard* NextCard(const std::vector<RatingCard>& cards, const RatingState& state) {
    std::int64_t reach = std::max(std::clamp<std::int64_t>(state.rating, 0, kHallOfFameFrom), state.highest);
    for (const RatingCard& card : cards) {
        std::int64_t reached = card.hallOfFame != 0 ? state.highest : reach;
        if (reached >= card.Threshold() && state.bonus < card.Threshold()) return &card;
    }
    return nullptr;
}

/// "rating" is the threshold of the card taken. The next card pays its silver once, {"give": "$0;silver"}; any other
/// threshold is refused with {} and changes nothing.
Answer TakeRatingCard(RequestContext& request) {
    std::optional<std::int64_t> threshold = engine::ParseInt64(FieldOf(request.fields, "rating"));
    if (!threshold) return ErrorAnswer(kRatingCard, "expected a rating");
    const PriceList* prices = request.backend.options.prices.get();
    Database& database = request.backend.database;
    const RatingCard* card = prices ? NextCard(prices->ratingCards, RatingOf(database, request.playerId)) : nullptr;
    if (!card || card->Threshold() != *threshold) {
        engine::Log("backend: the rating card {} of player {} is refused", *threshold, request.playerId);
        return {std::string(kRatingCardRefused)};
    }
    database.Prepare("UPDATE profiles SET rating_bonus = ?, silver = silver + ? WHERE account_id = ?")
        .Bind(1, card->Threshold())
        .Bind(2, card->silver)
        .Bind(3, request.playerId)
        .Run();
    return {engine::WriteJson(engine::Value(engine::Table{{"give", fmt::format("$0;{}", card->silver)}}))};
}

}  // namespace

void AddTopHandlers(Dispatcher& dispatcher) {
    dispatcher.Add(kTopList, Access::Player, TopListAnswer);
    dispatcher.Add(kRatingConfig, Access::Player, RatingConfig);
    dispatcher.Add(kRatingCard, Access::Player, TakeRatingCard);
}

}  // namespace services
