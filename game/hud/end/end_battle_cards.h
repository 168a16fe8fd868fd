#pragma once

#include <limits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/battle/end_game_stats.h"
#include "game/core/velk_task.h"

/// The last page of the end-of-battle menu: the backend's prizes face down on a row of cards. The player picks one
/// and opens it with the menu's button; leaving tells the backend which card was taken.
namespace velk {

class CardPrize;

class EndBattlePageCards : public engine::Component {
public:
    static void Describe(engine::Type<EndBattlePageCards>& type);

    /// Opens the chosen card and stops the picking.
    void Show();
    /// The claim of the chosen card, -1 for all after a video, nothing without a choice.
    void GetReward();
    void OnSelectCard(CardPrize& card);
    void GetAllEndbattleCards();
    void ActivateLastCards();
    void CheckAdReady();
    void AdTimeExec();
    void DisableCards();
    const engine::Ref<CardPrize>& selectedCard() const { return _selectedCard; }

    engine::Ref<engine::Object> _cardsAdvButton, _notReadyBtn, _chooseInfo, _notAvaliableInfo;
    std::vector<engine::Ref<CardPrize>> _cards;

    void Start() override;
    void Enable() override;
    void Update() override;

    static constexpr float AD_READY_DELAY = 3;  // seconds between readiness checks

private:
    engine::Routine _WaitCardsAndSetup();
    engine::Routine _Show();
    engine::Routine CActivateLastCards();
    bool PrizesArrived() const;
    bool NoPrizes() const;

    EndGameStats _endGameStats;
    int _exp = 0;
    data::VelkTask _state;
    bool _needShowAdBtn = false;
    float _nextCheckAdReady = std::numeric_limits<float>::lowest();
    engine::Ref<CardPrize> _selectedCard;
    bool _allCardsOpened = false;
    bool _started = false;
};

}  // namespace velk
