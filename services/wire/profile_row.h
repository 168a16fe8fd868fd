#pragma once

#include <cstddef>

/// The player's profile row "r" of the login answer: which entry holds what. Both the backend that writes it and the
/// client that reads it name the places through this.
namespace services::wire::profile_row {

inline constexpr std::size_t kLength = 42;

enum Position {
    kName = 1,
    kQuickSlots = 2,
    kRating = 3,
    kItems = 4,
    kSilver = 5,
    kWeaponExpiries = 7,
    kExperience = 10,
    kKills = 11,
    kLevelIndex = 12,
    kSkins = 13,
    kAvatarAndTitle = 14,
    kBonusCollected = 15,
    kPayer = 16,
    kVipEnd = 17,
    kSkin = 18,
    kSpecItems = 19,
    kModerType = 21,
    kModerLastContest = 22,
    kClothes = 23,
    kClothesWorn = 24,
    kRegistered = 25,
    kPlayTime = 27,
    kDeaths = 28,
    kPlayerRating = 29,
    kAvatars = 30,
    kGold = 39,
    kBattlepassExperience = 40,
    kSeason = 41,
};

}  // namespace services::wire::profile_row
