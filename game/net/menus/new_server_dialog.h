#pragma once

#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Button;
class Label;
class TextInput;
class Toggle;
}  // namespace engine

/// The dialog that makes a closed room for friends: a game type of those open to custom rooms, one of its maps, a
/// password when the room is private, bots and a spectator place. A typed room name must first pass the backend's text
/// check, whose signature is verified here before the room can be made.
namespace velk {

class LRButton;
class TextValidator;

/// The game types that a private room may be made for, in the order of the profile's configuration: those whose
/// configuration offers them to custom rooms. The room browser filters by the same.
std::vector<int> CustomRoomTypes();
/// The localized names of those game types, in their order.
std::vector<std::string> GameTypeNames(const std::vector<int>& types);
/// The built-in maps that a room of that game type may be made on, outside the editor's own: their positions in the
/// map table and their localized names.
struct MapChoice {
    std::vector<int> positions;
    std::vector<std::string> names;
};
MapChoice MapsOfType(int gameType);

class NewServerDialog : public engine::Component {
public:
    static void Describe(engine::Type<NewServerDialog>& type);
    static constexpr int kMostAttempts = 20;  // one a second, while the name's check is awaited

    void Start() override;
    void Wake() override;
    void Enable() override;

    /// Selects that game type when the dialog lists it.
    void StartingMode(int currentGameType);
    void onGameType();
    void onToggle();
    void onCreateClick();
    void CreatePrivateGame();
    void CheckName();
    void CheckPassword();
    void ChangeName() {}
    void ChangePassword() {}
    void CheckedTextDone(const std::string& checkedValue);
    int getGameType() const;
    /// The chosen map, or none without a map selector.
    std::int64_t GetMapId() const;
    std::string getPWD() const;
    bool isSpectator() const;
    void RealCreateRoom();

    engine::Ref<LRButton> gametype, map;
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::TextInput> nameInput, password;
    engine::Ref<engine::Toggle> botsToggle;
    engine::Ref<engine::Object> passwordToggleLabel;
    engine::Ref<engine::Toggle> privateToggle, spectatorToggle;
    engine::Ref<engine::Button> createButton;
    std::vector<int> _itemsIndex;
    std::vector<int> _mapsIndex;  // the map of each entry of `map`
    engine::Ref<TextValidator> nameValidator, passwordValidator;
    /// Called once instead of making the room, when another screen set it.
    engine::Action cb;
    int attempt = 0;

private:
    bool ChecksText();
    void Check(const engine::Ref<TextValidator>& validator);
    engine::Routine _CreateRoom();
};

}  // namespace velk
