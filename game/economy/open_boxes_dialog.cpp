/*
 * Runs two dialogs that show what the player has received. In the first, Update shows either the
 * countdown to the next free box or, once that is over, the button that a readiness answer about a
 * video allows. A press leads through a confirmation, the video and the backend's grant, each step
 * continuing in the callback of the one before, and ends with CasesDialog opening the box. Prizes
 * must be in `_gifts` before Open is called, since Open lays out the cards and starts the routine
 * that turns them. The second dialog turns `fi` and `giveCnt` into a picture, a title and a count
 * within one call.
 */
#include "game/economy/open_boxes_dialog.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/card_prize.h"
#include "game/economy/case_answer.h"
#include "game/economy/cases_dialog.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/platform/xads.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {
namespace {

constexpr std::string_view kFreeMark = "freeVideoPack";
constexpr std::chrono::seconds kWatchRest{86400};  // as long as the backend rests the free box
// Seconds of unscaled time: the first is the wait after an answer that no video is ready, the
// second the wait after a question is sent or a video is started.
constexpr float kReadyRecheck = 2, kRedrawPause = 5;

// The countdown is both set and compared through this function. The engine's clock stands in while
// there is no server script.
std::chrono::sys_seconds ServerNow() {
    return Velk::SS ? Velk::SS->getUTC()
                    : std::chrono::sys_seconds{std::chrono::seconds(static_cast<std::int64_t>(engine::Clock::Unix()))};
}

}  // namespace

bool OpenBoxesDialog::WatchTimerExpired() { return nextWatchTime() - ServerNow() <= std::chrono::seconds(0); }

// A time that is absent or cannot be parsed becomes 0, the start of 1970, so the countdown counts
// as over and the free box is on offer.
std::chrono::sys_seconds OpenBoxesDialog::nextWatchTime() {
    std::optional<std::int64_t> when = data::DataUtils::ParseDateTime(engine::Preferences::GetText(WATCH_TIME_KEY));
    return std::chrono::sys_seconds{std::chrono::seconds(when.value_or(0))};
}

// Writes UTC without naming a zone. The getter has to parse this text back: a pattern that
// ParseDateTime cannot read would end the countdown at once.
void OpenBoxesDialog::nextWatchTime(std::chrono::sys_seconds when) {
    engine::Preferences::SetText(WATCH_TIME_KEY, fmt::format("{:%Y-%m-%d %H:%M:%S}", when));
}

void OpenBoxesDialog::Describe(engine::Type<OpenBoxesDialog>& type) {
    type.Field("_cards", &OpenBoxesDialog::_cards)
        .Field("doneButton", &OpenBoxesDialog::doneButton)
        .Field("_openButton", &OpenBoxesDialog::_openButton)
        .Field("_comeLaterLabel", &OpenBoxesDialog::_comeLaterLabel)
        .Field("_watchTimerLabel", &OpenBoxesDialog::_watchTimerLabel)
        .Message("onDoneClick", &OpenBoxesDialog::onDoneClick)
        .Message("OnRevardedSuccess", &OpenBoxesDialog::OnRevardedSuccess);
}

void OpenBoxesDialog::Enable() {
    for (const engine::Ref<CardPrize>& card : _cards) {
        if (card) card->Reset();
    }
    HotMarker::ToggleMark(std::string(kFreeMark), false);
    // Zero lets the next Update ask without waiting out a pause left from an earlier opening.
    _lastUpdateTime = 0;
}

// While the countdown runs, no readiness question is sent. After it, `_lastUpdateTime` spaces the
// questions, and `_asking` holds back a new one until the last is answered.
void OpenBoxesDialog::Update() {
    if (!WatchTimerExpired()) {
        UpdateTimer();
    } else if (!_asking && _lastUpdateTime <= static_cast<float>(engine::Time::unscaledNow())) {
        RedrawButtons();
    }
}

void OpenBoxesDialog::RedrawButtons() {
    // Both fields are set before the question goes out because the answer changes them. Set
    // afterwards, they would undo an answer that came at once, and `_asking` would stay true and
    // stop the redraws.
    _asking = true;
    _lastUpdateTime = static_cast<float>(engine::Time::unscaledNow()) + kRedrawPause;
    XADS::CheckReadyAD(engine::Callback<void(bool)>(this,
                                                    [this](bool ready) {
                                                        _asking = false;
                                                        if (_openButton) _openButton->SetActive(ready);
                                                        if (_comeLaterLabel) _comeLaterLabel->SetActive(!ready);
                                                        if (_watchTimerLabel) {
                                                            _watchTimerLabel->object()->SetActive(false);
                                                        }
                                                        // Not ready: ask again soon.
                                                        if (!ready) {
                                                            // Counted from the answer, not from the question:
                                                            // asked at 10 s and refused at 11 s, it asks again
                                                            // at 13 s, whereas a yes leaves the 15 s set above.
                                                            _lastUpdateTime = static_cast<float>(
                                                                engine::Time::unscaledNow() + kReadyRecheck);
                                                        }
                                                    }),
                       "");
}

