/*
 * Carries a finished battle from its result banner through a paged menu back to the main menu.
 * ShowScore opens the banner; ShowFinalScore then picks a path by game type, where a mission is
 * reported or left and anything else opens the menu. The page index _current is the state behind
 * pages, toggles and buttons, and SelectTab makes the widgets agree with it after a change. Both
 * the menu and the disconnect dialog leave through LeaveBattle. Screens are looked up by name on
 * each call, so no static state here outlives a scene.
 */
#include "game/hud/end/end_battle_menu.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/end/end_battle_cards.h"
#include "game/hud/end/end_mission_dialog.h"
#include "game/hud/end/end_screen.h"
#include "game/hud/hud_chat.h"
#include "game/net/ordane_network.h"

namespace velk {

engine::Ref<engine::Object> FindEndScreen(std::string_view name) {
    return engine::FindObject(name, engine::Search::All);
}

// Without a holder or a joined map the answer is false, so a scene run on its own keeps its cards
// page.
bool InPrivateRoom() { return Velk::OH && Velk::OH->tempMap && Velk::OH->tempMap->privateRoom(); }

void EndBattleMenu::Describe(engine::Type<EndBattleMenu>& type) {
    type.Field("pages", &EndBattleMenu::pages)
        .Field("_pageToggles", &EndBattleMenu::_pageToggles)
        .Field("okButton", &EndBattleMenu::okButton)
        .Field("cardsButton", &EndBattleMenu::cardsButton)
        .Field("_exitButton", &EndBattleMenu::_exitButton)
        .Field("chat", &EndBattleMenu::chat)
        .Field("_endGameStats", &EndBattleMenu::_endGameStats)
        .Message("onToggle", &EndBattleMenu::onToggle)
        .Message("onNext", &EndBattleMenu::onNext)
        .Message("onCardsButtonClick", &EndBattleMenu::onCardsButtonClick)
        .Message("onExit", &EndBattleMenu::onExit);
}

void EndBattleMenu::ShowScore(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture) {
    engine::Ref<engine::Object> screen = FindEndScreen("EndScreen");
    engine::Ref<EndScreen> end = screen ? screen->Get<EndScreen>() : engine::Ref<EndScreen>();
    if (!end) {
        engine::LogError("end of battle: the battle scene has no EndScreen");
        return;
    }
    end->Open(endGameStats, endGameTime, endGameCapture);
}

void EndBattleMenu::ShowFinalScore(const EndGameStats& endGameStats, int endGameTime,
                                   const std::string& endGameCapture) {
    if (endGameStats.gameType == static_cast<int>(GameType::mission)) {
        // A won mission is reported first; its answer leaves, or opens the mission's rewards on a first win.
        int mission = Velk::OH && Velk::OH->tempMap ? Velk::OH->tempMap->missionId : 0;
        // Id 0 also stands for having no joined map, so a win without one has nothing to report
        // and leaves at once, as a loss or a draw does.
        if (endGameStats.endGameType == EndGameStats::EndGameType::win && mission > 0) {
            EndMissionDialog::ReportWin(mission, endGameStats);
        } else {
            LeaveBattle();
        }
        return;
    }
    engine::Ref<engine::Object> found = FindEndScreen("EndBattleMenu_NEW");
    engine::Ref<EndBattleMenu> menu = found ? found->Get<EndBattleMenu>() : engine::Ref<EndBattleMenu>();
    if (!menu) {
        engine::LogError("end of battle: the battle scene has no EndBattleMenu_NEW");
        // Leaving keeps the player from being held in a finished battle with no screen to close
        // it.
        LeaveBattle();
        return;
    }
    menu->Open(endGameStats, endGameTime, endGameCapture);
}

void EndBattleMenu::LeaveBattle() {
    // With a controller, its ExitGame takes over the whole departure; the return keeps the two
    // fallback steps from running on top of it.
    if (Velk::BCS) {
        Velk::BCS->ExitGame();
        return;
    }
    // Without a battle controller to leave through, as in a scene that only shows the screens.
    OrdaneNetwork::LeaveRoom(false);
    engine::LoadScene("MainMenu");
}

void EndBattleMenu::Open(const EndGameStats& stats, int, const std::string&) {
    // The record is stored before the activation, because the pages read it through endGameStats()
    // in their own Start.
    _endGameStats = stats;
    object()->SetActive(true);
}

void EndBattleMenu::Start() {
    if (chat && Velk::BCS && !Velk::BCS->chatLog.empty()) chat->Add(Velk::BCS->chatLog);
    // The cards are taken from the last page, whatever its index, so pages added before it do not
    // disturb the look-up.
    if (!pages.empty()) _cards = pages.back()->GetInChildren<EndBattlePageCards>(engine::Search::All);
    if (!_pageToggles.empty() && _pageToggles[0]) {
        // A toggle that is already on has no change to report, so the first page is selected
        // directly. Otherwise switching it on is relied on to send onToggle, which selects the
        // page.
        if (_pageToggles[0]->value()) {
            _current = 0;
            SelectTab();
        } else {
            _pageToggles[0]->SetValue(true);
        }
    } else {
        SelectTab();
    }
}

// Brings pages, toggles and buttons in line with _current. With five pages and _current at 4, only
// page 4 is active, the ok button is hidden, and the cards button appears unless the exit button
// is already shown.
void EndBattleMenu::SelectTab() {
    int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        if (pages[i]) pages[i]->SetActive(i == _current);
        // Written only when it differs: switching a toggle can send onToggle and come back here,
        // and the comparison is what lets that nested pass end.
        if (i < static_cast<int>(_pageToggles.size()) && _pageToggles[i] && _pageToggles[i]->value() != (i == _current))
            _pageToggles[i]->SetValue(i == _current);
    }
    bool last = _current == count - 1;
    if (okButton) okButton->SetActive(!last);
    // An exit button already showing means the cards were opened or ruled out on an earlier visit,
    // so returning to this page must not offer them again.
    bool exitShown = _exitButton && _exitButton->active();
    if (cardsButton) cardsButton->SetActive(last && !exitShown);
    if (!last) return;
    // The conditional yields a temporary copy, which the const reference keeps alive to the end of
    // the function.
    const auto& gift = Velk::BCS ? Velk::BCS->endGameGift : std::optional<std::vector<FastInventarCnt>>();
    // Only a list led by NONE means no prizes; an absent or empty list leaves the cards button in
    // place.
    bool noPrizes = gift && !gift->empty() && gift->front().fi == FastInventar::NONE;
    if (InPrivateRoom() || noPrizes) {
        if (_exitButton) _exitButton->SetActive(true);
        if (cardsButton) cardsButton->SetActive(false);
    }
}

