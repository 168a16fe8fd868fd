/*
 * Derives the state of the battle pass from the profile: whether the season runs, whether the pass
 * is bought, which card comes next and which rewards can be collected. Cards are found by
 * comparing their experience thresholds with the profile's pass experience and its two collected
 * marks. The resulting indexes are cached in the profile, where a value below 1 is worked out
 * afresh on each call. After a collect answer changes the marks, RefreshBattlepassCards() must
 * run, or the old indexes stay in use.
 */
#include "game/economy/battle_pass.h"

#include <cmath>

#include "engine/base/clock.h"
#include "engine/base/date.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/ui/framework/hot_marker.h"
#include "services/wire/battle_report.h"

namespace velk {
namespace {

constexpr std::int64_t kDay = 86400;  // seconds

/// Unix seconds as the device's wall clock.
std::int64_t LocalWall(double unixSeconds) {
    // At UTC+3, Unix second 0 reads 03:00 on the wall clock and gives 10800. Such values compare
    // only with other wall-clock values, not with Unix time.
    return static_cast<std::int64_t>(engine::Date::Local(unixSeconds).ToUnix());
}

}  // namespace

void BPCardParamsObj::Describe(engine::Type<BPCardParamsObj>& type) {
    type.Field("experience", &BPCardParamsObj::experience)
        .Field("item", &BPCardParamsObj::item)
        .Field("itemVIP", &BPCardParamsObj::itemVIP)
        .Field("Highlight", &BPCardParamsObj::Highlight);
}

void SeasonConfigObj::Describe(engine::Type<SeasonConfigObj>& type) {
    type.Field("SeasonIndex", &SeasonConfigObj::SeasonIndex)
        .Field("cards", &SeasonConfigObj::cards)
        .Field("matchExpDivider", &SeasonConfigObj::_matchExpDivider)
        .Field("expPriceMultiplier", &SeasonConfigObj::_expPriceMultiplier);
}

void SeasonConfigObj::NumberCards() {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // An empty entry is skipped but still uses up its number, so an id always equals the
        // card's index.
        if (cards[i]) cards[i]->id = static_cast<int>(i);
    }
}

float SeasonConfigObj::MatchExpDivider() const {
    // Asks the global profile, as a season holds no link to its own. The default divider of 50
    // becomes 37.5 while the pass is bought.
    bool bought = Velk::GPS && BattlePass(*Velk::GPS.get()).IsBattlepassBought();
    return bought ? _matchExpDivider * static_cast<float>(services::wire::kBoughtDividerShare) : _matchExpDivider;
}

std::int64_t BattlePass::LocalNow() { return LocalWall(engine::Clock::Unix()); }

std::shared_ptr<SeasonConfigObj> BattlePass::CurrentSeason() const {
    for (const auto& season : profile.seasonItems) {
        if (season && season->SeasonIndex == profile.currentSeasonIndex) return season;
    }
    return profile.seasonItems.empty() ? nullptr : profile.seasonItems.front();
}

std::optional<std::int64_t> BattlePass::SeasonEnd() const { return data::DataUtils::ParseDateTime(profile.nextBP); }

std::optional<std::int64_t> BattlePass::BattlepassStartTime() const {
    std::optional<std::int64_t> end = SeasonEnd();
    if (!end) return std::nullopt;
    // Widened before multiplying, so the product is formed in 64 bits; 30 days are 2592000
    // seconds.
    return *end - std::int64_t{profile.daysBP} * kDay;
}

bool BattlePass::IsBattlepassActive() const {
    std::optional<std::int64_t> start = BattlepassStartTime(), end = SeasonEnd();
    std::int64_t now = LocalNow();
    // Both ends belong to the season.
    return start && end && *start <= now && now <= *end;
}

bool BattlePass::IsBattlepassBought() const {
    std::optional<std::int64_t> start = BattlepassStartTime(), end = SeasonEnd();
    if (!start || !end || kPassItem >= static_cast<int>(profile.inventarSpecItems.size())) return false;
    std::int64_t expiry = LocalWall(profile.inventarSpecItems[kPassItem]);
    // The pass counts as bought when its expiry falls within this season, so one that ran out
    // before the season began does not carry over. The present time plays no part.
    return *start <= expiry && expiry <= *end;
}

int BattlePass::GetNextBattlepassCard(bool refresh) {
    int& cached = profile._nextBattlepassCard;
    if (cached >= 1 && !refresh) return cached;
    return cached = NextCardAt(profile.battlepassExp);
}

int BattlePass::NextCardAt(int experience) const {
    std::shared_ptr<SeasonConfigObj> season = CurrentSeason();
    if (!season) return 0;
    int count = static_cast<int>(season->cards.size());
    for (int i = 0; i < count; ++i) {
        // The comparison is strict: with thresholds 0, 100 and 250, experience 100 has reached
        // card 1 and gives 2, while 300 gives the count, 3.
        if (season->cards[i] && season->cards[i]->experience > experience) return i;
    }
    return count;
}

int BattlePass::BPCardExp(int index) const {
    std::shared_ptr<SeasonConfigObj> season = CurrentSeason();
    if (index < 0 || !season || season->cards.empty()) return 0;
    // An index past the end takes the last card, so the card count that NextCardAt() returns when
    // all are reached is still accepted. Negative indexes were turned away above, before the
    // conversion to an unsigned type.
    const auto& card = season->cards[std::min<std::size_t>(index, season->cards.size() - 1)];
    return card ? card->experience : 0;
}

