// The profile's battle bookkeeping around the battle reports: the lose points that steer bot matches, the win
// history of the last 16 battles, the sequence that every client of a room draws alike, and the small battle
// requests.

#include <cmath>

#include <bit>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "game/backend/game_params_script.h"
#include "game/battle/end_game_stats.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/platform/velk_analytics.h"
#include "game/progression/weapon_upgrade.h"
#include "services/wire/battle_report.h"
#include "services/wire/server_code.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

constexpr std::string_view kLosePointsKey = "playerlosepoints";
constexpr std::string_view kWinrateKey = "winrate";
constexpr int kWinHistory = 16;  // battles
// Used when there is no room, or when its name is too short or its seed does not decode.
constexpr unsigned kSeedWithoutRoom = 33231;
// The seed is the fifth and sixth characters of the name.
constexpr std::size_t kRoomSeedAt = 4, kRoomSeedDigits = 2;  // the room name's random seed

}  // namespace

float GameParamsScript::CurrentLosePoints() {
    // Read from the preferences on each call, so the member is only a copy of the last value read
    // or written.
    _currentLosePoints = prefs::GetFloat(kLosePointsKey, 0);
    return _currentLosePoints;
}

void GameParamsScript::SetCurrentLosePoints(float points) {
    _currentLosePoints = points;
    prefs::SetFloat(kLosePointsKey, points);
}

// Two parts are added up: the result of the battle, where anything but a win or a loss counts 0,
// and the kill-death coefficient, where 0 counts as bad. If the steps were 1 and 0.5, a loss with
// a coefficient of 0 would turn 3 points into 4.5, and a win with a positive one would turn 1 into
// 0.
void GameParamsScript::RecalcLosePoints(EndGameType type, float killDeathCoef) {
    float delta = type == EndGameType::lose  ? EndGameLosePointAccrue
                  : type == EndGameType::win ? -EndGameLosePointAccrue
                                             : 0.f;
    delta += killDeathCoef > 0 ? -KdLosePointsAccrue : KdLosePointsAccrue;
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    SetCurrentLosePoints(std::clamp(CurrentLosePoints() + delta, 0.f, std::max(MaxLosePoints, 0.f)));
}

void GameParamsScript::PushWinrate(bool win) {
    // One bit per battle, the newest lowest. The mask keeps the 15 latest before the shift, so the
    // 16th drops out: 101 followed by a win becomes 1011.
    _playerWinrateStack = (win ? 1 : 0) | ((_playerWinrateStack & 0x7FFF) << 1);
    prefs::SetInt(kWinrateKey, _playerWinrateStack);
    // -1 marks the count as stale; playerWinrate() works it out again when next asked.
    _playerWinrate = -1;
}

// Gives the number of wins among the last 16 battles, 0 to 16, and not a share: the bits 1011 give
// 3. Battles not yet played count like losses.
float GameParamsScript::playerWinrate() {
    if (_playerWinrate == -1) {
        _playerWinrate = std::popcount(static_cast<unsigned>(_playerWinrateStack) & ((1u << kWinHistory) - 1));
    }
    return static_cast<float>(_playerWinrate);
}

// Has to run before PushWinrate, which saves over the stored history, and before playerWinrate(),
// whose cached count is not reset here.
void GameParamsScript::LoadBattleHistory() { _playerWinrateStack = prefs::GetInt(kWinrateKey, 0); }

// Returns 0 to 0.99 in steps of 0.01 and moves the sequence on by one. Clients stay alike only if
// each makes the same calls in the same order, so a draw made on one client alone shifts all its
// later ones.
float GameParamsScript::GetPseudoRandValue() {
    // Seeded anew for each room, so that every client of a room draws alike, also from its second room on.
    Room* room = OrdaneNetwork::room();
    std::string roomName = room ? room->Name() : std::string();
    // The same name goes on with the running sequence; a changed one, even back to an earlier
    // room, starts from the seed again.
    if (!_isHaveCode || roomName != _codeRoom) {
        _isHaveCode = true;
        _codeRoom = roomName;
        std::optional<int> seed =
            roomName.size() >= kRoomSeedAt + kRoomSeedDigits
                ? services::wire::DecodeServerCode(std::string_view(roomName).substr(kRoomSeedAt, kRoomSeedDigits))
                : std::nullopt;
        _code = seed ? static_cast<unsigned>(*seed) : kSeedWithoutRoom;
    }
    // From the code 33231 the value is 0.31; the next code is 53627, which gives 0.27.
    float value = static_cast<float>(_code % 100) / 100.f;
    _code = (_code * 45 + 24) & 0xFFFF;
    return value;
}

