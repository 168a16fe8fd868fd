#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/callback.h"
#include "engine/scene/type.h"
#include "game/social/friend_record.h"

/// The clan records that the client shares, and the clan service that reads them from the backend's JSON. One id
/// maps to one record for the whole run, so comparing records compares clans. The service also serves the own
/// clan's answer from a cache for two minutes.
namespace velk::data {

enum class ClanRole { def = 0, old = 1, officer = 2, admin = 3, owner = 4 };

/// A member or a join request, with the friend record's id, uid and name. `index` is a request's place in the
/// server's list.
struct ClanMember : FriendRecord {
    float prc = 0;
    int memberType = 1;
    int rating = 0;
    ClanRole role = ClanRole::def;
    std::optional<double> imhere;  // Unix seconds of the last presence
    int index = 0;
};

/// A finished war, from the own clan's side.
struct ClanWar {
    int id = 0;
    std::string rivals;  // "name [tag]"
    int s0 = 0, s1 = 0;  // own and rival score
    int r0 = 0, r1 = 0;  // own and rival rating before the war
    int otherClan = 0;
};

struct ClanInfo {
    int maxMembers() const { return level * kPlacesPerLevel + kBasePlaces; }
    bool isMember() const;
    bool isRequestMembership() const;
    bool isOwnedByCurrentPlayer() const;
    /// A role above officer, or the owner.
    bool isAdminCurrentPlayer() const;
    ClanRole myRole() const;
    /// "name [tag]", or the bare name without a tag.
    std::string fullName() const;

    int id = 0;  // 0 names no clan
    std::string name;
    std::string shortName;
    int players = 0;
    int frags = 0;
    int kills = 0;
    int clanType = 0;  // 0: an officer accepts requests; 1: open
    int owner = 0;
    std::string home;
    int wins = 0;
    int loses = 0;
    std::vector<ClanMember> members;
    int rating = 0;
    std::optional<std::vector<ClanMember>> requests;
    std::optional<std::vector<ClanWar>> wars;
    int place = 0;  // 0-based place in the top list
    int minRank = 0;
    int level = 0;

    static constexpr int kBasePlaces = 10;
    static constexpr int kPlacesPerLevel = 5;
};

/// The clan settings that content sets.
struct ClanConfig {
    static void Describe(engine::Type<ClanConfig>& type);

    int playerLevelToCreateClan = 15;
    int playerLevelToJoinClan = 5;
    int clanOrderLimit = 3;
    std::vector<int> clanUpgrades;  // silver for the next capacity level, by the clan's level
};

/// A request 832 answer, read.
struct ClanAnswer {
    std::shared_ptr<ClanInfo> info;  // none when the clan does not exist or the player has none
    int price = 0;
};

class Clans {
public:
    /// The record of that id, made and cached on first sight, with the object's values. Nothing, logged, when a
    /// required key is missing or no whole number; what was written before the fault stays.
    static std::shared_ptr<ClanInfo> parseClan(const engine::Value& data);
    /// Each element in order; the result is also the list that the tag check consults.
    static std::optional<std::vector<std::shared_ptr<ClanInfo>>> parse(const engine::Value& data);
    /// Elements whose name is null are left out.
    static std::optional<std::vector<ClanMember>> parseMembers(const engine::Value& data);
    static std::vector<ClanWar> parseWars(const engine::Value& data);
    /// A request 832 answer: the clan with its members, requests and, when sent, its wars.
    static std::optional<ClanAnswer> parseClanAnswer(const engine::Value& data);
    static void register_(std::shared_ptr<ClanInfo> clanInfo);
    static std::shared_ptr<ClanInfo> internClan(std::shared_ptr<ClanInfo> clanInfo);
    static std::shared_ptr<ClanInfo> Find(int id);

    static void Cache(std::string ans);
    static void ClearCache() { _nextUpdate = 0; }
    /// The own clan's answer of request 832: from the cache within two minutes of the last load, unless forced.
    static void Refresh(engine::Callback<void(const std::string&)> onClanLoaded, bool force);
    /// False when a clan of the last list has the tag in any letter case.
    static bool checkShortName(std::string_view value);
    /// Forgets every record; for a new run of the services.
    static void Reset();

    static constexpr double kCacheTime = 120;  // seconds

private:
    static std::map<int, std::shared_ptr<ClanInfo>> _cache;
    static std::vector<std::shared_ptr<ClanInfo>> _list;
    static std::string _lastAns;
    static double _nextUpdate;  // running time, seconds
};

/// The clan feature's requests that carry no screen of their own.
namespace ClanRequests {
/// 8351; then "BuyNewMapDone".
void SetClanRole(int clanId, int playerId, ClanRole role);
/// 8341; then "BuyNewMapDone".
void UpgradeClan(int clanId);
}  // namespace ClanRequests

}  // namespace velk::data
