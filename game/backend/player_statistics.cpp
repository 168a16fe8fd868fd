/*
 * Builds a statistics record by laying the backend's answer over a copy of the local player's
 * figures. GetStatistics sends the request, and its callback passes the answer to Decode, which
 * starts from GetLocalStatistic and replaces the fields whose keys are present. The small readers
 * at the top carry that rule: a missing key leaves the field as it was. The player id has to be
 * settled before the clan, because the clan's source depends on whose record it is.
 */
#include "game/backend/player_statistics.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/social/clans.h"

namespace velk {
namespace {

namespace convert = data::TryConvert;

constexpr std::size_t kStatisticsClothes = 7;
constexpr std::string_view kUnnamedClan = "---";

// Converts by way of the value's text, with 0 as the fallback, so a number sent as a string is
// read like a plain one.
void TextInt(const engine::Value& data, std::string_view key, int& field) {
    if (data.Has(key)) field = convert::ToInt32(data[key].ToString(), 0);
}

void ValueInt(const engine::Value& data, std::string_view key, int& field) {
    if (data.Has(key)) field = convert::ToInt32(data[key]);
}

void Text(const engine::Value& data, std::string_view key, std::string& field) {
    if (data.Has(key)) field = data[key].ToString();
}

// The local player gets the profile's own clan object, whatever the answer says. For others a clan
// is built from the answer, and an id of 0 or less, or none, means no clan.
std::shared_ptr<data::ClanInfo> ClanOf(const engine::Value& data, int playerId, GameParamsScript& profile) {
    int localId = Velk::SS ? Velk::SS->serverId() : profile.playerId;
    if (playerId == localId) return profile.clan();
    int clanId = data.Has("clan") ? convert::ToInt32(data["clan"]) : 0;
    if (clanId <= 0) return nullptr;
    auto clan = std::make_shared<data::ClanInfo>();
    clan->id = clanId;
    clan->name = data.Has("clanName") ? data["clanName"].ToString() : std::string(kUnnamedClan);
    Text(data, "clanSName", clan->shortName);
    return data::Clans::internClan(std::move(clan));
}

}  // namespace

std::string UserStatistic::clanfullName() const { return clan ? clan->fullName() : std::string(); }

// Battles, wins and imhere stay 0 and weaponsSetup stays unset, since this copy does not fill
// them; Decode takes them from the answer.
UserStatistic PlayerStatistics::GetLocalStatistic(GameParamsScript& profile) {
    UserStatistic record;
    record.playerId = profile.playerId;
    record.playerRating = profile.playerRating;
    record.playerFrags = profile.playerFrags;
    record.playerDead = profile.playerDead;
    record.playerName = profile.playerName;
    record.playerLevel = profile.playerLevel();
    record.playTime = profile.playTime;
    record.playerLevelIndex = profile.playerLevelIndex;
    record.playerExp = profile.playerExp;
    record.fiChar = profile.playerChar();
    record.curskin = profile.GetCurrentCharSkin(record.fiChar);
    const auto& clothes = profile.playerClothes();
    record.curclothes.assign(clothes.begin(), clothes.end());
    record.clan = profile.clan();
    record.curProfileItems = profile.curChar();
    return record;
}

UserStatistic PlayerStatistics::Decode(const engine::Value& answer, GameParamsScript& profile) {
    const engine::Value& data = answer["data"];
    // Tested before the local copy is made, so an answer without data gives a blank record rather
    // than the local player's figures.
    if (!data.isTable()) return {};
    UserStatistic record = GetLocalStatistic(profile);
    ValueInt(data, "id", record.playerId);
    TextInt(data, "nn", record.battles);
    TextInt(data, "wins", record.wins);
    TextInt(data, "playerRating", record.playerRating);
    TextInt(data, "kills", record.playerFrags);
    TextInt(data, "dead", record.playerDead);
    Text(data, "name", record.playerName);
    TextInt(data, "playTime", record.playTime);
    if (data.Has("level")) {
        TextInt(data, "level", record.playerLevelIndex);
        // The index counts from 0 and the shown level from 1: "4" gives index 4 and level 5.
        // Without the key both keep their local values, which is why the sum stays inside the
        // test.
        record.playerLevel = record.playerLevelIndex + 1;
    }
    TextInt(data, "playerExp", record.playerExp);
    TextInt(data, "fiChar", record.fiChar);
    TextInt(data, "curskin", record.curskin);
    ValueInt(data, "imhere", record.imhere);
    Text(data, "curchar", record.curProfileItems);
    if (data.Has("curclothes")) record.curclothes = parseClothesString(data["curclothes"].ToString());
    // An array leaves weaponsSetup unset, which differs from a list of empty texts: the latter
    // means that setups were read and none was found.
    if (data.Has("p_weapon") && !data["p_weapon"].isArray()) record.weaponsSetup = parseWeaponsJson(data["p_weapon"]);
    // Needs the final playerId, so it has to follow the reading of "id" above.
    record.clan = ClanOf(data, record.playerId, profile);
    return record;
}

std::vector<std::string> PlayerStatistics::parseWeaponsJson(const engine::Value& data) {
    // The catalogue sets the size, and weapons that the answer does not name keep an empty text.
    // Without a catalogue the list is empty and each member is logged and skipped.
    std::vector<std::string> setups(Velk::IS ? Velk::IS->weaponParams.size() : 0);
    if (!data.isTable()) return setups;
    for (const auto& [key, value] : data.AsTable()) {
        std::string name = key.ToString();
        // Drops the first character and reads the rest as the weapon's number, so "w12" fills slot
        // 12. The range test below guards the index.
        int weapon = name.empty() ? 0 : convert::ToInt32(std::string_view(name).substr(1), 0);
        if (weapon < 0 || weapon >= static_cast<int>(setups.size())) {
            engine::LogError("statistics: there is no weapon {}", weapon);
            continue;
        }
        setups[weapon] = value.ToString();
    }
    return setups;
}

std::vector<int> PlayerStatistics::parseClothesString(std::string_view text) {
    std::vector<int> clothes(kStatisticsClothes, -1);
    std::vector<std::string> parts = engine::Split(text, ';');
    // Stops at the shorter of the two: "5;12" gives 5, 12 and five times -1, and parts after the
    // seventh are ignored.
    for (std::size_t i = 0; i < std::min(parts.size(), kStatisticsClothes); ++i) {
        if (!parts[i].empty()) clothes[i] = convert::ToInt32(parts[i], -1);
    }
    return clothes;
}

void GameParamsScript::GetStatistics(int playerId, engine::Callback<void(const UserStatistic&)> cb) {
    GetStatistics({{"oid", std::to_string(playerId)}}, std::move(cb));
}

void GameParamsScript::GetStatistics(services::wire::RequestFields fields,
                                     engine::Callback<void(const UserStatistic&)> cb) {
    RequestJSON(ServerRequestCode::Statistics, std::move(fields),
                JSONServerCallback(
                    this, [this, cb](const engine::Value& answer) { cb(PlayerStatistics::Decode(answer, *this)); }),
                false);
}

}  // namespace velk
