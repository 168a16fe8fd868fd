#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/battle/end_game_stats.h"

/// The paged end-of-battle menu "EndBattleMenu_NEW": scores, statistics, level, experience and, always last, the
/// reward cards, one toggle per page; leaving claims the chosen card and leaves the battle. Beside it the disconnect
/// dialog "dialog_disconnect", for a battle that ended without completion or while a lost room is rejoined.
namespace velk {

class EndBattlePageCards;
class HUDChat;

class EndBattleMenu : public engine::Component {
public:
    static void Describe(engine::Type<EndBattleMenu>& type);

    /// Opens the result banner; a complete battle's end calls it.
    static void ShowScore(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture);
    /// After the banner: a mission leaves at once, any other battle opens the menu.
    static void ShowFinalScore(const EndGameStats& endGameStats, int endGameTime, const std::string& endGameCapture);
    /// Leaves the battle for the menu scene, through the battle controller.
    static void LeaveBattle();

    void Open(const EndGameStats& stats, int endGameTime, const std::string& endGameCapture);
    const EndGameStats& endGameStats() const { return _endGameStats; }
    int current() const { return _current; }

    void onToggle(bool on);
    void onNext();
    void onCardsButtonClick();
    void onExit();

    std::vector<engine::Ref<engine::Object>> pages;
    std::vector<engine::Ref<engine::Toggle>> _pageToggles;
    engine::Ref<engine::Object> okButton, cardsButton, _exitButton;
    engine::Ref<HUDChat> chat;

    void Start() override;

private:
    void SelectTab();

    engine::Ref<EndBattlePageCards> _cards;
    int _current = 0;
    EndGameStats _endGameStats;
};

class DisconnectDialog : public engine::Component {
public:
    static void Describe(engine::Type<DisconnectDialog>& type);

    static void ShowScore(const EndGameStats& endGameStats, const std::string& endGameCapture);
    static void ShowReconnect();

    void Open(const EndGameStats& stats);
    void OpenForReconnect();
    void onDisconnectButtonClick();

    engine::Ref<engine::Object> okButton;
    engine::Ref<engine::Label> infoLabel;
    bool cantReconnect = false;  // the battle is over, so the button leaves it
};

/// The inactive screen of that name, wherever the battle scene holds it.
engine::Ref<engine::Object> FindEndScreen(std::string_view name);
/// Whether the joined room is a private one, which has no cards and no rating.
bool InPrivateRoom();

}  // namespace velk