void OpenBoxesDialog::UpdateTimer() {
    if (_openButton) _openButton->SetActive(false);
    if (_comeLaterLabel) _comeLaterLabel->SetActive(false);
    if (!_watchTimerLabel) return;
    _watchTimerLabel->object()->SetActive(true);
    // The clamp keeps a negative time off the label if the countdown ends between Update's check
    // and this line. With 3725 seconds left the text gets 1, 2 and 5 for hours, minutes and
    // seconds.
    std::int64_t left = std::max<std::int64_t>(0, (nextWatchTime() - ServerNow()).count());
    _watchTimerLabel->SetText(Localize::Format("qd_freekittimer", left / 3600, left / 60 % 60, left % 60));
}

// The player may confirm after the dialog has gone, so the callback holds a reference that it
// tests first.
void OpenBoxesDialog::OnRevardedSuccess() {
    DialogConfirmBuy::Open(Localize::T("watchvideo"), [self = engine::Ref<OpenBoxesDialog>(this)] {
        if (self) self->OnRevardedClick();
    });
}

void OpenBoxesDialog::OnRevardedClick() {
    engine::Log("Ads is init: {}", XADS::isInitialized());
    GameParamsScript* profile = Velk::GPS.get();
    // The countdown is checked again here because a grant may have started it since the button was
    // pressed.
    if (!profile || !profile->rewardConfig || !WatchTimerExpired()) return;
    FastInventarCnt box = profile->rewardConfig->freeVideoBox;
    // OpenBox acts only on the kind Items, so a box of another kind or with no count ends here,
    // before a video is played for it.
    if (box.fi.type != InventarType::Items || box.cnt < 1) return;
    // A video closed early answers nothing: the button comes back with the next redraw.
    if (_openButton) _openButton->SetActive(false);
    // Holds off Update's next readiness question, whose answer could bring the button back while
    // the video is starting.
    _lastUpdateTime = static_cast<float>(engine::Time::unscaledNow()) + kRedrawPause;
    engine::Ref<OpenBoxesDialog> self(this);
    XADS::ShowWithCb("rewardedVideo", profile->deltaVideoTime, engine::Callback<void(bool)>([self, box](bool watched) {
                         // The dialog or the profile may be gone when the video ends. An unwatched
                         // video grants nothing and leaves the countdown as it was.
                         if (!self || !watched || !Velk::GPS) return;
                         FastInventarCnt granted[] = {box};
                         Velk::GPS->giveItems(GameParamsScript::GiveGoldEnum::freeVideoBox, granted, [self, box] {
                             // Stored before the dialog is tested: the grant has gone through, so
                             // the day's rest begins even when the dialog is gone and only the
                             // opening is skipped.
                             nextWatchTime(ServerNow() + kWatchRest);
                             if (!self) return;
                             self->_box = box.fi;
                             self->OpenBox();
                         });
                     }),
                     "freeVideoPack");
}

void OpenBoxesDialog::OpenBox() {
    // The boxes dialog's own opening: paid with the owned box, or its keys; its prizes come back to these cards.
    if (_box.type == InventarType::Items) CasesDialog::OpenReceived(_box.num);
}

void OpenBoxesDialog::Open() {
    // Until Reveal sets this again, onDoneClick ignores presses, so the button cannot close the
    // dialog halfway through the cards.
    _showAll = false;
    if (doneButton) doneButton->SetActive(false);
    // A prize tints its card's lock in the colour of its rarity; an empty card shows the lock as the scene made it.
    if (_lockColors.empty()) {
        // Taken once, at the first opening, before SetFi below can tint a lock. A missing card or
        // lock adds a default colour, which keeps the indexes the same as those of `_cards`.
        for (const engine::Ref<CardPrize>& card : _cards) {
            _lockColors.push_back(card && card->lockSprite ? card->lockSprite->color : engine::Color{});
        }
    }
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        const engine::Ref<CardPrize>& card = _cards[i];
        if (!card) continue;
        bool holds = i < _gifts.size();
        if (holds) {
            card->SetFi(_gifts[i].fi);
            card->SetCnt(_gifts[i].cnt);
        } else if (card->lockSprite && i < _lockColors.size()) {
            card->lockSprite->color = _lockColors[i];
        }
        // Reveal reads this state: it skips a card whose lock is active. With five cards and three
        // gifts, cards 0 to 2 hide their locks and are turned, while 3 and 4 keep theirs.
        if (card->lockSprite) card->lockSprite->object()->SetActive(!holds);
        card->Reset();
    }
    // The dialog's object has to be active before Open is called, or the cards are laid out but
    // not turned.
    if (object()->active()) _revealing = StartRoutine(Reveal());
}

