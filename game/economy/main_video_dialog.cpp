/*
 * Runs two offers paid for with rewarded videos: a dialog where one watched video earns the chosen
 * tile's reward, and a card that counts videos until a weapon pack can be claimed. Both ask from
 * Update whether a video is ready, spaced by three seconds of game time, and _needShowAdBtn tells
 * whether the answer is still wanted. A dialog tile holds an index into the backend's reward pool,
 * picked at opening and looked up again once the video has ended. The card keeps its count in the
 * preferences and draws its state from it.
 */
#include "game/economy/main_video_dialog.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/ad_succ_received_dialog.h"
#include "game/hud/menus/item_tiles.h"
#include "game/platform/i_platform.h"
#include "game/platform/xads.h"
#include "game/ui/framework/dialogs.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

// Switches the object only when its state differs, so callers may repeat a call freely, and an
// empty reference is passed over.
void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::Object>& object) { return object && object->activeSelf(); }

float Pause() { return Velk::GPS ? Velk::GPS->deltaVideoTime : 0; }

// Points into the live reward configuration, or is null without one. Callers fetch it anew for
// each use rather than keep the pointer.
const std::vector<FastInventarCnt>* Pool() {
    return Velk::GPS && Velk::GPS->rewardConfig ? &Velk::GPS->rewardConfig->fis : nullptr;
}

}  // namespace

// The main page video dialog.

void MainVideoDialog::Describe(engine::Type<MainVideoDialog>& type) {
    type.Field("items", &MainVideoDialog::items)
        .Field("btns", &MainVideoDialog::btns)
        .Field("adInfo", &MainVideoDialog::adInfo)
        .Field("adNotReadyInfo", &MainVideoDialog::adNotReadyInfo)
        .Message("onTileClick", &MainVideoDialog::onTileClick);
}

void MainVideoDialog::Enable() {
    _needShowAdBtn = true;
    // The lowest float lets the first Update ask at once, whatever the game time is.
    _nextAdCheckTime = std::numeric_limits<float>::lowest();
    rewardIndex = -1;
    // The pool's pictures come with the game's own content, so the tiles fill at once.
    FillTiles();
}

void MainVideoDialog::FillTiles() {
    const std::vector<FastInventarCnt>* pool = Pool();
    int length = pool ? static_cast<int>(pool->size()) : 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        // Tile i picks at random between pool entries 2i and 2i+1, so neighbouring tiles draw from
        // separate pairs: tile 0 gets entry 0 or 1, tile 2 gets entry 4 or 5.
        int candidate = engine::Rng().Range(0.0f, 1.0f) > 0.5f ? 2 * static_cast<int>(i) + 1 : 2 * static_cast<int>(i);
        // A short pool is clamped to its last entry: with five entries, tile 2's pick of 5 becomes
        // 4. An empty pool gives -1, which leaves the tile undrawn and makes onTileClick refuse
        // it.
        candidate = std::min(candidate, length - 1);
        items[i]->index = candidate;
        if (candidate >= 0) {
            const FastInventarCnt& entry = (*pool)[candidate];
            if (items[i]->tx) items[i]->tx->texture = Velk::RM.getTextureByFI(entry.fi, -1);
            if (items[i]->label) items[i]->label->SetText(std::to_string(entry.cnt));
        }
        // The buttons start disabled, and Update relies on that: it asks for a video only while
        // the first one is disabled.
        if (i < btns.size() && btns[i]) btns[i]->SetIsEnabled(false);
    }
}

// Switches the buttons and the two sets of notices together, so that exactly one set is shown
// after each answer.
void MainVideoDialog::SetReady(bool ready) {
    for (const engine::Ref<engine::Button>& button : btns) {
        if (button) button->SetIsEnabled(ready);
    }
    for (const engine::Ref<engine::Object>& info : adInfo) Show(info, ready);
    for (const engine::Ref<engine::Object>& info : adNotReadyInfo) Show(info, !ready);
}

