// The battle's result: the bonus counting during the battle, the result record at its end, the rating change and the
// weapon experience that the battle adds.

#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/backend/rating_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/battle_result.h"
#include "game/battle/modes/mode_config.h"
#include "game/core/items/inventory_script.h"
#include "game/core/level_curve.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/economy/offer_box.h"
#include "game/hud/hud_events.h"
#include "game/hud/ui_hud.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

using EndGameType = EndGameStats::EndGameType;

// The lower rating bound for a mode that has no configuration row; see RatingBounds.
constexpr float kRatingMinWithoutConfig = 5;
constexpr std::string_view kMissionIcon = "flag";

// Counters that change outside a battle controller's reach award through the one in the slot.
const bool kCountersHooked = [] {
    // Installed during static initialization, before a controller exists. The slot is therefore
    // read at each call, and a change made while it is empty awards nothing.
    BonusCounters::defaultRecount() = [](BonusVariableType type, int oldValue, int newValue) {
        if (Velk::BCS) Velk::BCS->RecountBonuses(type, oldValue, newValue);
    };
    return true;
}();

// Without a holder or a chosen map the room counts as public.
bool PrivateRoom() { return Velk::OH && Velk::OH->tempMap && Velk::OH->tempMap->privateRoom(); }

}  // namespace

// Turns one counter's step from the old to the new value into awards. The ids index bonusParams,
// and each award is counted for the result screen, adds its experience to the pawn's points and is
// shown and announced at once.
void BattleControllerScript::RecountBonuses(BonusVariableType type, int oldValue, int newValue) {
    if (!Velk::GPS) return;
    const std::vector<BonusParams>& rows = Velk::GPS->bonusParams;
    for (int id : AwardedBonuses(rows, type, oldValue, newValue)) {
        // The list follows the profile's bonus table and only grows, so counts gathered earlier
        // survive.
        if (bonusesInRound.size() < rows.size()) bonusesInRound.resize(rows.size());
        ++bonusesInRound[id];
        // These points are what CalcGameStats later turns into experience and money.
        if (ps) ps->points += rows[id].experience;
        if (hud) {
            engine::Ref<HUDBonus> list = gameType == GameType::gungame ? hud->gungameBonus : hud->bonus;
            if (list) list->ShowBonus(id, newValue);
        }
        if (Velk::OH) Velk::OH->object()->SendDown("GainBonus", id);
    }
}

// Resets only the counters; the awards already gathered in bonusesInRound are not touched here.
void BattleControllerScript::ResetAllBonuses() { bonusCounters.Reset(); }

// Fills two parallel lists, one icon and one text per line, so each step must add to both. They
// are cleared before the early return, so a private room or a missing pawn shows no lines instead
// of old ones.
void BattleControllerScript::SumRoundBonuses(EndGameType type) {
    sumBonusesTex.clear();
    sumBonusesStr.clear();
    if (PrivateRoom() || !ps) return;
    if (gameType == GameType::mission && type == EndGameType::win) {
        sumBonusesTex.emplace_back(kMissionIcon);
        sumBonusesStr.push_back(Localize::T("mission_done"));
    }
    const std::vector<std::string>& names = Localize::TT("bonusName");
    for (std::size_t id = 0; id < bonusesInRound.size(); ++id) {
        int count = bonusesInRound[id];
        if (count <= 0) continue;
        // Takes the localized name if there is one, then the name from the bonus table, and else
        // an empty text.
        std::string name = id < names.size() && !names[id].empty()           ? names[id]
                           : Velk::GPS && id < Velk::GPS->bonusParams.size() ? Velk::GPS->bonusParams[id].name
                                                                             : std::string();
        // The count appears in the text only from the second award on.
        if (count >= 2) name = BonusText(name, count);
        sumBonusesTex.push_back(
            BonusIcon(Velk::GPS ? std::span<const BonusParams>(Velk::GPS->bonusParams) : std::span<const BonusParams>(),
                      static_cast<int>(id)));
        sumBonusesStr.push_back(std::move(name));
    }
}

// The mode's own reward settings win over the profile's, and without either the defaults apply.
RewardBattleConfigObj BattleControllerScript::rewardBattleConfig() const {
    if (std::shared_ptr<GameTypeConfigObj> own = modes::RowConfig(); own && own->rewardConfig)
        return *own->rewardConfig;
    return Velk::GPS && Velk::GPS->rewardBattleConfig ? *Velk::GPS->rewardBattleConfig : RewardBattleConfigObj{};
}

