/*
 * Fills the small widgets of the lobby screen from values that its behaviour passes in. A row or
 * chat view accepts missing parts: an unset label or mark is skipped and the rest is still
 * updated. The Describe methods register the fields under text names, which do not follow when a
 * member is renamed.
 */
#include "game/battle/lobby/lobby_widgets.h"

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/widget.h"

namespace velk {

void LobbyPlayerRow::Describe(engine::Type<LobbyPlayerRow>& type) {
    type.Base<engine::Component>()
        .Field("nameLabel", &LobbyPlayerRow::nameLabel)
        .Field("currentMark", &LobbyPlayerRow::currentMark)
        .Field("teamMark", &LobbyPlayerRow::teamMark)
        .Field("teamColors", &LobbyPlayerRow::teamColors);
}

// Bot rows come through here too, with negative ids and team -1.
void LobbyPlayerRow::Fill(int id, const std::string& name, bool isCurrent, int team) {
    serverId = id;
    if (nameLabel) nameLabel->SetText(name);
    if (currentMark) currentMark->SetActive(isCurrent);
    if (!teamMark) return;
    // A team without an entry in teamColors, such as -1, hides the mark and leaves its colour
    // alone.
    bool known = engine::IsIndexOf(teamColors, team);
    teamMark->object()->SetActive(known);
    if (known) teamMark->color = teamColors[static_cast<std::size_t>(team)];
}

void LobbyTeamList::Describe(engine::Type<LobbyTeamList>& type) {
    type.Base<engine::Component>()
        .Field("title", &LobbyTeamList::title)
        .Field("join", &LobbyTeamList::join)
        .Field("grid", &LobbyTeamList::grid);
}

void LobbyModeButton::Describe(engine::Type<LobbyModeButton>& type) {
    type.Base<engine::Component>()
        .Field("toggle", &LobbyModeButton::toggle)
        .Field("text", &LobbyModeButton::text)
        .Field("icon", &LobbyModeButton::icon)
        .Field("picture", &LobbyModeButton::picture)
        .Field("count", &LobbyModeButton::count);
}

void LobbyChatView::Describe(engine::Type<LobbyChatView>& type) {
    type.Base<engine::Component>().Field("label", &LobbyChatView::label).Field("maxLines", &LobbyChatView::maxLines);
}

void LobbyChatView::Add(const std::string& line) {
    // Stored before the label is checked, so lines() is right without one. A maxLines of 0 or less
    // still keeps the newest line.
    shown.push_back(line);
    while (static_cast<int>(shown.size()) > std::max(maxLines, 1)) shown.pop_front();
    if (!label) return;
    std::string text;
    for (const std::string& each : shown) text += (text.empty() ? "" : "\n") + each;
    label->SetText(text);
}

}  // namespace velk
