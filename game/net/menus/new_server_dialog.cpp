/*
 * Turns the dialog's fields into a room request. Enable lists the profile's custom game types, and
 * every change of type lists that type's maps anew; the selectors show names only, so
 * `_itemsIndex` and `_mapsIndex` translate a selector position back to a type or a map. Create
 * makes the room at once when no typed name awaits a check; otherwise it sends the name off and a
 * routine polls for the verdict. The create button doubles as shared state there: Check disables
 * it, CheckedTextDone enables it after a verified answer, and the routine waits for that.
 */
#include "game/net/menus/new_server_dialog.h"

#include "engine/base/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/battle/modes/mode_rules.h"
#include "game/core/aux_func.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/menus/text_validator.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/widgets/selectors.h"

namespace velk {

namespace {

// The enum value is a bit position in `userAvailFlags`, so it has to be shifted into a mask before
// the test in CustomRoomTypes.
constexpr int kCustomRooms = 1 << static_cast<int>(GameTypeUserAvail::custom);

std::string PlayerName() { return Velk::GPS ? Velk::GPS->playerName : std::string(); }

}  // namespace

void NewServerDialog::Describe(engine::Type<NewServerDialog>& type) {
    type.Field("gametype", &NewServerDialog::gametype)
        .Field("map", &NewServerDialog::map)
        .Field("nameLabel", &NewServerDialog::nameLabel)
        .Field("nameInput", &NewServerDialog::nameInput)
        .Field("password", &NewServerDialog::password)
        .Field("botsToggle", &NewServerDialog::botsToggle)
        .Field("passwordToggleLabel", &NewServerDialog::passwordToggleLabel)
        .Field("privateToggle", &NewServerDialog::privateToggle)
        .Field("spectatorToggle", &NewServerDialog::spectatorToggle)
        .Field("createButton", &NewServerDialog::createButton)
        .Field("nameValidator", &NewServerDialog::nameValidator)
        .Field("passwordValidator", &NewServerDialog::passwordValidator)
        .Message("onCreateClick", &NewServerDialog::onCreateClick)
        .Message("CreatePrivateGame", &NewServerDialog::CreatePrivateGame)
        .Message("onToggle", &NewServerDialog::onToggle)
        .Message("CheckName", &NewServerDialog::CheckName)
        .Message("CheckPassword", &NewServerDialog::CheckPassword)
        .Message("ChangeName", &NewServerDialog::ChangeName)
        .Message("ChangePassword", &NewServerDialog::ChangePassword);
}

void NewServerDialog::Start() {
    // A validator set in the content is kept as it is; one found or added here goes through Make
    // first.
    if (nameInput && !nameValidator) {
        nameValidator = nameInput->object()->Get<TextValidator>();
        if (!nameValidator) nameValidator = nameInput->object()->Add<TextValidator>();
        nameValidator->Make(false);
    }
    // Rooms made here are named after their maker.
    if (nameLabel) nameLabel->object()->SetActive(false);
    // Hidden, yet its value is still read when a room is made: an empty field makes the player's
    // name the room's name.
    if (nameInput) nameInput->object()->SetActive(false);
}

std::vector<int> CustomRoomTypes() {
    std::vector<int> types;
    if (!Velk::GPS) return types;
    for (const GameTypeConfig& config : Velk::GPS->gameTypeConfig) {
        if (config.userAvailFlags & kCustomRooms) types.push_back(static_cast<int>(config.gametype));
    }
    return types;
}

std::vector<std::string> GameTypeNames(const std::vector<int>& types) {
    std::vector<std::string> names;
    const std::vector<std::string>& localized = Localize::TT("gameTypeStr");
    for (int type : types) {
        auto index = static_cast<std::size_t>(type);
        // A type beyond the localized list gets its number as its name. Skipping it would shift
        // the later names against `types`, and the selector would then pick the wrong type.
        names.push_back(index < localized.size() ? localized[index] : std::to_string(index));
    }
    return names;
}

MapChoice MapsOfType(int gameType) {
    MapChoice choice;
    if (!Velk::GPS) return choice;
    const std::vector<std::string>& localized = Localize::TT("buildinMapName");
    for (std::size_t i = 0; i < Velk::GPS->builtInMaps.size(); ++i) {
        const BuiltInMap& built = Velk::GPS->builtInMaps[i];
        // Skipped maps make the choice shorter than the table, so the table position is stored
        // with each name. With three maps of which the second is the editor's, positions are {0,
        // 2}, and the second entry takes localized name 2, not 1.
        if (built.editor || !built.ValidFor(gameType)) continue;
        choice.positions.push_back(static_cast<int>(i));
        choice.names.push_back(i < localized.size() ? localized[i] : built.sceneName);
    }
    return choice;
}

void NewServerDialog::Wake() {
    if (gametype) gametype->onChange.Add(engine::Action(this, &NewServerDialog::onGameType));
    // The submitted string is ignored because the check reads the text through the validator's own
    // input.
    if (nameInput)
        nameInput->submit.Add(engine::Callback<void(std::string)>(this, [this](std::string) { CheckName(); }));
}

void NewServerDialog::Enable() {
    if (password) password->SetValue("");
    // Must be filled before onGameType below, which finds the type through this list; with an old
    // or empty list it would show the maps of another type.
    _itemsIndex = CustomRoomTypes();
    if (gametype) gametype->PreSet(0, GameTypeNames(_itemsIndex));
    onGameType();
    onToggle();
}

void NewServerDialog::StartingMode(int currentGameType) {
    // Works on the list that Enable filled, so it has to be called after the dialog is shown. With
    // types {3, 7}, a mode of 7 selects entry 1; a mode that is not listed leaves the selection
    // alone.
    for (std::size_t i = 0; i < _itemsIndex.size(); ++i)
        if (_itemsIndex[i] == currentGameType && gametype) gametype->SetIndex(static_cast<int>(i));
}

void NewServerDialog::onGameType() {
    // Cleared before the early return below, so that without a map selector no positions of an
    // earlier type remain.
    _mapsIndex.clear();
    int type = getGameType();
    // Only a type that bots can join offers to fill its room with them.
    if (botsToggle) {
        bool offered = modes::TakesBots(static_cast<GameType>(type));
        botsToggle->object()->SetActive(offered);
        // Hiding the toggle keeps its value, and room creation reads that value, so a type without
        // bots must also switch it off.
        if (!offered) botsToggle->SetValue(false);
    }
    if (!map) return;
    MapChoice maps = MapsOfType(type);
    _mapsIndex = std::move(maps.positions);
    map->PreSet(0, std::move(maps.names));
}

std::int64_t NewServerDialog::GetMapId() const {
    // The selector's index counts the offered maps, while the result is a position in the built-in
    // table: with positions {0, 2}, index 1 gives map 2. An empty list or no selection gives
    // kNoMap.
    int index = map ? map->index() : -1;
    if (index < 0 || index >= static_cast<int>(_mapsIndex.size())) return RoomCreateOptions::kNoMap;
    return _mapsIndex[static_cast<std::size_t>(index)];
}

void NewServerDialog::onToggle() {
    // Hides the field's parent, so whatever surrounds the field goes with it. The typed text
    // stays, which is why room creation looks at the toggle again.
    if (password && password->object()->parent())
        password->object()->parent()->SetActive(privateToggle && privateToggle->value());
}

int NewServerDialog::getGameType() const {
    // Type 0 stands in when nothing is selected or the profile offers no types.
    int index = gametype ? gametype->index() : -1;
    return index >= 0 && index < static_cast<int>(_itemsIndex.size()) ? _itemsIndex[static_cast<std::size_t>(index)]
                                                                      : 0;
}

std::string NewServerDialog::getPWD() const { return password ? password->value() : std::string(); }

bool NewServerDialog::isSpectator() const { return spectatorToggle && spectatorToggle->value(); }

void NewServerDialog::onCreateClick() {
    if (!ChecksText()) {
        RealCreateRoom();
        return;
    }
    attempt = 0;
    // A second press replaces the wait that is still running and starts its count again; two waits
    // side by side could each make a room.
    StopAllRoutines();
    StartRoutine(_CreateRoom());
}

bool NewServerDialog::ChecksText() {
    // An empty name needs no check, since the player's name replaces it, and a name already
    // checked is not sent twice. True means that a check is pending and the caller must wait for
    // it.
    if (!nameInput || nameInput->value().empty() || (nameValidator && nameValidator->isChecked())) return false;
    CheckName();
    Lox2UI::FindAndOpenDialog("dialog_check_text");
    return true;
}

void NewServerDialog::Check(const engine::Ref<TextValidator>& validator) {
    if (!validator || !validator->input || validator->input->value().empty() || validator->isChecked()) return;
    // Disabled before the request goes out, so that the button cannot read as enabled while the
    // answer is awaited. Name and password share this path and its answer handler.
    if (createButton) createButton->SetIsEnabled(false);
    validator->Validate(true, TextValidator::Answer(this, &NewServerDialog::CheckedTextDone));
}

void NewServerDialog::CheckName() { Check(nameValidator); }

void NewServerDialog::CheckPassword() { Check(passwordValidator); }

void NewServerDialog::CheckedTextDone(const std::string& checkedValue) {
    // The answer reads signature, dot, text. It is split at the first dot, so the text may hold
    // dots itself: "abc.my.room" gives the signature "abc" and the text "my.room". An answer
    // without a dot changes nothing.
    std::size_t dot = checkedValue.find('.');
    if (dot == std::string::npos) return;
    std::string_view signature = std::string_view(checkedValue).substr(0, dot);
    std::string_view text = std::string_view(checkedValue).substr(dot + 1);
    if (!Velk::GPS || !AuxFunc::VerifyData(text, signature, Velk::GPS->PublicKey)) return;
    // Reached only with a valid signature; this is also what lets a waiting _CreateRoom go on.
    if (createButton) createButton->SetIsEnabled(true);
    if (engine::Ref<CheckTextDialog> open = CheckTextDialog::current(); open && open->object()->active())
        CheckTextDialog::OnClose();
}

engine::Routine NewServerDialog::_CreateRoom() {
    while (true) {
        co_await engine::Seconds(1);
        // The second passes before each look, so the 20th look comes after about 20 seconds; on
        // the next pass `attempt` is 21 and the routine ends without a room.
        if (++attempt > kMostAttempts) co_return;
        if (nameValidator && nameValidator->isChecked() && createButton && createButton->isEnabled()) break;
    }
    RealCreateRoom();
}

void NewServerDialog::RealCreateRoom() {
    object()->SetActive(false);
    int type = getGameType();
    std::string pwd = privateToggle && !privateToggle->value() ? std::string() : getPWD();
    if (cb) {
        // The callback is emptied before it runs, so it fires once, and a new one that it sets
        // during the call is kept. It comes before the manager test, so it works without an online
        // manager too.
        std::exchange(cb, {})();
        return;
    }
    if (!OnlineManager::Instance) return;
    bool bots = botsToggle && botsToggle->value();
    SubGameType sub = bots ? SubGameType::BotBalanceClosed : SubGameType::Closed;
    std::string typed = nameInput ? nameInput->value() : std::string();
    // Trimming only decides whether the name is blank: "   " becomes the player's name, while "
    // Bob " is passed on with its spaces.
    std::string name = engine::Trim(typed).empty() ? PlayerName() : typed;
    int level = Velk::GPS ? Velk::GPS->playerLevelIndex : 0;
    // Without a map selector, or for a type without maps, the first map of the catalogue.
    std::int64_t chosen = GetMapId() == RoomCreateOptions::kNoMap ? 0 : GetMapId();
    // The type, sub type and level also go into the encoded room name, so they must be the same
    // values that the other options carry.
    OnlineManager::Instance->CreateRoom({.roomName = RoomKey::Encode(name, type, sub, level),
                                         .newGameType = type,
                                         .newGameMap = chosen,
                                         .roomPassword = pwd,
                                         .subGameType = sub,
                                         .numSpectator = isSpectator() ? 1 : 0});
}

void NewServerDialog::CreatePrivateGame() {
    // Tested before hiding, so without a manager the dialog stays open. Unlike RealCreateRoom,
    // this passes kNoMap on as it is instead of replacing it with map 0.
    if (!OnlineManager::Instance) return;
    object()->SetActive(false);
    std::string typed = nameInput ? nameInput->value() : std::string();
    // A password left in its hidden field locks nothing, as with Create.
    std::string pwd = privateToggle && !privateToggle->value() ? std::string() : getPWD();
    OnlineManager::Instance->createPrivate(engine::Trim(typed).empty() ? PlayerName() : typed, getGameType(),
                                           GetMapId(), pwd, isSpectator(), {}, botsToggle && botsToggle->value());
}

}  // namespace velk