// Builds the local result record: first the points become a reward under the rules gathered below,
// then level and rating follow from it. TakePaidResult later replaces these numbers with those the
// backend has paid.
EndGameStats BattleControllerScript::CalcGameStats(EndGameType type) {
    SumRoundBonuses(type);
    int points = ps ? ps->points : 0, frags = ps ? ps->frags : 0, kills = ps ? ps->kills : 0,
        deaths = ps ? ps->deadTimes : 0;
    GameParamsScript* profile = Velk::GPS.get();

    BattleResult::RewardRules rules;
    rules.finished = type != EndGameType::exit;
    rules.battle = rewardBattleConfig();
    rules.privateRoom = PrivateRoom();
    rules.doubled = data::OfferBox::DropRunning();
    if (profile) {
        // The upper limit on bucks comes from the profile's settings even where the mode brings
        // its own reward settings.
        rules.maxBucksReward = profile->rewardBattleConfig ? profile->rewardBattleConfig->maxBucksReward : 0;
        rules.pointsToMoney = profile->pointsToMoney;
        std::shared_ptr<CharDescObj> character = profile->playerCharDesc();
        if (ps && character && character->setPerk == CharDescObj::CharPerk::MoneyBonus && ps->playerConfig)
            rules.moneyPerk = ps->playerConfig->addMoneyPerk;
        if (profile->isVIP()) rules.vipBonus = profile->vipBonus;
        // The offer and the double mode are joined by "or", so both together still double only
        // once.
        rules.doubled = rules.doubled || profile->isModeX2(gameType, static_cast<GameParamsScript::EndGameType>(type));
    }
    BattleResult::Reward reward = BattleResult::CalcReward(points, rules);
    // A private battle reports no kills or deaths. The reward above is worked out from the points
    // and the rules, so clearing these here does not change it.
    if (rules.privateRoom) frags = kills = deaths = 0;
    engine::Log("endGameExp:{}", reward.exp);

    int playerExp = profile ? profile->playerExp : 0;
    int levelIndex = profile ? profile->playerLevelIndex : 0;
    // The level is looked up for the experience after the battle, old plus earned. Without a
    // profile 100 serves as the highest level.
    int newLevel = LevelCurve::GetLevel(reward.exp + playerExp, levelIndex, profile ? profile->levelMaxAvail : 100);
    EndGameStats stats(playerExp, reward.exp, profile ? profile->playerFrags : 0, frags,
                       profile ? profile->playerMoney : 0, reward.money, levelIndex, newLevel, bonusesInRound, kills,
                       0);
    stats.endGameType = type;
    stats.gameType = static_cast<int>(gameType);
    stats.deadTimes = deaths;
    if (ps) stats.wexp = ps->collectedWeaponExp();
    // A won battle counts as won whatever the mode adds; the modes may still mark other endings.
    stats.win = type == EndGameType::win ? 1 : 0;
    stats.place = RatingPlaceOfLocalPlayer();
    stats.deltaRating = rules.privateRoom ? 0 : CalcDeltaRating(type);
    // Must follow the change: a rating of 1200 with a change of -15 gives 1185. TakePaidResult
    // relies on this sum to get the old rating back.
    stats.newRating = (profile ? profile->playerRating : 0) + stats.deltaRating;
    return stats;
}

// Takes the raw change for the ending and place and passes it through the limits for the player's
// rating, rank and kill ratio. A draw returns 0 at once, so no limit can turn it into a change.
int BattleControllerScript::CalcDeltaRating(EndGameType type) {
    if (type == EndGameType::draw) return 0;
    float r = static_cast<float>(_CalcDeltaRatingWithoutRank(type));
    GameParamsScript* profile = Velk::GPS.get();
    int rating = profile ? profile->playerRating : 0;
    BattleResult::RatingLimits limits{.rating = rating};
    // The kill ratio matters only below the rating set for this check; players at or above it are
    // not tested.
    if (profile && rating < profile->minimumRatingForPVP) {
        float kd = 1;
        if (ps) {
            // Without deaths the ratio stays 1 however many frags there are, which avoids a
            // division by zero; 3 frags and 6 deaths give 0.5.
            if (ps->deadTimes > 0) kd = static_cast<float>(ps->frags) / static_cast<float>(ps->deadTimes);
            engine::Log("{}", engine::Format("Bad KD FIX {0} {1}/{2}", kd, ps->frags, ps->deadTimes));
        }
        limits.poorKills = kd < profile->minKDForPVP;
    }
    auto [base, min] = RatingBounds();
    limits.cap = min + base;
    if (profile && profile->ratingRewardsConf) {
        int rank = profile->rankIntForRating(rating);
        const std::vector<float>& muls = profile->ratingRewardsConf->rankRatingMul;
        // A rank outside the table keeps the default multiplier.
        if (rank >= 0 && rank < static_cast<int>(muls.size())) limits.rankMul = muls[rank];
    }
    return BattleResult::LimitRatingChange(r, limits);
}

