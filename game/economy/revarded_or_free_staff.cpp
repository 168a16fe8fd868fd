/*
 * Pays out a list of gifts one video at a time, and separately asks the player to rate the game.
 * Wake loads the stored moment and both step counters, and Show turns them into what is on screen:
 * the current gift with a video button or a "come back later" label, or nothing once the day's
 * gifts are used up. A watched video or a free click runs Grant, then Step, which advances and
 * stores the counters. While the card is active, Update repeats the ad check. The rating dialog
 * shares no state with the gift card.
 */
#include "game/economy/revarded_or_free_staff.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/ad_succ_received_dialog.h"
#include "game/platform/i_platform.h"
#include "game/platform/velk_analytics.h"
#include "game/platform/xads.h"
#include "game/ui/framework/hot_marker.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

constexpr std::string_view kDayKey = "rof.day";
constexpr std::string_view kStepKey = "rof.step";
constexpr std::string_view kTodayStepKey = "rof.dayrof.step";
constexpr int kRefreshSeconds = 5;
constexpr double kDaySeconds = 86400;

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Empty when no moment was ever stored, which hasFree and Wake both take as a new day. The text
// holds a whole Unix time in seconds, not a day number, so callers put it through ServerDay before
// comparing.
std::optional<double> StoredDay() {
    if (!prefs::Has(kDayKey)) return std::nullopt;
    return data::TryConvert::ToDouble(prefs::GetText(kDayKey));
}

}  // namespace

// The daily gift.

void RevardedOrFreeStaff::Describe(engine::Type<RevardedOrFreeStaff>& type) {
    type.Field("icoTx", &RevardedOrFreeStaff::icoTx)
        .Field("countLabel", &RevardedOrFreeStaff::countLabel)
        .Field("takeFreeButton", &RevardedOrFreeStaff::takeFreeButton)
        .Field("takeVideoButton", &RevardedOrFreeStaff::takeVideoButton)
        .Field("comeBackLaterLabel", &RevardedOrFreeStaff::comeBackLaterLabel)
        .Field("ItemsTextureWidth", &RevardedOrFreeStaff::ItemsTextureWidth)
        .Field("CoinsTextureWidth", &RevardedOrFreeStaff::CoinsTextureWidth)
        .Message("onVideoClick", &RevardedOrFreeStaff::onVideoClick)
        .Message("onFreeClick", &RevardedOrFreeStaff::onFreeClick);
}

// The floor matters below zero: 86399 gives 0 and 86400 gives 1, but -1 gives -1, where the cast
// alone would give 0.
long long RevardedOrFreeStaff::ServerDay(double unixSeconds) {
    return static_cast<long long>(std::floor(unixSeconds / kDaySeconds));
}

double RevardedOrFreeStaff::ServerNow() { return Velk::SS ? Velk::SS->UnixTime() : engine::Clock::Unix(); }

// Both days are the server's: the backend pays one turn of the gifts a UTC day of its own clock, whatever the device's
// calendar says, so a day of the device that turns before the server's would offer gifts that are then refused.
bool RevardedOrFreeStaff::hasFree() {
    std::optional<double> day = StoredDay();
    return !day || ServerDay(*day) < ServerDay(ServerNow());
}

void RevardedOrFreeStaff::Wake() {
    std::optional<double> day = StoredDay();
    _bonusDay = day.value_or(std::numeric_limits<double>::lowest());
    _step = prefs::GetInt(kStepKey, 0);
    _todayStep = prefs::GetInt(kTodayStepKey, 0);
    // Counters from an earlier day are dropped in memory only; the preferences keep the old ones
    // until Step writes. This has to come before Show, which decides from _todayStep whether the
    // card stays.
    if (!day || ServerDay(*day) < ServerDay(ServerNow())) {
        _step = 0;
        _todayStep = 0;
    }
    Show(true);
}

void RevardedOrFreeStaff::Enable() {
    // Zero lets Update check the ads again soon after the card is enabled, instead of waiting out
    // a time left from before.
    _lastSec = 0;
    Show(true);
}

void RevardedOrFreeStaff::Update() {
    int second = static_cast<int>(engine::Time::now());
    if (second <= _lastSec) return;
    // Holds the second to wait out, not the last one seen: a check at second 12 stores 17, and the
    // next one comes at 18.
    _lastSec = second + kRefreshSeconds;
    Show(false);
}

const FastInventarCnt* RevardedOrFreeStaff::CurrentGift() const {
    if (!Velk::GPS || !Velk::GPS->rewardConfig || Velk::GPS->rewardConfig->free.empty()) return nullptr;
    const std::vector<FastInventarCnt>& free = Velk::GPS->rewardConfig->free;
    // The remainder wraps the step round the list: with 3 gifts, step 4 gives index 1. An empty
    // list has already returned null, so the divisor is never zero.
    return &free[static_cast<std::size_t>(_step) % free.size()];
}

