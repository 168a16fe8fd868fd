/*
 * Lets the player pick a game type and a map, with an optional password, and then either creates
 * the room through OnlineManager or hands control to `cb`. The two selectors know only positions,
 * so _itemsIndex and _mapsIndex translate these into game types and map table positions. Each
 * change of type refills the map selector and its index together.
 */
#include "game/net/menus/choose_gamemode_dialog.h"

#include <iterator>
#include <utility>

#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/menus/new_server_dialog.h"
#include "game/ui/widgets/selectors.h"

namespace velk {

void ChooseGamemodeDialog::Describe(engine::Type<ChooseGamemodeDialog>& type) {
    type.Field("gametype", &ChooseGamemodeDialog::gametype)
        .Field("map", &ChooseGamemodeDialog::map)
        .Field("password", &ChooseGamemodeDialog::password)
        .Field("privateToggle", &ChooseGamemodeDialog::privateToggle)
        .Message("onCreateClick", &ChooseGamemodeDialog::onCreateClick)
        .Message("onGameType", &ChooseGamemodeDialog::onGameType)
        .Message("onToggle", &ChooseGamemodeDialog::onToggle);
}

void ChooseGamemodeDialog::Wake() {
    if (gametype) gametype->onChange.Add(engine::Action(this, &ChooseGamemodeDialog::onGameType));
}

void ChooseGamemodeDialog::Start() {
    _itemsIndex.assign(std::begin(kGameTypes), std::end(kGameTypes));
    if (gametype) gametype->PreSet(0, GameTypeNames(_itemsIndex));
    // Called directly to fill the map selector for the first type, before the player has changed
    // anything.
    onGameType();
}

void ChooseGamemodeDialog::Enable() {
    if (password) password->SetValue("");
    onToggle();
}

void ChooseGamemodeDialog::onGameType() {
    MapChoice maps = MapsOfType(getGameType());
    // Names and positions must come from the same MapsOfType result: entry 2 of the selector is
    // read back as _mapsIndex[2].
    _mapsIndex = std::move(maps.positions);
    if (map) map->PreSet(0, std::move(maps.names));
}

void ChooseGamemodeDialog::onToggle() {
    if (password && password->object()->parent())
        password->object()->parent()->SetActive(privateToggle && privateToggle->value());
}

int ChooseGamemodeDialog::getGameType() const {
    int index = gametype ? gametype->index() : 0;
    // Selector index 1 gives game type 2; an index outside the list falls back to the first type,
    // 4.
    return index >= 0 && index < std::ssize(_itemsIndex) ? _itemsIndex[static_cast<std::size_t>(index)] : kGameTypes[0];
}

std::string ChooseGamemodeDialog::getPWD() const { return password ? password->value() : std::string(); }

void ChooseGamemodeDialog::onCreateClick() {
    object()->SetActive(false);
    int index = map ? map->index() : -1;
    std::int64_t chosen =
        index >= 0 && index < std::ssize(_mapsIndex) ? _mapsIndex[static_cast<std::size_t>(index)] : 0;
    // A password left in its hidden field locks nothing.
    std::string pwd = privateToggle && !privateToggle->value() ? std::string() : getPWD();
    if (cb) {
        // `cb` is emptied before it runs, so it fires once and may set a new one itself. Map and
        // password are not passed on to it.
        std::exchange(cb, {})();
        return;
    }
    if (!OnlineManager::Instance) return;
    OnlineManager::Instance->CreateRoom(
        {.newGameType = getGameType(), .newGameMap = chosen, .roomPassword = pwd, .subGameType = SubGameType::Auto});
}

}  // namespace velk
