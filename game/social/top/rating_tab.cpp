#include "game/social/top/rating_tab.h"

#include <algorithm>

#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/rating_config.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"
#include "game/platform/velk_analytics.h"
#include "game/ui/framework/hot_marker.h"

namespace velk {
namespace {

constexpr std::string_view kBadge = "career_menu";

RatingReach ReachOf(const GameParamsScript& profile) {
    return {.bonus = profile.ratingBonus, .normal = profile.ratingBonusAvail(), .highest = profile.ratingMax};
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

std::vector<RatingCardState> RatingCardStates(const std::vector<std::pair<int, bool>>& thresholdAndHof,
                                              const RatingReach& reach) {
    std::vector<RatingCardState> states;
    bool open = true;
    for (const auto& [threshold, hof] : thresholdAndHof) {
        int reached = hof ? reach.highest : reach.normal;
        RatingCardState state{.take = open && reached >= threshold && reach.bonus < threshold,
                              .rewardShown = hof || reach.bonus < threshold,
                              .complete = !hof && reach.bonus >= threshold};
        if (state.take) open = false;
        states.push_back(state);
    }
    return states;
}

void RatingCard::Describe(engine::Type<RatingCard>& type) {
    type.Field("ratingLabel", &RatingCard::ratingLabel)
        .Field("nameLabel", &RatingCard::nameLabel)
        .Field("rewardLabel", &RatingCard::rewardLabel)
        .Field("rankIc", &RatingCard::rankIc)
        .Field("activeSprite", &RatingCard::activeSprite)
        .Field("takePrizeButton", &RatingCard::takePrizeButton)
        .Field("complete", &RatingCard::complete)
        .Message("onClickTakeButton", &RatingCard::onClickTakeButton);
}

void RatingCard::onClickTakeButton() {
    if (engine::Ref<RatingTab> tab = object()->GetInParents<RatingTab>()) tab->onItemClick(*this);
}

void RatingTab::Describe(engine::Type<RatingTab>& type) {
    type.Field("cardTemplate", &RatingTab::cardTemplate)
        .Field("grid", &RatingTab::grid)
        .Field("lineSprite", &RatingTab::lineSprite)
        .Field("ratingMarkerLabel", &RatingTab::ratingMarkerLabel);
}

void RatingTab::Start() {
    MakeCards();
    ValidateButtons();
}

void RatingTab::MakeCards() {
    if (!Velk::GPS || !Velk::GPS->ratingRewardsConf || !grid || !cardTemplate) return;
    const GameParamsScript& profile = *Velk::GPS.get();
    const std::vector<RatingConfigObj::Reward>& rewards = profile.ratingRewardsConf->reward;
    for (std::size_t b = 0; b < rewards.size(); ++b) {
        const RatingConfigObj::Reward& reward = rewards[b];
        engine::Ref<engine::Object> made = engine::Instantiate(cardTemplate, grid);
        made->SetName(fmt::format("card{}", b));
        made->SetActive(true);
        engine::Ref<RatingCard> item = made->Get<RatingCard>();
        if (!item) continue;
        item->hofCard = reward.hofRankLimits != 0;
        item->rating = (item->hofCard ? reward.hofRankLimits : reward.ratingRankLimits) + 1;
        if (item->rewardLabel) item->rewardLabel->SetText(reward.itemcount > 1 ? std::to_string(reward.itemcount) : "");
        if (item->rankIc) {
            item->rankIc->texture = Velk::RM.ligaTexForRating(profile.ratingRankLimits(static_cast<int>(b)));
            item->rankIc->object()->SetActive(item->rankIc->texture != nullptr);
        }
        if (item->nameLabel) {
            item->nameLabel->SetText(profile.rankTextForRating(profile.ratingRankLimits(static_cast<int>(b))));
        }
        card.push_back(item);
    }
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) layout->Reposition();
}

void RatingTab::Enable() {
    if (!Velk::GPS) return;
    ValidateButtons();
    Velk::GPS->RequestJSON(
        ServerRequestCode::RatingConfig, {},
        JSONServerCallback(this,
                           [this](const engine::Value& answer) {
                               if (!answer.isTable() || !Velk::GPS->ratingRewardsConf) return;
                               std::string limits = answer["ratingConfig"].ToString();
                               if (!limits.empty()) {
                                   auto ranks = std::make_shared<RatingConfigObj>(*Velk::GPS->ratingRewardsConf);
                                   ranks->ParseRatingConfig(limits);
                                   Velk::GPS->ratingRewardsConf = std::move(ranks);
                               }
                               ValidateButtons();
                           }),
        false);
}

void RatingTab::ValidateButtons() {
    if (!Velk::GPS) return;
    const GameParamsScript& profile = *Velk::GPS.get();
    int n = static_cast<int>(card.size());
    int rank = profile.rankIntForRating(-1);
    if (lineSprite && n > 1) {
        float fraction = 0;
        if (rank < n - 1) {
            int from = profile.ratingRankLimits(rank - 1), to = profile.ratingRankLimits(rank);
            fraction = to > from ? static_cast<float>(profile.playerRating - from) / static_cast<float>(to - from) : 0;
        }
        lineSprite->fillAmount =
            rank == 0 ? 0 : std::clamp((fraction + rank - 1) / static_cast<float>(n - 1), 0.f, 1.f);
    }
    if (ratingMarkerLabel) ratingMarkerLabel->SetText(std::to_string(profile.playerRating));
    std::vector<std::pair<int, bool>> thresholds;
    for (const engine::Ref<RatingCard>& item : card)
        thresholds.emplace_back(item ? item->rating : 0, item && item->hofCard);
    std::vector<RatingCardState> states = RatingCardStates(thresholds, ReachOf(profile));
    for (int j = 0; j < n; ++j) {
        const engine::Ref<RatingCard>& item = card[static_cast<std::size_t>(j)];
        if (!item) continue;
        if (item->ratingLabel) item->ratingLabel->SetText(std::to_string(profile.ratingRankLimits(j) + 1));
        Show(item->activeSprite, j < rank);
        Show(item->takePrizeButton, states[static_cast<std::size_t>(j)].take);
        if (item->rewardLabel) item->rewardLabel->object()->SetActive(states[static_cast<std::size_t>(j)].rewardShown);
        Show(item->complete, states[static_cast<std::size_t>(j)].complete);
    }
}

void RatingTab::onItemClick(RatingCard& taken) {
    if (!Velk::GPS) return;
    HotMarker::ToggleMark(std::string(kBadge), false);
    Velk::GPS->GainRating(taken.rating);
    VelkAnalytics::SendStat("careerRewardDone", engine::Table{{"t", taken.rating}, {"lv", Velk::GPS->playTime}});
    ValidateButtons();
}

}  // namespace velk
