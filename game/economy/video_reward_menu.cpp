/*
 * Runs the cards that trade watched videos for a reward, then rest for a day. VideoRewardMenu
 * binds the cards to their rewards and preference keys in Start and asks the ad layer whether a
 * video can play; the cards read that answer in Update to show their watch button. A finished
 * video raises the card's step, which is saved at once, and on the gold page AdIncStep passes it
 * on to the other cards. At the full count a click goes to TakeReward, and the backend's consent
 * starts the rest. A card without a step key is unbound and ignores updates and clicks.
 */
#include "game/economy/video_reward_menu.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/ad_succ_received_dialog.h"
#include "game/economy/epic_shop_menu.h"
#include "game/platform/i_platform.h"
#include "game/platform/xads.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

// Skips SetActive when the object already has the wanted state, so a card can be redrawn often
// without switching its parts again. A part that the layout leaves out is passed over.
void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// The same for a reference to a component, switching the object that carries it.
template <class T>
void Show(const engine::Ref<T>& widget, bool shown) {
    if (widget) Show(widget->object(), shown);
}

bool Shown(const engine::Ref<engine::Object>& object) { return object && object->activeSelf(); }

// Fixed notation keeps the whole number of seconds in the saved text: 1700000000 becomes
// "1700000000.00", which Bind reads back as a double.
std::string DayText(double seconds) { return fmt::format("{:.2f}", seconds); }

}  // namespace

// A card.

void EverydayVideoReward::Describe(engine::Type<EverydayVideoReward>& type) {
    type.Field("viewsNumber", &EverydayVideoReward::viewsNumber)
        .Field("cs", &EverydayVideoReward::cs)
        .Field("rewardLabel", &EverydayVideoReward::rewardLabel)
        .Field("watchButton", &EverydayVideoReward::watchButton)
        .Field("resetLabel", &EverydayVideoReward::resetLabel)
        .Field("rewardButton", &EverydayVideoReward::rewardButton)
        .Field("videoCountLabel", &EverydayVideoReward::videoCountLabel)
        .Field("videoNotReadyButton", &EverydayVideoReward::videoNotReadyButton)
        .Field("_collider", &EverydayVideoReward::_collider)
        .Property("step", [](const EverydayVideoReward& card) { return card.step(); })
        .Message("OnClick", &EverydayVideoReward::OnClick);
}

// Without the server script the time is 0. A card with a saved take then counts as resting, while
// one that was never taken stays available.
double EverydayVideoReward::Now() {
    return Velk::SS ? static_cast<double>(Velk::SS->getUTC().time_since_epoch().count()) : 0;
}

// Ties the card to its saved progress and draws it. Both keys must be unique to the player and the
// card, and a non-empty step key is what makes the card bound. Redraw is virtual, so the counting
// card gets its own look from here too.
void EverydayVideoReward::Bind(std::string stepkey, std::string daykey, FastInventarCnt reward, VideoRewardMenu* menu,
                               std::string analitica) {
    _stepkey = std::move(stepkey);
    _daykey = std::move(daykey);
    _reward = reward;
    _parentMenu = menu;
    _analyticsStr = std::move(analitica);
    if (rewardLabel) rewardLabel->SetText(std::to_string(_reward.cnt));
    _bonusStep = prefs::GetInt(_stepkey, 0);
    // A card without a saved take gets the lowest double, which puts the end of its rest far in
    // the past.
    _bonusDay = prefs::Has(_daykey) ? data::TryConvert::ToDouble(prefs::GetText(_daykey))
                                    : std::numeric_limits<double>::lowest();
    Redraw();
}

// A take at 1000000 frees the card from 1086400 on. Adding a day to the lowest double changes
// nothing at that size, so a card never taken passes as well.
bool EverydayVideoReward::RewardAvaliable() const { return Now() >= _bonusDay + kTimeSpan; }

