#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/type.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/item_descriptors.h"

/// The ranks of competitive play: a table of rating limits in rising order, each rank with its reward card and its
/// group (silver, gold, diamond). Content sets the table; the login's price list may replace the top limits.
namespace velk {

enum class RatingType { silver = 1, gold = 2, diamond = 3 };

struct RatingConfigObj {
    struct Reward {
        static void Describe(engine::Type<Reward>& type);

        std::string name;                   // the locale key of the rank's name
        std::shared_ptr<ItemDescObj> item;  // none: the card shows money
        int itemcount = 0;
        int ratingRankLimits = 0;  // the highest rating of the rank
        int hofRankLimits = 0;     // the hall of fame's limit above rating 1500; 0 for none
        RatingType ratingType = RatingType::silver;
    };
    struct RankGameLimit {
        static void Describe(engine::Type<RankGameLimit>& type);

        std::string name;
        RatingType ratingType = RatingType::silver;
        GameType gametype = GameType::teams;
        float gameMaxTimeMinutes = 0;
        int gameMaxScore = 0;
    };
    static void Describe(engine::Type<RatingConfigObj>& type);

    /// The first rank whose limit is at least the rating; the rank count when none.
    int rankIntForRating(int rating) const;
    /// Above rating 1500 the hall-of-fame limits decide.
    int rankIntForRatingHOF(int rating) const;
    RatingType rankGroupForRating(int rating) const;
    /// Of rank 0 for a negative index; 0 past the table.
    int ratingRankLimits(int index) const;
    int ratingRankMax() const { return static_cast<int>(reward.size()) - 1; }
    /// ";"-separated limits for the last ranks, in order.
    void ParseRatingConfig(std::string_view text);
    /// Likewise for the hall-of-fame limits.
    void ParseHallOfFameConfig(std::string_view text);

    std::vector<Reward> reward;
    std::vector<RankGameLimit> gameTypeRankLimit;
    std::vector<float> rankRatingMul;

    static constexpr int kHallOfFameFrom = 1500;  // rating
};

}  // namespace velk
