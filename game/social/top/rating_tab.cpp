/*
 * Lays out one reward card per entry of the rating configuration and keeps take buttons, progress
 * line, marker and reset countdown in step with the player's profile. Start builds the cards, and
 * ValidateButtons then derives what they show from the profile; it runs again on enable, after the
 * backend's answer and after a claim. Enable also scrolls to the player's rank and asks for fresh
 * limits and the reset time. RatingCardStates and SpringOffset are plain calculations that touch
 * no widget, so the rules for claiming and scrolling can be followed apart from the scene.
 */
#include "game/social/top/rating_tab.h"

#include <algorithm>

#include "engine/base/clock.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/spring.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/backend/rating_config.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/velk_analytics.h"
#include "game/social/top/time_left.h"
#include "game/ui/framework/hot_marker.h"

namespace velk {
namespace {

constexpr std::string_view kBadge = "career_menu";
constexpr float kSpringStrength = 6;

RatingReach ReachOf(const GameParamsScript& profile) {
    return {.bonus = profile.ratingBonus, .normal = profile.ratingBonusAvail(), .highest = profile.ratingMax};
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// The cards must come in claiming order, because the walk hands the take button to the first one
// that qualifies. With thresholds 101, 201, 301, none of them hof, a bonus of 101 and a normal
// rating of 250, the first card is complete, the second gets the button and the third still shows
// its reward.
std::vector<RatingCardState> RatingCardStates(const std::vector<std::pair<int, bool>>& thresholdAndHof,
                                              const RatingReach& reach) {
    std::vector<RatingCardState> states;
    bool open = true;
    for (const auto& [threshold, hof] : thresholdAndHof) {
        // A hof card is measured against the highest rating, the others against the normal one, so
        // the same number can open one kind and not the other.
        int reached = hof ? reach.highest : reach.normal;
        // A hof card keeps its reward visible and never turns complete, even when the bonus has
        // passed its threshold; other cards swap the reward for the complete mark at that point.
        RatingCardState state{.take = open && reached >= threshold && reach.bonus < threshold,
                              .rewardShown = hof || reach.bonus < threshold,
                              .complete = !hof && reach.bonus >= threshold};
        // Later cards lose the button even if they are reached as well: with a bonus of 0 and a
        // rating of 250, card 101 may be taken and card 201 has to wait.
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
        .Field("rewardTx", &RatingCard::rewardTx)
        .Field("activeSprite", &RatingCard::activeSprite)
        .Field("takePrizeButton", &RatingCard::takePrizeButton)
        .Field("complete", &RatingCard::complete)
        .Message("onClickTakeButton", &RatingCard::onClickTakeButton);
}

void RatingCard::onClickTakeButton() {
    // The card holds no link to its tab and looks it up among its parents, so a press on a card
    // outside a RatingTab does nothing.
    if (engine::Ref<RatingTab> tab = object()->GetInParents<RatingTab>()) tab->onItemClick(*this);
}

void RatingTab::Describe(engine::Type<RatingTab>& type) {
    type.Field("cardTemplate", &RatingTab::cardTemplate)
        .Field("grid", &RatingTab::grid)
        .Field("lineSprite", &RatingTab::lineSprite)
        .Field("lineBgSprite", &RatingTab::lineBgSprite)
        .Field("ratingMarkerLabel", &RatingTab::ratingMarkerLabel)
        .Field("resetRatingInfoLabel", &RatingTab::resetRatingInfoLabel);
}

// The order matters, since ValidateButtons walks the cards that MakeCards has stored.
void RatingTab::Start() {
    MakeCards();
    ValidateButtons();
}

void RatingTab::MakeCards() {
    // Without a configuration, grid or template the card list stays empty, which ValidateButtons
    // and SpringTo both accept.
    if (!Velk::GPS || !Velk::GPS->ratingRewardsConf || !grid || !cardTemplate) return;
    const GameParamsScript& profile = *Velk::GPS.get();
    const std::vector<RatingConfigObj::Reward>& rewards = profile.ratingRewardsConf->reward;
    for (std::size_t b = 0; b < rewards.size(); ++b) {
        const RatingConfigObj::Reward& reward = rewards[b];
        engine::Ref<engine::Object> made = engine::Instantiate(cardTemplate, grid);
        made->SetName(fmt::format("card{}", b));
        made->SetActive(true);
        engine::Ref<RatingCard> item = made->Get<RatingCard>();
        // The copies share one template, so they either all carry a RatingCard or none does. That
        // keeps a card's index equal to its reward's index, on which ValidateButtons relies when
        // it asks for limits by position.
        if (!item) continue;
        item->hofCard = reward.hofRankLimits != 0;
        // Limits are the last rating below the reward, so the threshold lies one above: a limit of
        // 100 makes a card that needs 101.
        item->rating = (item->hofCard ? reward.hofRankLimits : reward.ratingRankLimits) + 1;
        // A single item shows no count.
        if (item->rewardLabel) item->rewardLabel->SetText(reward.itemcount > 1 ? std::to_string(reward.itemcount) : "");
        if (item->rewardTx) {
            // A reward without an item is money and takes the first money icon; with no icon
            // loaded the texture is null and the next line hides the object.
            item->rewardTx->texture = reward.item                  ? Velk::RM.gameItemsTex[reward.item->id]
                                      : Velk::RM.moneyIcon.empty() ? nullptr
                                                                   : Velk::RM.moneyIcon[0];
            item->rewardTx->object()->SetActive(item->rewardTx->texture != nullptr);
        }
        if (item->rankIc) {
            // The limit at index b is the upper end of that rank, so icon and name are both looked
            // up by the rank's highest rating.
            item->rankIc->texture = Velk::RM.ligaTexForRating(profile.ratingRankLimits(static_cast<int>(b)));
            item->rankIc->object()->SetActive(item->rankIc->texture != nullptr);
        }
        if (item->nameLabel) {
            item->nameLabel->SetText(profile.rankTextForRating(profile.ratingRankLimits(static_cast<int>(b))));
        }
        card.push_back(item);
    }
    // Done once after the loop, when all the cards are in the grid.
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) layout->Reposition();
}

// With a window from 0 to 300 and a card of 100 at 400, an inner card moves by 150 - 450 = -300 to
// the centre, while an end card moves by 300 - 500 = -200, just until its far edge fits. An end
// card already inside stays where it is.
float SpringOffset(float viewStart, float viewSize, float cardStart, float cardSize, bool endCard) {
    if (!endCard) return viewStart + viewSize / 2 - (cardStart + cardSize / 2);
    if (cardStart < viewStart) return viewStart - cardStart;
    if (cardStart + cardSize > viewStart + viewSize) return viewStart + viewSize - (cardStart + cardSize);
    return 0;
}

// Shows what the profile already knows at once and corrects it when the answer arrives, so the tab
// doesn't wait for the backend.
void RatingTab::Enable() {
    if (!Velk::GPS) return;
    ValidateButtons();
    // A scroll left from an earlier enable is stopped first, or two routines would set targets for
    // the same row.
    springing.Stop();
    springing = StartRoutine(SpringTo(Velk::GPS->rankIntForRating(-1)));
    Velk::GPS->RequestJSON(
        ServerRequestCode::RatingConfig, {},
        JSONServerCallback(this,
                           [this](const engine::Value& answer) {
                               // The configuration is checked again here because the answer comes
                               // later, and it is copied below.
                               if (!answer.isTable() || !Velk::GPS->ratingRewardsConf) return;
                               if (answer.Has("reset")) {
                                   // A reset time that can't be parsed leaves the previous one in
                                   // place.
                                   if (std::optional<double> reset = ParseResetTime(answer["reset"].ToString()))
                                       _reset = reset;
                               }
                               std::string limits = answer["ratingConfig"].ToString();
                               if (!limits.empty()) {
                                   // The shared configuration is not edited in place: the limits
                                   // are parsed into a copy which then replaces it. Other holders
                                   // of the old pointer keep a consistent object, and values the
                                   // parser doesn't touch carry over.
                                   auto ranks = std::make_shared<RatingConfigObj>(*Velk::GPS->ratingRewardsConf);
                                   ranks->ParseRatingConfig(limits);
                                   Velk::GPS->ratingRewardsConf = std::move(ranks);
                               }
                               // New limits can change the labels and the line, so all of it is
                               // derived again.
                               ValidateButtons();
                           }),
        false);
}

void RatingTab::Update() {
    if (!resetRatingInfoLabel) return;
    // Evaluated on each update, so the label appears as soon as the reset time is known and counts
    // down without a timer of its own.
    resetRatingInfoLabel->object()->SetActive(_reset.has_value());
    if (_reset) {
        resetRatingInfoLabel->SetText(fmt::format("{} {}", Localize::T("ui_careerratingresetbefore"),
                                                  TimeLeftText(*_reset - engine::Clock::Unix())));
    }
}

engine::Routine RatingTab::SpringTo(int index) {
    // The measurements below need the grid's final positions, so a frame passes first; the card
    // list is checked after the wait for the same reason.
    co_await engine::NextFrame();
    if (card.empty() || !grid) co_return;
    // The rank can lie past the last card: rank 7 with five cards scrolls to index 4, and a
    // negative rank to index 0.
    auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(card.size()) - 1));
    // What moves is the grid's parent, which has to carry both the clipping panel and the scroll
    // view.
    engine::Ref<engine::Object> row = grid->parent();
    engine::Ref<engine::Panel> panel = row ? row->Get<engine::Panel>() : engine::Ref<engine::Panel>();
    engine::Ref<engine::ScrollView> scroll = row ? row->Get<engine::ScrollView>() : engine::Ref<engine::ScrollView>();
    engine::Ref<engine::Widget> shown =
        card[at] ? card[at]->object()->Get<engine::Widget>() : engine::Ref<engine::Widget>();
    if (!panel || !scroll || !shown) co_return;
    engine::Rect local = panel->clipRect();
    // The window is brought into screen space, because the card's rect is given there too.
    engine::Vec2 viewMin = panel->ToScreen(local.min());
    engine::Vec2 viewSize = local.size() * panel->screenScale();
    const engine::Rect& cardRect = shown->screenRect();
    bool endCard = at == 0 || at + 1 == card.size();
    engine::Vec3 target = row->localPosition();
    using Movement = engine::ScrollView::Movement;
    // The offset is in screen units and the row's position in local ones, hence the division: -300
    // on screen at a scale of 2 moves the row by -150. An axis the scroll view doesn't move along
    // keeps its position.
    if (scroll->movement != Movement::Vertical) {
        target.x += SpringOffset(viewMin.x, viewSize.x, cardRect.x, cardRect.width, endCard) / panel->screenScale().x;
    }
    if (scroll->movement != Movement::Horizontal) {
        target.y += SpringOffset(viewMin.y, viewSize.y, cardRect.y, cardRect.height, endCard) / panel->screenScale().y;
    }
    engine::SpringPanel::Begin(*row, target, kSpringStrength);
}

void RatingTab::ValidateButtons() {
    if (!Velk::GPS) return;
    const GameParamsScript& profile = *Velk::GPS.get();
    int n = static_cast<int>(card.size());
    int rank = profile.rankIntForRating(-1);
    // The line is divided into n - 1 stretches between cards, so a single card would mean a
    // division by zero.
    if (lineSprite && lineBgSprite && n > 1) {
        float fraction = 0;
        if (rank < n - 1) {
            int from = profile.ratingRankLimits(rank - 1), to = profile.ratingRankLimits(rank);
            // Equal or reversed limits would divide by zero or run backwards, so they count as no
            // progress within the rank.
            fraction = to > from ? static_cast<float>(profile.playerRating - from) / static_cast<float>(to - from) : 0;
        }
        // Screen width divided by scale gives the width in the widget's own units, which size.x
        // uses; the lower bound keeps a zero scale from dividing.
        float whole = lineBgSprite->screenRect().width / std::max(lineBgSprite->screenScale().x, 1e-6f);
        // With five cards, a background 400 wide, rank 2 between limits 100 and 200 and a rating
        // of 150, the fraction is 0.5 and the line (0.5 + 2 - 1) * 400 / 4 = 150 wide. Rank 0 is
        // set apart because the formula would turn negative there.
        float width = rank == 0 ? 0 : std::round((fraction + rank - 1) * whole / static_cast<float>(n - 1));
        lineSprite->size.x = std::clamp(width, 0.f, whole);
        if (ratingMarkerLabel) {
            if (engine::Ref<engine::Object> marker = ratingMarkerLabel->object()->parent()) {
                engine::Vec3 at = marker->localPosition();
                // The marker sits at the end of the filled line and moves along x alone, keeping
                // its own height and depth.
                marker->SetLocalPosition({lineSprite->object()->localPosition().x + lineSprite->size.x, at.y, at.z});
            }
        }
    }
    if (ratingMarkerLabel) ratingMarkerLabel->SetText(std::to_string(profile.playerRating));
    std::vector<std::pair<int, bool>> thresholds;
    for (const engine::Ref<RatingCard>& item : card)
        thresholds.emplace_back(item ? item->rating : 0, item && item->hofCard);
    std::vector<RatingCardState> states = RatingCardStates(thresholds, ReachOf(profile));
    for (int j = 0; j < n; ++j) {
        const engine::Ref<RatingCard>& item = card[static_cast<std::size_t>(j)];
        if (!item) continue;
        // Read from the profile on each run instead of from the stored threshold, with the same
        // step of one above the limit.
        if (item->ratingLabel) item->ratingLabel->SetText(std::to_string(profile.ratingRankLimits(j) + 1));
        // Ranks below the player's own are lit: rank 2 lights cards 0 and 1.
        Show(item->activeSprite, j < rank);
        Show(item->takePrizeButton, states[static_cast<std::size_t>(j)].take);
        if (item->rewardLabel) item->rewardLabel->object()->SetActive(states[static_cast<std::size_t>(j)].rewardShown);
        Show(item->complete, states[static_cast<std::size_t>(j)].complete);
    }
}

// The card's threshold is what identifies the claim to the profile. The cards are validated again
// afterwards, so the buttons follow whatever the profile then holds.
void RatingTab::onItemClick(RatingCard& taken) {
    if (!Velk::GPS) return;
    HotMarker::ToggleMark(std::string(kBadge), false);
    Velk::GPS->GainRating(taken.rating);
    VelkAnalytics::SendStat("careerRewardDone", engine::Table{{"t", taken.rating}, {"lv", Velk::GPS->playTime}});
    ValidateButtons();
}

}  // namespace velk