int BattleControllerScript::_CalcDeltaRatingWithoutRank(EndGameType type) {
    auto [base, min] = RatingBounds();
    // Leaving or losing the connection costs the whole base, whatever the place; a fraction of the
    // base is cut off.
    if (type == EndGameType::exit || type == EndGameType::netError) return -static_cast<int>(base);
    int own = playerOnlineId();
    if (gameMode == GameMode::teams) {
        int team = ps ? ps->getTeam() : -1;
        // Here n counts the rows of the own team and i is the player's position among them in
        // table order. With the team at table positions 0, 2 and 5 and the player at 5, i is 2 and
        // n is 3.
        int n = 0, i = 0;
        for (const std::shared_ptr<PlayerInfo>& row : playersInfo) {
            if (!row || row->Team != team) continue;
            if (row->onlineId == own) i = n;
            ++n;
        }
        return BattleResult::TeamRatingChange(i, n, type == EndGameType::win, base, min);
    }
    int rows = static_cast<int>(playersInfo.size());
    // Last place is assumed until the own row is found.
    int i = rows - 1;
    for (int at = 0; at < rows; ++at) {
        if (playersInfo[at] && playersInfo[at]->onlineId == own) {
            i = at;
            break;
        }
    }
    // An empty table leaves i at -1, which is raised to 0.
    return BattleResult::PlaceRatingChange(std::max(i, 0), rows, base);
}

void BattleControllerScript::SaveWeaponExp(const std::map<int, int>& paid) {
    if (!Velk::GPS) return;
    for (const auto& [weapon, exp] : paid) Velk::GPS->weaponExp.AddExp(weapon, exp);
}

// Handles the backend's answer to the result. StatsSent is set last, so code that waits for it
// finds both the gift and the paid numbers in place.
void BattleControllerScript::SendLevelDoneDone(const std::string& answer) {
    engine::Log("Gift:{}", answer);
    std::vector<FastInventarCnt> gift = FastInventar::ParseMultiple(answer, true);
    // A battle without prizes must still say so, or the cards would wait for them for ever.
    if (gift.empty()) gift.push_back({FastInventar::NONE, 0});
    endGameGift = std::move(gift);
    TakePaidResult();
    StatsSent = true;
}

// Replaces the locally calculated gains by the difference between the profile as it is now and the
// values recorded at the battle's end. It does nothing without a profile or a result record.
void BattleControllerScript::TakePaidResult() {
    GameParamsScript* profile = Velk::GPS.get();
    ObjectsHolderScript::TempMap* map = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap.get() : nullptr;
    if (!profile || !map || !map->endGameStats) return;
    EndGameStats& stats = *map->endGameStats;
    if (profile->battleReportPaid) {
        // With 1000 experience recorded and 1180 in the profile the gain is 180; a profile below
        // the recorded value shows 0 and no loss.
        stats.deltaExp = std::max(profile->playerExp - stats.playerExp, 0);
        stats.newLevel = profile->playerLevelIndex;
        stats.deltaMoney = std::max(profile->playerMoney - stats.playerMoney1, 0);
        // The bracket gives back the rating before the battle. A record of 1215 with a change of
        // 15 means 1200, so a profile at 1210 yields 10. The next line overwrites newRating and
        // must therefore come second.
        stats.deltaRating = profile->playerRating - (stats.newRating - stats.deltaRating);
        stats.newRating = profile->playerRating;
        // The answer names what each weapon gained within the battle's bounds.
        std::map<int, int> weapons;
        for (const auto& [weapon, gain] : PlayerScript::ParseWeaponExp(profile->extraExpStr)) {
            if (gain > 0) weapons[weapon] = gain;
        }
        SaveWeaponExp(weapons);
        stats.wexp = std::move(weapons);
    } else {
        stats.wexp.reset();
        stats.deltaExp = 0;
        stats.newLevel = stats.playerLevel;
        stats.deltaMoney = 0;
        // An unpaid battle is taken back completely. The change has to be subtracted before it is
        // set to 0, or the record would keep the rating that was never granted.
        stats.newRating -= stats.deltaRating;
        stats.deltaRating = 0;
    }
    // The backend stores the same gain from the same experience.
    if (!map->privateRoom()) profile->battlepassExp += BattlePass(*profile).PassExpForBattle(stats.deltaExp);
}

// Returns the base first and the minimum second; callers unpack the pair in that order.
std::pair<float, float> BattleControllerScript::RatingBounds() const {
    if (std::shared_ptr<GameTypeConfigObj> config = modes::RowConfig()) {
        return {static_cast<float>(config->ratingBase), config->ratingMin};
    }
    return {static_cast<float>(baseRating), kRatingMinWithoutConfig};
}

// Gives a place counted from 0. The mode decides if there is one; otherwise it is the row's
// position, the last row if the player is not found, and 0 for an empty table.
int BattleControllerScript::RatingPlaceOfLocalPlayer() const {
    if (gameTypeController) return gameTypeController->RatingPlace();
    int own = playerOnlineId();
    int rows = static_cast<int>(playersInfo.size());
    for (int at = 0; at < rows; ++at) {
        if (playersInfo[at] && playersInfo[at]->onlineId == own) return at;
    }
    return std::max(rows - 1, 0);
}

}  // namespace velk