// One pause comes before the first card and one after each card turned; skipped cards cost no
// time. Three gifts turn at about 0.5, 1 and 1.5 seconds, and the done button follows at 2.
engine::Routine OpenBoxesDialog::Reveal() {
    co_await engine::Seconds(kRevealStep);
    for (const engine::Ref<CardPrize>& card : _cards) {
        if (!card || (card->lockSprite && card->lockSprite->object()->active())) continue;
        card->RotateFace();
        co_await engine::Seconds(kRevealStep);
    }
    _showAll = true;
    if (doneButton) doneButton->SetActive(true);
}

void OpenBoxesDialog::onDoneClick() {
    if (_showAll) object()->SetActive(false);
}

void CaseGiftDialog::Describe(engine::Type<CaseGiftDialog>& type) {
    type.Field("tx", &CaseGiftDialog::tx)
        .Field("title", &CaseGiftDialog::title)
        .Field("count", &CaseGiftDialog::count)
        .Field("item", &CaseGiftDialog::item)
        .Field("ItemsTextureWidth", &CaseGiftDialog::ItemsTextureWidth)
        .Field("CoinsTextureWidth", &CaseGiftDialog::CoinsTextureWidth)
        .Message("onOk", &CaseGiftDialog::onOk);
}

// Works on a copy, so masking the number leaves `fi` as the opener set it. `isReplacementPack`
// affects only the title, and only for kinds without a case of their own.
void CaseGiftDialog::Open(bool isReplacementPack) {
    // A skin tied to one weapon carries the weapon above its number: the skin is the low part.
    FastInventar shown = fi;
    if (shown.type == InventarType::WeaponSkin) shown.num &= data::kGiftNumberMask;
    std::shared_ptr<engine::Texture> texture;
    std::string key;
    // Zero leaves the size of the picture's widget untouched; a branch that sets a width makes it
    // a square of that side.
    int width = 0;
    switch (shown.type) {
        case InventarType::Weapons:
            texture = Velk::RM.inventarWeaponsTex[shown.num];
            key = "ui_giveweapon";
            break;
        case InventarType::WeaponSkin:
            texture = Velk::RM.inventarWeaponsSkinTex[shown.num];
            key = "ui_giveskin";
            break;
        case InventarType::Skin:
            texture = Velk::RM.inventarSkinsTex[shown.num];
            key = "ui_giveclothes";
            break;
        case InventarType::Dress:
            texture = Velk::RM.inventarDressTex[shown.num];
            key = "ui_giveclothes";
            break;
        case InventarType::Money:
            texture = Velk::RM.getTextureByFI(shown, -1);
            width = CoinsTextureWidth;
            key = "ui_givemoney";
            break;
        case InventarType::Coin:
            texture = Velk::RM.getTextureByFI(shown, 0);
            width = CoinsTextureWidth;
            key = "ui_givegold";
            break;
        default:
            // A negative number gives an empty picture instead of a lookup.
            texture = shown.num >= 0 ? Velk::RM.gameItemsTex[shown.num] : nullptr;
            width = ItemsTextureWidth;
            key = isReplacementPack ? "ui_haveitem" : "ui_havecase";
            break;
    }
    // Without a linked component the one on the dialog's own object serves; with neither, no name
    // is set.
    engine::Ref<ItemDescIcon> named = item ? item : object()->Get<ItemDescIcon>();
    if (named) named->SetFi(shown);  // the name and the colour of its rarity
    if (tx) {
        tx->texture = texture;
        if (width > 0) tx->size.x = tx->size.y = static_cast<float>(width);
    }
    if (title) title->SetText(Localize::T(key));
    if (count) count->SetText(giveCnt > 0 ? std::to_string(giveCnt) : std::string());
    // The count belongs to one opening. Cleared here, it does not reappear when the next opener
    // sets only `fi`.
    giveCnt = 0;
    object()->SetActive(true);
    // The home tab's offer tiles and its weapons-pack button have handlers of this name, which
    // check again what may still be offered.
    Velk::SendMonoMessage("ItemsCubesUpdate");
}

}  // namespace velk