// TakeReward saves a step of 0 but leaves the step in memory as it was. Reading it again here
// covers a rest that ended while the page was closed, when no UpdateTimer ran to clear it.
void EverydayVideoReward::onMenuEnable() {
    if (!bound()) return;
    if (RewardAvaliable()) _bonusStep = prefs::GetInt(_stepkey, 0);
    Redraw();
}

void EverydayVideoReward::AdWatched() {
    if (!bound() || !RewardAvaliable()) return;
    // The step has no upper limit, so a card of 3 videos may stand at 4. The tests for a full
    // count therefore use >=, and a take spends the surplus too.
    ++_bonusStep;
    SaveStep();
    Redraw();
}

void EverydayVideoReward::SaveStep() { prefs::SetInt(_stepkey, _bonusStep); }

// Wanting the button does not show it: Update does that after asking the menu about a video. Not
// wanting it hides both the button and its "not ready" twin at once.
void EverydayVideoReward::SetWatchWanted(bool wanted) {
    _needShowAdBtn = wanted;
    if (!wanted) {
        Show(watchButton, false);
        Show(videoNotReadyButton, false);
    }
}

// Sorts the card into one of three states: resting, blocked by an earlier card, or open. An open
// card of 3 videos asks for a video at step 2 and offers its reward at step 3. A blocked card
// shows neither button nor countdown.
void EverydayVideoReward::Redraw() {
    if (videoCountLabel) videoCountLabel->SetText(Localize::Format("ui_watchvideocount", _bonusStep, viewsNumber));
    bool resting = !RewardAvaliable();
    bool blocked = !resting && _parentMenu && !_parentMenu->CheckPrevLvls(*this);
    bool open = !resting && !blocked;
    SetWatchWanted(open && _bonusStep < viewsNumber);
    Show(rewardButton, open && _bonusStep >= viewsNumber);
    Show(resetLabel, resting);
    Show(_collider, open);
}

void EverydayVideoReward::Update() {
    if (!bound()) return;
    UpdateTimer();
    float now = engine::Time::now();
    // Asks at most once a second, and stops once the watch button is visible. OnClick hides the
    // button again, which restarts the asking.
    if (_needShowAdBtn && !Shown(watchButton) && now - _lstTick >= 1) {
        _lstTick = now;
        bool ready = _parentMenu && _parentMenu->AdReady();
        if (!ready) engine::Log("NOT Ready to play");
        Show(watchButton, ready);
        Show(videoNotReadyButton, !ready);
    }
}

