/*
 * Maps a rating to a rank, a rank group or a rank limit by searching the reward table from its
 * start. The parse methods overwrite the limits at the table's end, so the table must already have
 * its entries when they run. The rating limits and the hall-of-fame limits are separate columns,
 * and the two can be parsed in either order.
 */
#include "game/backend/rating_config.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/core/try_convert.h"

namespace velk {
namespace {

/// The parts fill the last entries of the table; parts beyond the table are logged and skipped.
template <class Member>
void FillLast(std::vector<RatingConfigObj::Reward>& table, std::string_view text, Member member) {
    std::vector<std::string> parts = engine::Split(text, ';');
    if (parts.size() > table.size()) {
        engine::LogError("rating: {} limits for a table of {} ranks; the first are skipped", parts.size(),
                         table.size());
        // With seven parts for five ranks the first two go, so the last part still lands on the
        // last rank.
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(parts.size() - table.size()));
    }
    // Three parts for a table of five fill entries 2, 3 and 4; entries 0 and 1 keep their limits.
    std::size_t first = table.size() - parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        table[first + i].*member = data::TryConvert::ToInt32(parts[i], 0);
    }
}

}  // namespace

void RatingConfigObj::Reward::Describe(engine::Type<Reward>& type) {
    type.Field("name", &Reward::name)
        .Field("item", &Reward::item)
        .Field("itemcount", &Reward::itemcount)
        .Field("ratingRankLimits", &Reward::ratingRankLimits)
        .Field("hofRankLimits", &Reward::hofRankLimits)
        .Field("ratingType", &Reward::ratingType);
}

void RatingConfigObj::RankGameLimit::Describe(engine::Type<RankGameLimit>& type) {
    type.Field("name", &RankGameLimit::name)
        .Field("ratingType", &RankGameLimit::ratingType)
        .Field("gametype", &RankGameLimit::gametype)
        .Field("gameMaxTimeMinutes", &RankGameLimit::gameMaxTimeMinutes)
        .Field("gameMaxScore", &RankGameLimit::gameMaxScore);
}

void RatingConfigObj::Describe(engine::Type<RatingConfigObj>& type) {
    type.Field("reward", &RatingConfigObj::reward)
        .Field("gameTypeRankLimit", &RatingConfigObj::gameTypeRankLimit)
        .Field("rankRatingMul", &RatingConfigObj::rankRatingMul);
}

// With limits 100, 200 and 300, a rating of 200 gives rank 1, 201 gives rank 2 and 301 gives 3,
// one past the table. Callers must allow for that last value before indexing.
int RatingConfigObj::rankIntForRating(int rating) const {
    auto found =
        std::find_if(reward.begin(), reward.end(), [&](const Reward& r) { return r.ratingRankLimits >= rating; });
    return static_cast<int>(found - reward.begin());
}

int RatingConfigObj::rankIntForRatingHOF(int rating) const {
    if (rating <= kHallOfFameFrom) return rankIntForRating(rating);
    // An entry with limit 0 can never match here, because the rating is above 1500.
    auto found = std::find_if(reward.begin(), reward.end(), [&](const Reward& r) { return r.hofRankLimits >= rating; });
    return static_cast<int>(found - reward.begin());
}

RatingType RatingConfigObj::rankGroupForRating(int rating) const {
    // The group comes from the entry before the rating's rank: rank 0 gives silver, and a rating
    // above all limits gives the last entry's group. An empty table also yields rank 0, so back()
    // is not reached on it.
    int rank = rankIntForRating(rating) - 1;
    if (rank < 0 || rank >= static_cast<int>(reward.size()))
        return rank < 0 ? RatingType::silver : reward.back().ratingType;
    return reward[rank].ratingType;
}

int RatingConfigObj::ratingRankLimits(int index) const {
    // Clamping comes before the bounds test, so a negative index into an empty table still returns
    // 0.
    index = std::max(index, 0);
    return index < static_cast<int>(reward.size()) ? reward[index].ratingRankLimits : 0;
}

void RatingConfigObj::ParseRatingConfig(std::string_view text) { FillLast(reward, text, &Reward::ratingRankLimits); }

void RatingConfigObj::ParseHallOfFameConfig(std::string_view text) { FillLast(reward, text, &Reward::hofRankLimits); }

}  // namespace velk
