#pragma once

#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"

namespace engine {
class TextInput;
class Toggle;
}  // namespace engine

/// The short way to a game of one's own choosing: one of the three classic modes and one of its maps, with a password
/// when it is private. The room is an ordinary one without a name, which matchmaking may fill unless it is locked.
namespace velk {

class LRButton;

class ChooseGamemodeDialog : public engine::Component {
public:
    static void Describe(engine::Type<ChooseGamemodeDialog>& type);
    /// Teams, shooter and domination, in this order.
    static constexpr int kGameTypes[] = {4, 2, 7};

    void Start() override;
    void Wake() override;
    void Enable() override;

    void onGameType();
    void onToggle();
    void onCreateClick();
    int getGameType() const;
    std::string getPWD() const;

    engine::Ref<LRButton> gametype, map;
    engine::Ref<engine::TextInput> password;
    engine::Ref<engine::Toggle> privateToggle;
    std::vector<int> _itemsIndex;
    std::vector<int> _mapsIndex;  // the position in the map table of each entry of `map`
    /// Called once instead of making the room, when another screen set it.
    engine::Action cb;
};

}  // namespace velk
