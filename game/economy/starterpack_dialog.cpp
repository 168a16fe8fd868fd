/*
 * Trades a number of watched videos for the starter pack and shows a countdown tile for the time
 * it is offered. The dialog keeps its count in a preference: Enable loads it, AdWatched raises and
 * stores it, and Redraw chooses between asking for another video and offering the reward. While
 * videos are still needed, Update polls for an ad until the watch button is up. The tile works
 * apart from the dialog, taking its end from WindowEnd once and removing itself when the time is
 * out of range.
 */
#include "game/economy/starterpack_dialog.h"

#include <fmt/format.h>

#include "engine/base/clock.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/ad_succ_received_dialog.h"
#include "game/economy/pack_box.h"
#include "game/economy/video_reward_menu.h"
#include "game/platform/i_platform.h"
#include "game/platform/xads.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kShownBelow = 2 * kDay;  // a longer wait is not counted down

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::Object>& object) { return object && object->activeSelf(); }

}  // namespace

std::int64_t StarterpackDialog::WindowEnd() {
    std::int64_t registered = Velk::GPS ? Velk::GPS->registerTime : 0;
    // Midnight UTC of the day of registration: 200000 gives 200000 - 27200 = 172800. Adding a day
    // before the second remainder keeps it from being negative, so -1 gives -86400 and not 0.
    std::int64_t registeredDay = registered - ((registered % kDay) + kDay) % kDay;
    // The day only decides which start applies. A later player's window runs from the exact second
    // of registration, not from midnight.
    std::int64_t start = registeredDay < data::PackBox::STARTER_MINTIME ? data::PackBox::STARTER_MINTIME : registered;
    return start + data::PackBox::kStarterTime;
}

void StarterpackDialog::Describe(engine::Type<StarterpackDialog>& type) {
    type.Field("videoCountLabel", &StarterpackDialog::videoCountLabel)
        .Field("_viewsNumber", &StarterpackDialog::_viewsNumber)
        .Field("_watchButton", &StarterpackDialog::_watchButton)
        .Field("_rewardButton", &StarterpackDialog::_rewardButton)
        .Field("_notReadyButton", &StarterpackDialog::_notReadyButton)
        .Message("onWatchVideo", &StarterpackDialog::onWatchVideo)
        .Message("onRewardClick", &StarterpackDialog::onRewardClick);
}

// The player's id is part of the key, so accounts that share a device count their videos apart.
// The key is built once here, and Enable and Store depend on it.
void StarterpackDialog::Wake() { _stepkey = (Velk::SN ? Velk::SN->playerUID() : "") + "_step_starterPack"; }

void StarterpackDialog::Enable() {
    _bonusStep = prefs::GetInt(_stepkey, 0);
    Redraw();
}

void StarterpackDialog::Store() { prefs::SetInt(_stepkey, _bonusStep); }

void StarterpackDialog::Redraw() {
    if (videoCountLabel) videoCountLabel->SetText(Localize::Format("ui_watchvideocount", _bonusStep, _viewsNumber));
    // With 3 views needed, counts 0 to 2 ask for a video and 3 offers the reward. The watch and
    // not-ready buttons are left alone here, because only an ad check can tell which of them to
    // show.
    if (_bonusStep < _viewsNumber) {
        _needShowAdBtn = true;
        Show(_rewardButton, false);
        return;
    }
    Show(_watchButton, false);
    Show(_notReadyButton, false);
    Show(_rewardButton, true);
    _needShowAdBtn = false;
}

void StarterpackDialog::Update() {
    float now = engine::Time::now();
    // Polling stops while the watch button is up and resumes once onWatchVideo hides it. The time
    // limit keeps it from asking on every frame in between.
    if (!_needShowAdBtn || now <= _nextCheckAdReady || Shown(_watchButton)) return;
    CheckAdReady();
    _nextCheckAdReady = now + VideoRewardMenu::AD_READY_DELAY;
}