void GameParamsScript::SendBeginLevel(const std::string& room, int gameType) {
    Request(ServerRequestCode::SendBeginLevel, {{"room", room}, {"gt", std::to_string(gameType)}}, {}, false);
}

// Reports a finished battle and hands the gifts to done when the answer comes. With no backend
// client nothing is sent and done is not called.
void GameParamsScript::SendEndLevel(const std::string& roomName, int gameType, int missionId, const EndGameStats& stats,
                                    ServerCallback done) {
    if (!Velk::SS) {
        engine::LogError("battle report: there is no backend client");
        return;
    }
    // Stays false until an answer with valid totals has been taken over.
    battleReportPaid = false;
    auto text = [](auto number) { return std::to_string(number); };
    services::wire::RequestFields fields{
        {"egt", text(static_cast<int>(stats.endGameType))},
        {"oldexp", text(stats.playerExp)},
        {"deltaexp", text(stats.deltaExp)},
        {"oldfrags", text(stats.playerFrags)},
        {"deltafrags", text(stats.deltaFrags)},
        {"deltakills", text(stats.deltaKills)},
        {"game", text(gameType)},
        {"room", roomName},
        {"mission", text(missionId)},
        {"crc",
         services::wire::BattleReportCheck(std::int64_t{stats.deltaFrags} + stats.deltaKills, Velk::SS->signingKey())},
        {"oldmoney", text(stats.playerMoney1)},
        {"deltamoney", text(stats.deltaMoney)},
        {"oldlevel", text(stats.playerLevel)},
        {"newlevel", text(stats.newLevel)},
        {"dead", text(stats.deadTimes)},
        {"win", text(stats.win)},
        {"place", text(stats.place)},
        {"rating", text(stats.deltaRating)},
        {"bonuses", data::DataUtils::Join(stats.bonuses, ';')},
        {"timestamp", text(Velk::SS->UnixTime())},
    };
    if (stats.wexp) {
        std::vector<int> pairs;
        // Weapon and experience alternate in one flat list: weapon 3 with 120 and weapon 7 with 40
        // give 3;120;7;40.
        for (const auto& [weapon, exp] : *stats.wexp) pairs.insert(pairs.end(), {weapon, exp});
        fields["wexp"] = data::DataUtils::Join(pairs, ';');
    }
    Request(ServerRequestCode::SendEndLevel, std::move(fields),
            ServerCallback(this,
                           [this, done](const std::string& answer) {
                               engine::Log("SendEndLevel Ans: {}", answer);
                               // The totals are read from the front of the answer and the gifts
                               // from its end, each with its own check, so one can succeed without
                               // the other. In an answer of ten parts the totals are parts 2 to 6,
                               // and gifts, cards and weapon experience are 7, 8 and 9, counted
                               // from 0.
                               battleReportPaid = SendLevelDoneDone(answer);
                               std::vector<std::string> parts = engine::Split(answer, '^');
                               if (parts.size() >= 3 && parts[0] == "0") {
                                   endGameGifts = parts[parts.size() - 3];
                                   extraCardsStr = parts[parts.size() - 2];
                                   extraExpStr = parts[parts.size() - 1];
                                   engine::Log("gifts {}, cards {}, weapon experience {}", endGameGifts, extraCardsStr,
                                               extraExpStr);
                                   done(endGameGifts);
                               } else {
                                   endGameGifts = "gift error";
                                   // The caller still gets its call, with nothing but separators,
                                   // so every gift it splits off is empty.
                                   done(";;;;;;;");
                               }
                           }),
            false);
}