int BattlePass::Collectable(int collected, bool vip) const {
    std::shared_ptr<SeasonConfigObj> season = CurrentSeason();
    if (!season) return 0;
    for (std::size_t i = 0; i < season->cards.size(); ++i) {
        const auto& card = season->cards[i];
        if (!card) continue;
        const ItemStruct& reward = vip ? card->itemVIP : card->item;
        // `collected` is an experience mark, not a card index. With thresholds 0, 100 and 250, a
        // mark of 100 and experience 300, card 2 is the answer if it has a reward on this line.
        if (reward.typeItem != InventarType::None && card->experience > collected &&
            card->experience <= profile.battlepassExp) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int BattlePass::GetCollectableFreeCard(bool refresh) {
    int& cached = profile._nextCollectableFreeCard;
    if (cached >= 1 && !refresh) return cached;
    return cached = Collectable(profile.bonusCollected, false);
}

int BattlePass::GetCollectableVipCard(bool refresh) {
    int& cached = profile._nextCollectableVipCard;
    if (cached >= 1 && !refresh) return cached;
    return cached = Collectable(profile.bonusCollectedVip, true);
}

int BattlePass::GetNextCollectableBattlepassCard() {
    int free = GetCollectableFreeCard(false);
    if (!IsBattlepassBought()) return free;
    int vip = GetCollectableVipCard(false);
    // Zero means no card, so the smaller index counts only when both lines have one: 2 and 3 give
    // 2, but 0 and 3 give 3.
    return free != 0 && vip != 0 ? std::min(free, vip) : std::max(free, vip);
}

void BattlePass::RefreshBattlepassCards() {
    GetCollectableVipCard(true);
    GetCollectableFreeCard(true);
    GetNextBattlepassCard(true);
}

void BattlePass::ToggleBattlepassMarker() {
    int next = GetNextCollectableBattlepassCard();
    // A profile with nothing collected on either line is marked too, whatever its experience.
    bool waiting = (next != 0 && profile.battlepassExp >= BPCardExp(next)) ||
                   (profile.bonusCollected == 0 && profile.bonusCollectedVip == 0);
    HotMarker::ToggleMark("BattlePass_marker", waiting);
}

int BattlePass::GetBattlepassLevelFromExp(int exp) const {
    std::shared_ptr<SeasonConfigObj> season = CurrentSeason();
    if (exp < 1 || !season) return 0;
    int level = 0;
    // Card 0 stands for level 0, so the count starts at 1. It stops at the first card out of reach
    // or missing, which relies on rising thresholds: 0, 100 and 250 with experience 249 give level
    // 1.
    for (std::size_t i = 1; i < season->cards.size(); ++i) {
        if (!season->cards[i] || season->cards[i]->experience > exp) break;
        level = static_cast<int>(i);
    }
    return level;
}

int BattlePass::PassExpForBattle(int battleExp) const {
    std::shared_ptr<SeasonConfigObj> season = CurrentSeason();
    return services::wire::BattlePassGain(battleExp, season ? season->MatchExpDivider() : 0);
}

bool BattlePass::ApplyCollectAnswer(const std::string& answer) {
    std::vector<std::string> fields = engine::Split(answer, '^');
    std::optional<int> mark = fields.empty() ? std::nullopt : engine::ParseInt(fields[0]);
    // The size is tested before fields[2] is read, and the mark before anything is given, so a bad
    // answer leaves the profile untouched. An answer starting "250^1^1^" sets the VIP mark to 250.
    if (fields.size() < 4 || fields[2] != "1" || !mark) {
        engine::Log("Not valid card.Server answer {}", answer);
        return false;
    }
    if (Velk::IS) Velk::IS->giveMultiple(FastInventar::ParseMultiple(fields[3], true), true);
    (fields[1] == "1" ? profile.bonusCollectedVip : profile.bonusCollected) = *mark;
    return true;
}

void BattlePass::CollectBPCard(engine::Callback<void()> onCollected, int cardExperience, bool isVip,
                               engine::Callback<void()> onRefused) {
    profile.Request(ServerRequestCode::CollectBattlepass,
                    {{"exp", std::to_string(cardExperience)}, {"vip", isVip ? "1" : "0"}},
                    ServerCallback(&profile,
                                   [onCollected, onRefused](const std::string& answer) {
                                       // The answer comes after this short-lived BattlePass may be
                                       // gone, so the lambda captures only the callbacks and
                                       // builds a new one over the global profile.
                                       if (!Velk::GPS) return;
                                       BattlePass pass(*Velk::GPS.get());
                                       if (!pass.ApplyCollectAnswer(answer)) {
                                           if (onRefused) onRefused();
                                           return;
                                       }
                                       // The marks are already updated here but the cached card
                                       // indexes are not, so a callback that needs them must ask
                                       // with refresh.
                                       onCollected();
                                       // Done before the messages go out, so that listeners find
                                       // the new indexes.
                                       pass.RefreshBattlepassCards();
                                       Velk::SendMonoMessage("ItemsCubesUpdate");
                                       Velk::SendMonoMessage("WeaponsUpdate");
                                       Velk::SendMonoMessage("NotifyUpdate");
                                   }),
                    false);
}

}  // namespace velk