void EndBattleMenu::onToggle(bool on) {
    // Choosing a page also switches the previous toggle off, and that message must not select
    // anything.
    if (!on) return;
    // The message carries only the state, so the sender is read from Toggle::current() and its
    // position gives the page: the third toggle selects page 2. A toggle outside the list is
    // ignored.
    engine::Ref<engine::Toggle> fired = engine::Toggle::current();
    auto at = std::find(_pageToggles.begin(), _pageToggles.end(), fired);
    if (at == _pageToggles.end()) return;
    _current = static_cast<int>(at - _pageToggles.begin());
    SelectTab();
}

void EndBattleMenu::onNext() {
    // On the last page the step is refused, so _current stays a valid index: with five pages it
    // stops at 4.
    if (_current + 1 >= static_cast<int>(pages.size())) return;
    ++_current;
    SelectTab();
}

// The active exit button is also the mark SelectTab reads, so this swap survives switching between
// pages.
void EndBattleMenu::onCardsButtonClick() {
    if (cardsButton) cardsButton->SetActive(false);
    if (_exitButton) _exitButton->SetActive(true);
    if (_cards) _cards->Show();
}

void EndBattleMenu::onExit() {
    // The reward is claimed before LeaveBattle, which may load another scene and take the cards
    // with it.
    if (_cards) _cards->GetReward();
    LeaveBattle();
}

void DisconnectDialog::Describe(engine::Type<DisconnectDialog>& type) {
    type.Field("okButton", &DisconnectDialog::okButton)
        .Field("infoLabel", &DisconnectDialog::infoLabel)
        .Field("cantReconnect", &DisconnectDialog::cantReconnect)
        .Message("onDisconnectButtonClick", &DisconnectDialog::onDisconnectButtonClick);
}

namespace {

// A missing dialog is logged and gives an empty reference, on which both callers do nothing.
engine::Ref<DisconnectDialog> FindDisconnectDialog() {
    engine::Ref<engine::Object> found = FindEndScreen("dialog_disconnect");
    engine::Ref<DisconnectDialog> dialog = found ? found->Get<DisconnectDialog>() : engine::Ref<DisconnectDialog>();
    if (!dialog) engine::LogError("end of battle: the battle scene has no dialog_disconnect");
    return dialog;
}

}  // namespace

void DisconnectDialog::ShowScore(const EndGameStats& endGameStats, const std::string&) {
    if (engine::Ref<DisconnectDialog> dialog = FindDisconnectDialog()) dialog->Open(endGameStats);
}

void DisconnectDialog::ShowReconnect() {
    if (engine::Ref<DisconnectDialog> dialog = FindDisconnectDialog()) dialog->OpenForReconnect();
}

void DisconnectDialog::Open(const EndGameStats&) {
    cantReconnect = true;
    if (infoLabel) infoLabel->SetText(Localize::T("ui_endbattledisconnectlabel"));
    object()->SetActive(true);
}

void DisconnectDialog::OpenForReconnect() {
    cantReconnect = false;
    if (infoLabel) infoLabel->SetText(Localize::T("ui_endbattlereconnectlabel"));
    object()->SetActive(true);
}

void DisconnectDialog::onDisconnectButtonClick() {
    // The flag was set by whichever method opened the dialog last. While a room is being rejoined
    // the button only hides the dialog and does not touch the attempt.
    if (cantReconnect) {
        EndBattleMenu::LeaveBattle();
    } else {
        object()->SetActive(false);
    }
}

}  // namespace velk