void RevardedOrFreeStaff::Show(bool rebuild) {
    std::size_t gifts = Velk::GPS && Velk::GPS->rewardConfig ? Velk::GPS->rewardConfig->free.size() : 0;
    // With 3 gifts the card stays for counts 0 to 2 and goes at 3. Without a profile or its reward
    // config there are 0 gifts, so it hides then too.
    if (static_cast<std::size_t>(_todayStep) >= gifts) {
        object()->SetActive(false);
        return;
    }
    velk::Show(takeFreeButton, false);
    // The picture and count depend on the step, so the timed refresh from Update passes false and
    // only asks about the ad.
    if (rebuild) {
        if (const FastInventarCnt* gift = CurrentGift()) {
            if (icoTx) {
                icoTx->texture = Velk::RM.getTextureByFI(gift->fi, -1);
                bool coins = gift->fi.type == InventarType::Money || gift->fi.type == InventarType::Coin;
                icoTx->size.x = coins ? CoinsTextureWidth : ItemsTextureWidth;
            }
            if (countLabel) countLabel->SetText(std::to_string(gift->cnt));
        }
    }
    XADS::CheckReadyAD(engine::Callback<void(bool)>(this,
                                                    [this](bool ready) {
                                                        velk::Show(takeVideoButton, ready);
                                                        velk::Show(comeBackLaterLabel, !ready);
                                                    }),
                       "");
}

void RevardedOrFreeStaff::onVideoClick() {
    // The Show(true) that follows the video, directly or through Step, asks for an ad again and so
    // can bring the button back.
    velk::Show(takeVideoButton, false);
    XADS::CheckReadyAD(engine::Callback<void(bool)>(
                           [](bool ready) { engine::Log("{}", ready ? "Ready to play" : "NOT Ready to play"); }),
                       "");
    float pause = Velk::GPS ? Velk::GPS->deltaVideoTime : 0;
    XADS::ShowWithCb("rewardedVideo", pause,
                     engine::Callback<void(bool)>(this,
                                                  [this](bool watched) {
                                                      if (!watched) {
                                                          Show(true);
                                                          return;
                                                      }
                                                      // Grant has to come first: it reads the gift at
                                                      // _step, and Step would already have moved on to the
                                                      // next one.
                                                      Grant();
                                                      Step();
                                                  }),
                     "");
}

void RevardedOrFreeStaff::onFreeClick() {
    Grant();
    Step();
}

// The backend pays the day's gifts in turn on its own day, under one reason of their own: the step as the reason code
// would have been taken for the starter pack, the dialog's rewards and the other cards.
void RevardedOrFreeStaff::Grant() {
    const FastInventarCnt* current = CurrentGift();
    if (!current || !Velk::GPS) return;
    // The callback captures this copy by value, so the dialog shows the gift that was requested
    // even if _step has moved on by then.
    FastInventarCnt gift = *current;
    Velk::GPS->giveItems(
        GameParamsScript::GiveGoldEnum::everydayFreeGold, std::span(&gift, 1),
        engine::Callback<void()>(Velk::GPS.get(), [gift] { dialog_adSuccReceived::Open(std::span(&gift, 1)); }));
}

void RevardedOrFreeStaff::Step() {
    HotMarker::ToggleMark(std::string(kBadge), false);
    ++_todayStep;
    ++_step;
    prefs::SetInt(kTodayStepKey, _todayStep);
    prefs::SetInt(kStepKey, _step);
    _bonusDay = ServerNow();
    // Written from the same clock that hasFree compares with, so hasFree turns false here and
    // stays so until the server's day changes.
    prefs::SetText(kDayKey, fmt::format("{:.2f}", _bonusDay));
    Show(true);
}

// The rate-app dialog.

void RateappDialog::Describe(engine::Type<RateappDialog>& type) {
    type.Field("YESbutton", &RateappDialog::YESbutton)
        .Field("NObutton", &RateappDialog::NObutton)
        .Message("onRateClick", &RateappDialog::onRateClick);
}

void RateappDialog::Enable() { _rateClick = false; }

// Closing the dialog without an answer is reported as result 0; an answer has already sent its own
// result.
void RateappDialog::Disable() {
    if (_rateClick) return;
    GameParamsScript::SendAnalyticsMobile("rate_us", {{engine::Value("show_reason"), engine::Value("new_player")},
                                                      {engine::Value("rate_result"), engine::Value("0")}});
}

void RateappDialog::onRateClick(int answer) {
    // Set before the SetActive(false) at the end, so that Disable finds the answer given and does
    // not add a result of 0.
    _rateClick = true;
    if (answer != 0 && answer != 1) answer = -1;
    VelkAnalytics::SendStat("rateapp", answer);
    // The result sent is 5 for yes and 1 for no or any other answer, while the preference keeps
    // the 1, 0 or -1 itself.
    int result = 1;
    if (answer == 1) {
        if (Velk::SN) Velk::SN->ShowRateApp();
        result = 5;
    }
    GameParamsScript::SendAnalyticsMobile("rate_us",
                                          {{engine::Value("show_reason"), engine::Value("new_player")},
                                           {engine::Value("rate_result"), engine::Value(std::to_string(result))}});
    engine::Preferences::SetInt("rateapp", answer);
    object()->SetActive(false);
}

}  // namespace velk