void EverydayVideoReward::UpdateTimer() {
    double remaining = _bonusDay + kTimeSpan - Now();
    if (remaining <= 0) {
        remaining = 0;
        // A countdown still visible at zero means that the rest has just ended. The step is
        // cleared once, as Redraw then hides the label and this branch is not entered on the next
        // frame.
        if (resetLabel && resetLabel->object()->activeSelf()) {
            _bonusStep = 0;
            SaveStep();
            Redraw();
        }
    }
    if (!resetLabel || !resetLabel->object()->activeSelf()) return;
    // A card just taken shows its whole day less a second, rather than a day's hours of 0.
    auto seconds = std::min(static_cast<long long>(std::ceil(remaining)), static_cast<long long>(kTimeSpan) - 1);
    // 5025 seconds read 1:23:45.
    resetLabel->SetText(fmt::format("{}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60));
}

// Asks the backend for the reward. _taking turns away further clicks until one of the two
// callbacks answers, so one full count cannot send two requests.
void EverydayVideoReward::TakeReward(FastInventarCnt reward) {
    if (!Velk::GPS || _taking) return;
    _taking = true;
    engine::Ref<VideoRewardMenu> menu = _parentMenu;
    // The rest starts, and the videos watched are spent, only once the backend has granted the reward: a refusal
    // keeps them for another try.
    Velk::GPS->giveItems(static_cast<GameParamsScript::GiveGoldEnum>(cs), std::span(&reward, 1),
                         engine::Callback<void()>(this,
                                                  [this, menu, reward] {
                                                      _taking = false;
                                                      _bonusDay = Now();
                                                      prefs::SetText(_daykey, DayText(_bonusDay));
                                                      prefs::SetInt(_stepkey, 0);
                                                      Redraw();
                                                      dialog_adSuccReceived::Open(std::span(&reward, 1));
                                                      // With stepByStep, this card's rest may unblock the
                                                      // next one, which has to be drawn anew.
                                                      if (menu) menu->RedrawAll();
                                                  }),
                         {}, engine::Callback<void()>(this, [this] {
                             _taking = false;
                             Redraw();
                         }));
}

// One handler for both uses of the card: a full one takes its reward, another one plays a video.
void EverydayVideoReward::OnClick() {
    if (!bound()) return;
    if (_bonusStep >= viewsNumber) {
        if (RewardAvaliable()) TakeReward(_reward);
        return;
    }
    // The visible button stands for two conditions at once: the card is open and short of videos,
    // and the menu had a video ready.
    if (!Shown(watchButton)) return;
    float pause = Velk::GPS ? Velk::GPS->deltaVideoTime : 0;
    XADS::ShowWithCb("rewardedVideo", pause,
                     engine::Callback<void(bool)>(this,
                                                  [this](bool watched) {
                                                      if (!watched) return;
                                                      ++_bonusStep;
                                                      SaveStep();
                                                      Redraw();
                                                      // This card has counted the video already, so it
                                                      // passes itself to be left out.
                                                      if (_parentMenu) _parentMenu->AdIncStep(*this);
                                                  }),
                     _analyticsStr);
    // Hiding the button makes a second click return early, and AdClicked sends the menu to look
    // for the next video. Update brings the button back once one is ready.
    Show(watchButton, false);
    if (_parentMenu) _parentMenu->AdClicked();
}

// The counting card.

void NoClickAdVideoReward::Describe(engine::Type<NoClickAdVideoReward>& type) {
    type.Base<EverydayVideoReward>().Message("OnClick", &NoClickAdVideoReward::OnClick);
}

// Before the menu has bound the card this returns early and leaves the shop's count untouched for
// a later call.
void NoClickAdVideoReward::Enable() { CheckAdCounter(); }

// Unlike the base card, it does not ask CheckPrevLvls. The collider is on only at the full count,
// because a click here takes the reward and plays no video.
void NoClickAdVideoReward::Redraw() {
    if (videoCountLabel) videoCountLabel->SetText(Localize::Format("ui_watchvideoweek", _bonusStep, viewsNumber));
    bool resting = !RewardAvaliable();
    SetWatchWanted(!resting && _bonusStep < viewsNumber);
    Show(rewardButton, !resting && _bonusStep >= viewsNumber);
    Show(_collider, !resting && _bonusStep >= viewsNumber);
    Show(resetLabel, resting);
}

void NoClickAdVideoReward::OnClick() {
    if (!bound() || _bonusStep < viewsNumber || !RewardAvaliable()) return;
    TakeReward(_reward);
}

void NoClickAdVideoReward::CheckAdCounter() {
    // Without a live store there is nothing to collect, and the step stays. A resting card counts nothing, or it
    // would pay at the end of its rest for the videos watched during it.
    engine::Ref<EpicShopMenu> shop = EpicShopMenu::Instance();
    if (!bound() || !shop || shop->adCounter() <= 0) return;
    if (RewardAvaliable()) _bonusStep += shop->adCounter();
    // Cleared after it was read, so that the next call does not add the same videos twice.
    shop->SetAdCounter(0);
    SaveStep();
    Redraw();
}

// The page.

void VideoRewardMenu::Describe(engine::Type<VideoRewardMenu>& type) {
    type.Field("buttons", &VideoRewardMenu::buttons)
        .Field("onlyRewardGoldBtn", &VideoRewardMenu::onlyRewardGoldBtn)
        .Field("isGoldPage", &VideoRewardMenu::isGoldPage)
        .Field("stepByStep", &VideoRewardMenu::stepByStep);
}

// Gives card i the reward at index i and keys built from player, page and index, such as
// "7_step_goldAd_0" for player 7. Players sharing a device, and the two pages, thus keep separate
// progress.
void VideoRewardMenu::Start() {
    uid = Velk::SN ? Velk::SN->playerUID() : "";
    std::shared_ptr<RevarderVideoConfig> config = Velk::GPS ? Velk::GPS->rewardConfig : nullptr;
    // Stands in for the rewards when there is no configuration. It has to outlive the reference
    // below, which points at it or into the configuration.
    const std::vector<FastInventarCnt> none;
    const std::vector<FastInventarCnt>& rewards =
        !config ? none : (isGoldPage ? config->videoGoldRewards : config->videoSilverRewards);
    std::string page = isGoldPage ? "goldAd" : "silverAd";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // A card beyond the end of the reward list stays unbound, so it takes no clicks and blocks
        // no later card.
        if (i >= rewards.size()) {
            engine::Log("{}", isGoldPage ? "no data reward video gold" : "no data reward video silver");
            continue;
        }
        buttons[i]->Bind(fmt::format("{}_step_{}_{}", uid, page, i), fmt::format("{}_daykey_{}_{}", uid, page, i),
                         rewards[i], this, Placement());
    }
    if (onlyRewardGoldBtn && config) {
        onlyRewardGoldBtn->Bind(uid + "_step_everyweek_gold", uid + "_daykey_everyweek_gold", config->maxGoldReward,
                                this, "");
    }
    started = true;
}

void VideoRewardMenu::Enable() {
    // Before Start the cards have no keys to read; Bind draws them there.
    if (!started) return;
    for (const engine::Ref<EverydayVideoReward>& card : buttons) {
        if (card) card->onMenuEnable();
    }
    if (onlyRewardGoldBtn) onlyRewardGoldBtn->onMenuEnable();
}

void VideoRewardMenu::Update() {
    float now = engine::Time::now();
    // Once a video is ready the asking stops until AdClicked clears the flag. A negative answer
    // leaves it false, so a check at second 10 is repeated after second 13.
    if (_adReady || now <= _nextCheckAdReady) return;
    _nextCheckAdReady = now + AD_READY_DELAY;
    XADS::CheckReadyAD(engine::Callback<void(bool)>(this,
                                                    [this](bool ready) {
                                                        if (!ready) engine::Log("NOT Ready to play");
                                                        _adReady = ready;
                                                    }),
                       Placement());
}

// A silver video counts for its own card alone. On the gold page one video moves the other cards
// that are bound and not resting as well, and has the counting card collect from the shop.
void VideoRewardMenu::AdIncStep(EverydayVideoReward& card) {
    if (!isGoldPage) return;
    for (const engine::Ref<EverydayVideoReward>& other : buttons) {
        if (other && other.get() != &card) other->AdWatched();
    }
    if (onlyRewardGoldBtn) onlyRewardGoldBtn->CheckAdCounter();
}

// With stepByStep a card is open only if no bound card before it is available. If the first of
// three rests and the second is available, the second is open and the third blocked.
bool VideoRewardMenu::CheckPrevLvls(const EverydayVideoReward& card) const {
    if (!stepByStep) return true;
    for (const engine::Ref<EverydayVideoReward>& earlier : buttons) {
        if (earlier.get() == &card) return true;
        if (earlier && earlier->bound() && earlier->RewardAvaliable()) return false;
    }
    return true;
}

void VideoRewardMenu::RedrawAll() {
    for (const engine::Ref<EverydayVideoReward>& card : buttons) {
        if (card) card->PublicRedraw();
    }
    if (onlyRewardGoldBtn) onlyRewardGoldBtn->PublicRedraw();
}

}  // namespace velk
