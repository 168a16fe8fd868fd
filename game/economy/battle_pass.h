#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/type.h"
#include "game/core/items/item_descriptors.h"
#include "services/wire/battle_report.h"

/// The battle pass: a season of level cards, each with an experience threshold, a free reward and a VIP reward.
/// Players earn pass experience in battles and collect each reward through the backend; buying the pass for the
/// running season opens the VIP line. The rules read the profile's pass state.
namespace velk {

class GameParamsScript;

struct BPCardParamsObj {
    static void Describe(engine::Type<BPCardParamsObj>& type);

    int id = 0;          // its place in the season
    int experience = 0;  // the pass experience at which it is reached
    ItemStruct item;     // kind None: the free line has no reward here
    ItemStruct itemVIP;
    bool Highlight = false;  // a milestone
};

struct SeasonConfigObj {
    static void Describe(engine::Type<SeasonConfigObj>& type);

    /// Numbers its cards by their places.
    void NumberCards();
    /// Battle experience for a point of pass experience: a quarter less while the pass is bought.
    float MatchExpDivider() const;
    float ExpPriceMultiplier() const { return _expPriceMultiplier; }
    void SetMatchExpDivider(float value) { _matchExpDivider = value; }
    void SetExpPriceMultiplier(float value) { _expPriceMultiplier = value; }

    int SeasonIndex = 0;
    std::vector<std::shared_ptr<BPCardParamsObj>> cards;
    float _matchExpDivider = 50;
    float _expPriceMultiplier = 1;  // gold per point of pass experience when levels are bought
};

/// The pass rules over the profile. Dates are wall-clock seconds of the device's zone: the fields of local time
/// read as if they were UTC.
class BattlePass {
public:
    explicit BattlePass(GameParamsScript& profile) : profile(profile) {}

    /// The profile's season, else the first; none without seasons.
    std::shared_ptr<SeasonConfigObj> CurrentSeason() const;
    /// Nothing when the season's end does not read.
    std::optional<std::int64_t> SeasonEnd() const;
    std::optional<std::int64_t> BattlepassStartTime() const;
    bool IsBattlepassActive() const;
    bool IsBattlepassBought() const;
    /// The first card not yet reached; the card count when all are.
    int GetNextBattlepassCard(bool refresh);
    /// The first card above that much pass experience, as `GetNextBattlepassCard` counts; the card count past the last.
    int NextCardAt(int experience) const;
    int BPCardExp(int index) const;
    /// The first card with a reward on that line, reached and not collected; 0 when none.
    int GetCollectableFreeCard(bool refresh);
    int GetCollectableVipCard(bool refresh);
    int GetCollectableBattlepassCard(bool isVip) {
        return isVip ? GetCollectableVipCard(false) : GetCollectableFreeCard(false);
    }
    int GetNextCollectableBattlepassCard();
    void RefreshBattlepassCards();
    /// Lights "BattlePass_marker" while something waits to be collected.
    void ToggleBattlepassMarker();
    /// The last card that this much experience reaches.
    int GetBattlepassLevelFromExp(int exp) const;
    /// Pass experience for a battle's experience: at most 20.
    int PassExpForBattle(int battleExp) const;
    /// Request 3. A refused answer changes nothing and `onCollected` does not run; `onRefused` does.
    void CollectBPCard(engine::Callback<void()> onCollected, int cardExperience, bool isVip,
                       engine::Callback<void()> onRefused = {});
    /// The card collect answer "mark^line^accepted^rewards". False when refused or unreadable.
    bool ApplyCollectAnswer(const std::string& answer);

    /// Now on the device's wall clock.
    static std::int64_t LocalNow();

    static constexpr int kPassItem = 1;  // the special item that is the pass
    static constexpr int kMostPassExpForBattle = services::wire::kMostBattlePassGain;

private:
    int Collectable(int collected, bool vip) const;

    GameParamsScript& profile;
};

}  // namespace velk