// Takes over the profile totals from an answer split at '^': status, a field not read here,
// experience, frags, silver, level and perhaps rating. Returns true only if the status is 0 and
// all the totals are numbers.
bool GameParamsScript::SendLevelDoneDone(const std::string& answer) {
    std::vector<std::string> fields = engine::Split(answer, '^');
    std::optional<int> status = fields.empty() ? std::nullopt : engine::ParseInt(fields[0]);
    if (!status || *status != 0 || fields.size() < 6) {
        engine::Log("battle report: no totals in {}", answer);
        return false;
    }
    std::optional<int> exp = engine::ParseInt(fields[2]), frags = engine::ParseInt(fields[3]),
                       silver = engine::ParseInt(fields[4]), level = engine::ParseInt(fields[5]);
    // An answer without the seventh field leaves the rating as it is.
    std::optional<int> rating = fields.size() >= 7 ? engine::ParseInt(fields[6]) : std::optional<int>(playerRating);
    if (!exp || !frags || !silver || !level || !rating) {
        engine::LogError("battle report: the totals of the answer are no numbers");
        return false;
    }
    // Nothing is assigned until every number has been parsed, so a bad answer cannot leave the
    // profile half updated.
    playerExp = *exp;
    playerFrags = *frags;
    playerMoney = *silver;
    // Must come before playerLevelIndex is overwritten, as the gain is measured against it. From
    // level 4 to 6 with a bonus of 5.7, the gold grows by 2 times 5, that is 10.
    if (*level > playerLevelIndex) {
        VelkAnalytics::SendStat("level_up", *level);
        // The backend gives the level-up gift in gold for each level gained; its answer carries no gold.
        playerMoney3 += static_cast<float>(*level - playerLevelIndex) * std::trunc(newLevelBonus);
    }
    playerLevelIndex = *level;
    playerRating = *rating;
    return true;
}

// Claims the cards left by the last battle report, so SendEndLevel must have been answered first.
void GameParamsScript::SendExtraCards(int giftIndex) {
    engine::Log("Gift log: {} {}", extraCardsStr, giftIndex);
    Request(ServerRequestCode::AdditionalWExpAndCards, {{"gift", extraCardsStr}, {"gindex", std::to_string(giftIndex)}},
            ServerCallback(this,
                           [this](const std::string& answer) {
                               // Cleared whatever the answer says: after a refusal the same cards
                               // cannot be claimed again.
                               extraCardsStr.clear();
                               // A card was chosen, or a video opened them all: an answer without a gift is a refusal.
                               if (answer.empty()) return SayRewardRefused();
                               std::optional<engine::Value> json = engine::ParseJson(answer);
                               // Text that is no JSON and JSON without a text gift are both
                               // treated as a refusal.
                               if (!json || !(*json)["gift"].isText()) {
                                   engine::LogError("Incorrect server answer: {}", answer);
                                   return SayRewardRefused();
                               }
                               engine::Log("Gift:{}", (*json)["gift"].AsText());
                               if (Velk::IS)
                                   Velk::IS->giveMultiple(FastInventar::ParseMultiple((*json)["gift"].AsText(), true),
                                                          false);
                               Velk::SendMonoMessage("ItemsCubesUpdate");  // the balances show the prize at once
                           }),
            false);
}

void GameParamsScript::SendStatTrak() { data::WeaponUpgrade::SendStattrack(); }

void GameParamsScript::SendMatchmakeDrop(CompetitiveBanType type, const std::string& roomKey, int bestRegion) {
    engine::Log("Drop matchmake with type {}", static_cast<int>(type));
    // The drop type goes out as its number, so the enum's values must not be renumbered. No
    // callback is given, so the answer changes nothing here.
    Request(ServerRequestCode::Matchmake,
            {{"drop", std::to_string(static_cast<int>(type))}, {"key", roomKey}, {"srv", std::to_string(bestRegion)}},
            {}, true);
}

}  // namespace velk
