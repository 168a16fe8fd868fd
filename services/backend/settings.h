#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"

/// What the backend's game rules read from content: the new player's start and the parameters that every login reply
/// carries. They live in `content/config/backend.yaml`.
namespace services {

/// Read by matchmaking on the client: past the threshold a solo match goes to bots.
struct LosePoints {
    float endGameAccrue = 0;
    float kdAccrue = 0;
    float botMatchThreshold = 0;
    float maximum = 0;
};

struct NewPlayer {
    int silver = 0;
    int gold = 0;
    int skin = 0;
    int avatar = 0;
    std::vector<int> weapons;     // owned without end
    std::vector<int> quickSlots;  // the weapons carried into battle, first slot first, in each of the three sets
    std::map<int, int> items;     // item number to count
    std::vector<int> skins;
    std::vector<int> avatars;
};

/// What a battle report may earn, and the prizes of its cards.
struct BattleRewards {
    int maxExperience = 0;  // per battle, and per weapon for the weapon experience
    int maxSilver = 0;
    int maxKills = 0;
    int maxRating = 0;   // gained or lost
    int shortest = 0;    // seconds after its begin before which a battle's report is refused
    int fullLength = 0;  // seconds of battle that may earn the whole bounds, a shorter one its share; 0: no share
    int cards = 0;       // prizes offered on the cards after a battle
    std::vector<std::string> prizes;  // item texts with counts, such as "$;100" or "i0;2"
};

/// What the client's matchmaking reads from every login: a player alone whose level (from 1) is below the online
/// level gets a bot match, and player-versus-player battles need the rating and kill ratio.
struct OnlinePlay {
    int embeddedLevel = 0;  // of the backend inside the game's own process, where a player would wait alone
    int serverLevel = 0;    // of velk-server, where players meet from the first level on
    int pvpRating = 0;
    float pvpKillRatio = 0;
};

/// The player market: the commission that a sale pays, as every login tells the client ("market_com"), the copy
/// level that the client's skin lists allow ("mincopy"), and the dearest price an offer may ask, in whole gold.
/// Without them the market takes no offers.
struct MarketRules {
    double commission = 0;
    int copyLevel = 0;
    int highestPrice = 0;  // 0: nothing may be offered

    /// What the seller is paid for a price: the price over one plus the commission, in whole gold rounded down.
    std::int64_t SellerShare(std::int64_t price) const {
        return static_cast<std::int64_t>(static_cast<double>(price) / (1.0 + commission) + 1e-6);
    }
};

/// One PvE mission of the login's "mss", in play order. Rewards are items only ("i" and a number, or a bare number,
/// with a count), which the backend can grant.
struct MissionRow {
    int id = 0;
    std::string title;  // empty: the client's localized name of the id
    std::string desc;
    std::string ico;  // the preview's path in the content base
    std::string map;
    int type = 1;
    std::vector<int> params;
    std::vector<int> wave;
    int maxscore = 1;
    int money = 0;
    int gold = 0;
    std::map<int, int> bonus;  // item number to count
    bool online = false;
    int shortest = 0;  // seconds after its battle's begin before which the mission cannot have been played
};

/// The missions, and the silver that opens one ahead of its turn (request 36).
struct Missions {
    std::vector<MissionRow> list;
    int unlockPrice = 0;

    const MissionRow* Find(int id) const;
    /// -1 when none has the id.
    int IndexOf(int id) const;
};

/// One news item of request 1501. Titles write a line break as a backslash and an n, as the client reads them.
struct NewsItem {
    std::string dt;  // "yyyy-MM-dd HH:mm:ss", UTC
    std::string title;
    std::string url;           // http or https
    std::string img;           // a picture of the content ("maps/snowbase_minimap.png"); empty for none
    int type = 0;              // non-zero: a big row
    std::vector<int> locales;  // the languages (the client's locale numbers) that see it; empty: every language
};

/// The clan-war window: from each UTC midnight it opens every `loopMinutes` for `battleMinutes`. Every login tells
/// the client ("cw"), and a war is registered only while it is open.
struct ClanWarTimes {
    int loopMinutes = 360;
    int battleMinutes = 30;
};

/// The clans' rules: the silver that founds a clan, the player level (from 1) that may join one, and a clan's places,
/// which each capacity upgrade raises. The upgrades' prices are the game's own catalogue's (`PriceList`).
struct ClanRules {
    int createPrice = 5000;
    int joinLevel = 5;
    int places = 10;
    int placesPerLevel = 5;

    int MaxMembers(std::int64_t level) const { return places + static_cast<int>(level) * placesPerLevel; }
};

struct BackendSettings {
    NewPlayer newPlayer;
    LosePoints losePoints;
    engine::Value tasks;  // the task list of the login reply, as content writes it
    Missions missions;
    BattleRewards battle;
    OnlinePlay online;
    MarketRules market;
    ClanWarTimes clanWar;
    ClanRules clans;
    std::vector<std::string> badWords;  // lower case; masked in checked texts and refused in names
    std::vector<NewsItem> news;         // newest first
};

/// An absent count of the new player is 0. Nothing, with the fault logged, for a missing or malformed file, a negative
/// count, an absent lose-point parameter, a threshold that is not positive, or a prize that is no item text with a
/// count.
std::optional<BackendSettings> ReadBackendSettings(const std::filesystem::path& file);

}  // namespace services