void MainVideoDialog::Update() {
    float now = engine::Time::now();
    // The first button stands for all of them, since SetReady switches them together. Once a video
    // is ready it is enabled and the questions stop; without a first button none are asked.
    bool firstDisabled = !btns.empty() && btns[0] && !btns[0]->isEnabled();
    if (!_needShowAdBtn || now <= _nextAdCheckTime || !firstDisabled) return;
    _nextAdCheckTime = now + 3;
    XADS::CheckReadyAD(engine::Callback<void(bool)>(this,
                                                    [this](bool ready) {
                                                        // The answer may come after a tile was clicked, and
                                                        // must not bring the buttons back then.
                                                        if (_needShowAdBtn) SetReady(ready);
                                                    }),
                       kPlacement);
}

void MainVideoDialog::onTileClick(int tile) {
    if (tile < 0 || static_cast<std::size_t>(tile) >= items.size() || !items[tile]) return;
    if (tile < static_cast<int>(btns.size()) && btns[tile] && !btns[tile]->isEnabled()) return;
    rewardIndex = items[tile]->index;
    if (rewardIndex == -1) return;
    // The callback takes its own copy, because opening the dialog again resets rewardIndex,
    // possibly before the video has ended.
    int entry = rewardIndex;
    XADS::ShowWithCb("rewardedVideo", Pause(),
                     engine::Callback<void(bool)>(this,
                                                  [this, entry](bool watched) {
                                                      if (watched) Watched(entry);
                                                  }),
                     kPlacement);
    // The offer is used up for this opening: this stops further questions and makes a late answer
    // count for nothing. Enable sets it again.
    _needShowAdBtn = false;
    for (const engine::Ref<engine::Button>& button : btns) {
        if (button) button->SetIsEnabled(false);
    }
    for (const engine::Ref<engine::Object>& info : adInfo) Show(info, false);
    for (const engine::Ref<engine::Object>& info : adNotReadyInfo) Show(info, false);
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) {
        modal->Close(0);
    } else {
        object()->SetActive(false);
    }
}

void MainVideoDialog::Watched(int entry) {
    const std::vector<FastInventarCnt>* pool = Pool();
    // Checked again although the tile's index was valid when drawn, since the pool may be missing
    // or shorter by the time the video ends.
    if (!pool || entry < 0 || static_cast<std::size_t>(entry) >= pool->size() || !Velk::GPS) return;
    FastInventarCnt reward = (*pool)[entry];
    // The callback belongs to the backend script, not to this dialog, which onTileClick has
    // already closed. It holds a copy of the reward, so nothing of the pool or of this call has to
    // last until the answer.
    Velk::GPS->giveItems(
        GameParamsScript::GiveGoldEnum::rewardedDialog, std::span(&reward, 1),
        engine::Callback<void()>(Velk::GPS.get(), [reward] { dialog_adSuccReceived::Open(std::span(&reward, 1)); }));
}

// The weapon pack video card.

void WeaponPackVideo::Describe(engine::Type<WeaponPackVideo>& type) {
    type.Field("viewsNumber", &WeaponPackVideo::viewsNumber)
        .Field("_watchBtn", &WeaponPackVideo::_watchBtn)
        .Field("_watchLabel", &WeaponPackVideo::_watchLabel)
        .Field("_rewardBtn", &WeaponPackVideo::_rewardBtn)
        .Field("_alreadyOpenField", &WeaponPackVideo::_alreadyOpenField)
        .Field("_notReadyButton", &WeaponPackVideo::_notReadyButton)
        .Message("onWatchClick", &WeaponPackVideo::onWatchClick)
        .Message("onRewardClick", &WeaponPackVideo::onRewardClick);
}

// Enable and SaveStep use this key, so it must be built before either runs. The player's id in it
// gives each player a count of their own.
void WeaponPackVideo::Wake() { _stepkey = (Velk::SN ? Velk::SN->playerUID() : "") + "_step_weaponPack"; }

void WeaponPackVideo::Enable() {
    _step = prefs::GetInt(_stepkey, 0);
    Redraw();
}