void StarterpackDialog::CheckAdReady() {
    XADS::CheckReadyAD(engine::Callback<void(bool)>(this,
                                                    [this](bool ready) {
                                                        // The answer may come after the last video has been
                                                        // counted. Without this test it would bring a video
                                                        // button back beside the reward button.
                                                        if (!_needShowAdBtn) return;
                                                        Show(_watchButton, ready);
                                                        Show(_notReadyButton, !ready);
                                                    }),
                       "");
}

void StarterpackDialog::onWatchVideo() {
    XADS::ShowWithCb("rewardedVideo", Velk::GPS ? Velk::GPS->deltaVideoTime : 0,
                     engine::Callback<void(bool)>(this,
                                                  [this](bool watched) {
                                                      // A video that was not finished changes nothing; the
                                                      // polling in Update offers the next one.
                                                      if (watched) AdWatched();
                                                  }),
                     "");
    Show(_watchButton, false);
}

void StarterpackDialog::AdWatched() {
    ++_bonusStep;
    // Stored after each video, so the count survives closing the dialog or the game halfway.
    Store();
    Redraw();
}

void StarterpackDialog::onRewardClick() {
    GiveReward();
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) {
        modal->Close(0);
    } else {
        object()->SetActive(false);
    }
}

void StarterpackDialog::GiveReward() {
    // The count starts over and is stored before the gift is requested, so the next opening asks
    // for the videos from the beginning.
    _bonusStep = 0;
    Store();
    if (!Velk::GPS || !Velk::GPS->rewardConfig) return;
    const std::vector<FastInventarCnt>& reward = Velk::GPS->rewardConfig->starterPack;
    if (reward.empty()) return;
    if (const FastInventar& first = reward.front().fi; first.type == InventarType::Skin && Velk::IS) {
        const std::vector<int>& held = Velk::GPS->playerHasSkins;
        // Read before giveItems, so it is the number the player held before this reward. A skin
        // outside the list counts as 0.
        int count = first.num >= 0 && first.num < std::ssize(held) ? held[first.num] : 0;
        Velk::IS->SetUpItemUnlockStruct(first, "video_reward", count, -1);
    }
    Velk::GPS->giveItems(GameParamsScript::GiveGoldEnum::starterPack, reward,
                         engine::Callback<void()>(Velk::GPS.get(), [] { ShowSucc(); }));
}

void StarterpackDialog::ShowSucc() {
    if (Velk::GPS && Velk::GPS->rewardConfig) dialog_adSuccReceived::Open(Velk::GPS->rewardConfig->starterPack);
}

// The home tab's tile.

void UIStarterPack::Describe(engine::Type<UIStarterPack>& type) {
    type.Field("labelTime", &UIStarterPack::labelTime).Message("OnClick", &UIStarterPack::OnClick);
}

void UIStarterPack::Start() {
    expire = StarterpackDialog::WindowEnd();
    UpdateMinutes();
    nextSecond = engine::Time::now() + 1;
}

void UIStarterPack::Update() {
    if (engine::Time::now() < nextSecond) return;
    // Adding 1 to the planned time, not to the current one, keeps the beat from drifting. After a
    // long pause it catches up by one second a frame, which does no harm since the time left is
    // computed from the clock.
    nextSecond += 1;
    UpdateMinutes();
}

void UIStarterPack::UpdateMinutes() {
    std::int64_t left = expire - static_cast<std::int64_t>(engine::Clock::Unix());
    // Two days or more left removes the tile just as an expired window does: 172799 seconds show
    // as 47:59:59, while 172800 take it away.
    if (left <= 0 || left >= kShownBelow) {
        OnTimerExpired();
        return;
    }
    // Hours are not wrapped at a day, so 90061 seconds left read 25:01:01.
    if (labelTime) labelTime->SetText(fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60));
}

void UIStarterPack::OnTimerExpired() {
    object()->SetActive(false);
    engine::Destroy(object());
}

void UIStarterPack::OnClick() { Lox2UI::FindAndOpenDialog(StarterpackDialog::kName); }

}  // namespace velk
