/*
 * Runs the prize cards at the end of a battle, from the player's choice to the claim. A routine
 * started in Start waits for the prize list in the battle controller and deals it to the cards by
 * index. OnSelectCard keeps the choice, and Show ends the choosing, turns the chosen card and lets
 * Update look for a video. Watching that video turns the other cards and sets _allCardsOpened.
 * GetReward then reports either one card's index or -1 for the whole set.
 */
#include "game/hud/end/end_battle_cards.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/economy/card_prize.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/hud/hud_values.h"
#include "game/platform/xads.h"

namespace velk {
namespace {

constexpr float kWatchDog = 30;     // seconds without a step before the setup starts again
constexpr float kTurnPause = 0.5f;  // seconds between cards turning over
constexpr std::string_view kPlacement = "settlement_Ad";

// Returns a reference, so the case without a controller needs an object that outlives the call:
// the static empty optional.
const std::optional<std::vector<FastInventarCnt>>& Prizes() {
    static const std::optional<std::vector<FastInventarCnt>> none;
    return Velk::BCS ? Velk::BCS->endGameGift : none;
}

}  // namespace

void EndBattlePageCards::Describe(engine::Type<EndBattlePageCards>& type) {
    type.Field("_cardsAdvButton", &EndBattlePageCards::_cardsAdvButton)
        .Field("_notReadyBtn", &EndBattlePageCards::_notReadyBtn)
        .Field("_chooseInfo", &EndBattlePageCards::_chooseInfo)
        .Field("_notAvaliableInfo", &EndBattlePageCards::_notAvaliableInfo)
        .Field("_cards", &EndBattlePageCards::_cards)
        .Message("GetAllEndbattleCards", &EndBattlePageCards::GetAllEndbattleCards);
}

// An empty list counts as not arrived, so the routines go on waiting for one with entries.
bool EndBattlePageCards::PrizesArrived() const { return Prizes() && !Prizes()->empty(); }

// A first entry of kind NONE is the mark for a battle without prizes. It differs from a list that
// has not come yet, for which this is false.
bool EndBattlePageCards::NoPrizes() const { return PrizesArrived() && Prizes()->front().fi == FastInventar::NONE; }

void EndBattlePageCards::Start() {
    engine::Ref<EndBattleMenu> menu = object()->GetInParents<EndBattleMenu>();
    if (menu) _endGameStats = menu->endGameStats();
    _exp = _endGameStats.deltaExp;
    if (_cardsAdvButton) _cardsAdvButton->SetActive(false);
    // A private room gives no choice of cards, and neither does a list that is already here and
    // marked as without prizes.
    if (InPrivateRoom() || NoPrizes()) {
        DisableCards();
        if (_notAvaliableInfo) _notAvaliableInfo->SetActive(true);
    }
    // Enable may run before Start, when _state holds no task yet; the flag keeps it from running
    // one.
    _started = true;
    _state = data::VelkTask({this, &EndBattlePageCards::_WaitCardsAndSetup}, "cards");
    _state.Run(this);
}

void EndBattlePageCards::Enable() {
    // Running the setup again does no harm: it writes the same prizes to the same cards, and the
    // hint stays away once a card is chosen.
    if (_started) _state.Run(this);
}

void EndBattlePageCards::Update() {
    _state.WatchDog(kWatchDog);
    bool offered = _cardsAdvButton && _cardsAdvButton->activeSelf();
    // The visible button ends the checks. Until then they repeat after AD_READY_DELAY seconds, and
    // only while Show has asked for the offer.
    if (_needShowAdBtn && !offered && engine::Time::now() > _nextCheckAdReady) {
        CheckAdReady();
        _nextCheckAdReady = engine::Time::now() + AD_READY_DELAY;
    }
}

void EndBattlePageCards::DisableCards() {
    if (_chooseInfo) _chooseInfo->SetActive(false);
    for (const engine::Ref<CardPrize>& card : _cards) {
        if (card && card->clickArea) card->clickArea->SetActive(false);
    }
}

engine::Routine EndBattlePageCards::_WaitCardsAndSetup() {
    while (!PrizesArrived()) co_await engine::NextFrame();
    // This reference points into the battle controller. The routine does not suspend after taking
    // it, so the list cannot be replaced between frames while it is in use.
    const std::vector<FastInventarCnt>& prizes = *Prizes();
    // With 6 cards and 4 prizes, cards 0 to 3 are filled and the last two left alone; surplus
    // prizes are ignored.
    std::size_t shown = std::min(_cards.size(), prizes.size());
    for (std::size_t j = 0; j < shown; ++j) {
        if (!_cards[j]) continue;
        _cards[j]->SetFi(prizes[j].fi);
        _cards[j]->SetCnt(prizes[j].cnt);
        _cards[j]->Bind(this);
    }
    if (!_selectedCard && !InPrivateRoom() && !NoPrizes() && _chooseInfo) _chooseInfo->SetActive(true);
}

void EndBattlePageCards::CheckAdReady() {
    XADS::CheckReadyAD(
        [page = engine::Ref<EndBattlePageCards>(this)](bool ready) {
            // The answer may come after the page is gone, so the reference is tested before use.
            if (!page) return;
            if (page->_notReadyBtn) page->_notReadyBtn->SetActive(!ready);
            // A ready video is not enough: the battle must also have brought experience, so a
            // deltaExp of 0 keeps the button hidden.
            if (page->_cardsAdvButton) page->_cardsAdvButton->SetActive(ready && page->_exp > 0);
        },
        kPlacement);
}

// Keeps at most one card selected by releasing the old one before the new one is marked. A second
// click on the chosen card changes nothing.
void EndBattlePageCards::OnSelectCard(CardPrize& card) {
    if (_selectedCard.get() == &card) return;
    if (_selectedCard) _selectedCard->SetSelected(false);
    _selectedCard = &card;
    card.SetSelected(true);
    if (_chooseInfo && _chooseInfo->activeSelf()) _chooseInfo->SetActive(false);
}

void EndBattlePageCards::Show() { StartRoutine(_Show()); }

engine::Routine EndBattlePageCards::_Show() {
    while (!PrizesArrived()) co_await engine::NextFrame();
    // Set only now, so that Update does not offer the video while the player is still choosing.
    _needShowAdBtn = true;
    if (_selectedCard) _selectedCard->RotateFace();
    for (const engine::Ref<CardPrize>& card : _cards) {
        // Without click areas the choice is final, and the index sent by GetReward belongs to the
        // card that was turned.
        if (card && card->clickArea) card->clickArea->SetActive(false);
    }
    if (engine::Ref<UITimer> countdown =
            _cardsAdvButton ? _cardsAdvButton->GetInChildren<UITimer>(engine::Search::All) : nullptr) {
        countdown->Initialize(UITimer::TimerCallback(this, [this] { AdTimeExec(); }));
    }
    co_await engine::Seconds(kTurnPause);
}

void EndBattlePageCards::AdTimeExec() {
    // The offer is over: the button stays in sight, but takes no more clicks.
    if (engine::Ref<engine::Button> button = _cardsAdvButton ? _cardsAdvButton->Get<engine::Button>() : nullptr) {
        button->SetIsEnabled(false);
    }
}

void EndBattlePageCards::GetAllEndbattleCards() {
    float pause = Velk::GPS ? Velk::GPS->deltaVideoTime : 0;
    XADS::ShowWithCb("rewardedVideo", pause,
                     engine::Callback<void(bool)>(this,
                                                  [this](bool watched) {
                                                      // A video broken off changes nothing, and the offer
                                                      // stays open.
                                                      if (!watched) return;
                                                      ActivateLastCards();
                                                      if (_cardsAdvButton) _cardsAdvButton->SetActive(false);
                                                      // Without this, Update would find the button hidden
                                                      // and start checking for a video again.
                                                      _needShowAdBtn = false;
                                                      _allCardsOpened = true;
                                                  }),
                     kPlacement);
}

void EndBattlePageCards::ActivateLastCards() { StartRoutine(CActivateLastCards()); }

engine::Routine EndBattlePageCards::CActivateLastCards() {
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        engine::Ref<CardPrize> card = _cards[i];
        // The chosen card was already turned by _Show. The others follow half a second apart, so
        // three of them take 1.5 seconds.
        if (!card || card == _selectedCard) continue;
        card->RotateFace();
        co_await engine::Seconds(kTurnPause);
    }
}

// Sends the choice to the backend: -1 once the video has opened all cards, else the position of
// the chosen card, 2 for the third. The position fits the prize list because the setup gave card j
// prize j. Without a choice nothing is sent.
void EndBattlePageCards::GetReward() {
    if (!Velk::GPS) return;
    if (_allCardsOpened) {
        Velk::GPS->SendExtraCards(-1);
        return;
    }
    if (!_selectedCard) return;
    auto at = std::find(_cards.begin(), _cards.end(), _selectedCard);
    if (at != _cards.end()) Velk::GPS->SendExtraCards(static_cast<int>(at - _cards.begin()));
}

}  // namespace velk