// Tells whether the pack has nothing left to give: all guns are unlocked, or no weapon outside the
// special group needs a higher level than the player's. At level 12, one ordinary weapon that
// needs level 15 makes it false. Without the inventory script it is true, and the offer stays
// closed.
bool WeaponPackVideo::CheckWeaponsUnlock() {
    if (!Velk::GPS) return false;
    if (Velk::GPS->AllGunsUnlocked()) return true;
    if (!Velk::IS) return true;
    int level = Velk::GPS->playerLevel();
    for (const std::shared_ptr<WeaponParamsObj>& weapon : Velk::IS->weaponParams) {
        if (weapon && weapon->weaponGroup != WeaponGroup::Special && weapon->needLevel > level) return false;
    }
    return true;
}

// Draws one of three states, tested in this order: everything already unlocked, enough videos
// watched, or videos still to watch. Only the last lets Update ask for a video.
void WeaponPackVideo::Redraw() {
    if (CheckWeaponsUnlock()) {
        _needShowAdBtn = false;
        Show(_alreadyOpenField, true);
        Show(_watchBtn, false);
        Show(_notReadyButton, false);
        Show(_rewardBtn, false);
        return;
    }
    Show(_alreadyOpenField, false);
    if (_watchLabel) _watchLabel->SetText(Localize::Format("ui_watchvideocount", _step, viewsNumber));
    // With viewsNumber at 3, counts 0 to 2 ask for another video and 3 offers the reward. A stored
    // count above the limit also offers it.
    if (_step >= viewsNumber) {
        _needShowAdBtn = false;
        Show(_watchBtn, false);
        Show(_notReadyButton, false);
        Show(_rewardBtn, true);
        return;
    }
    Show(_rewardBtn, false);
    // The watch and not-ready buttons are left as they are here; the next answer in Update decides
    // between them.
    _needShowAdBtn = true;
}

void WeaponPackVideo::Update() {
    float now = engine::Time::now();
    // A visible watch button means that a video was reported ready, so no more questions are
    // needed until a click hides it.
    if (!_needShowAdBtn || now <= _nextAdCheckTime || Shown(_watchBtn)) return;
    _nextAdCheckTime = now + 3;
    XADS::CheckReadyAD(engine::Callback<void(bool)>(this,
                                                    [this](bool ready) {
                                                        // Redraw may have moved the card to another state
                                                        // since the question, and a late answer must not
                                                        // show the watch button there.
                                                        if (!_needShowAdBtn) return;
                                                        if (!ready) engine::Log("NOT Ready to play");
                                                        Show(_watchBtn, ready);
                                                        Show(_notReadyButton, !ready);
                                                    }),
                       "");
}

void WeaponPackVideo::SaveStep() { prefs::SetInt(_stepkey, _step); }

void WeaponPackVideo::onWatchClick() {
    XADS::ShowWithCb("rewardedVideo", Pause(),
                     engine::Callback<void(bool)>(this,
                                                  [this](bool watched) {
                                                      // A video that was broken off adds nothing. A full
                                                      // one is saved before the redraw, so the count
                                                      // survives closing the game.
                                                      if (!watched) return;
                                                      ++_step;
                                                      SaveStep();
                                                      Redraw();
                                                  }),
                     "");
    // Hidden at once, which prevents a second click on the same video and lets Update ask about
    // the next one.
    Show(_watchBtn, false);
}

void WeaponPackVideo::onRewardClick() {
    // The count is cleared and saved before the backend is asked, so one full set of videos can't
    // be claimed twice by a second click or by opening the card again.
    _step = 0;
    SaveStep();
    Show(_rewardBtn, false);
    if (!Velk::GPS || !Velk::GPS->rewardConfig) return;
    // Refused, the card shows its videos again rather than nothing.
    Velk::GPS->giveItems(GameParamsScript::GiveGoldEnum::allWeaponsPack, Velk::GPS->rewardConfig->allWeaponPack,
                         engine::Callback<void()>(this, [this] { Redraw(); }), {},
                         engine::Callback<void()>(this, [this] { Redraw(); }));
}

}  // namespace velk
