#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Label;
class Sprite;
class Toggle;
class Widget;
}  // namespace engine

/// The pieces of the room lobby's screen that its behaviour fills: a player's row, a team's list with its join button,
/// a game-type button of the dynamic lobby's vote, and the chat view.
namespace velk {

/// One player of the room in the lobby's list.
class LobbyPlayerRow : public engine::Component {
public:
    static void Describe(engine::Type<LobbyPlayerRow>& type);

    /// `team` below 0: none yet.
    void Fill(int id, const std::string& name, bool isCurrent, int team);

    int serverId = 0;
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Object> currentMark;  // shown for the local player
    /// Takes the colour of the player's team.
    engine::Ref<engine::Widget> teamMark;
    std::vector<engine::Color> teamColors;
};

/// A team's list: its title, the button that joins it, and the grid that holds the rows.
class LobbyTeamList : public engine::Component {
public:
    static void Describe(engine::Type<LobbyTeamList>& type);

    engine::Ref<engine::Label> title;
    engine::Ref<engine::Button> join;
    engine::Ref<engine::Object> grid;
};

/// A game type to vote for: its toggle, name, icon and the count of votes.
class LobbyModeButton : public engine::Component {
public:
    static void Describe(engine::Type<LobbyModeButton>& type);

    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Label> text;
    engine::Ref<engine::Label> icon;
    engine::Ref<engine::Sprite> picture;  // in the icon's place for a game type that the icon face has no glyph of
    engine::Ref<engine::Label> count;
};

/// The lobby's chat: the last lines, newest at the bottom.
class LobbyChatView : public engine::Component {
public:
    static void Describe(engine::Type<LobbyChatView>& type);

    void Add(const std::string& line);
    const std::deque<std::string>& lines() const { return shown; }

    engine::Ref<engine::Label> label;
    int maxLines = 8;

private:
    std::deque<std::string> shown;
};

}  // namespace velk
