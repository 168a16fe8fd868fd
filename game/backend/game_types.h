#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/type.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/game_type_config_obj.h"

/// The table of game types that the menus and matchmaking read, and the short lists of recent on-screen messages
/// that the battle shows.
namespace velk {

enum class GameTypeUserAvail { custom = 0, inviteMM = 1 };

struct GameTypeConfig {
    static void Describe(engine::Type<GameTypeConfig>& type);

    GameType gametype = GameType::dynamic;
    float damegeDelay = 3;                      // seconds of spawn protection
    int gameMaxTime = 0;                        // seconds
    std::shared_ptr<GameTypeConfigObj> config;  // the mode's own settings, none for the defaults
    int needLevel = 0;
    int needRang = 0;
    int playersMax = 0;
    bool playlistEnabled = false;
    int userAvailFlags = 0;  // bit per GameTypeUserAvail
    std::string prefix;
    int maxPlayersSquad = 0;
    bool disableWarmUp = false;
};

struct MessagesStruct {
    std::string message;
    engine::Color color;
    float time = 0;  // game clock
};

/// At most 16 messages; a repeat within the message time is dropped, and a white one blocks its repeat twice as long.
class MessageList {
public:
    static constexpr std::size_t kMost = 16;
    static constexpr float messageTime = 7;  // seconds

    void Print(std::string text, engine::Color color);
    void Clear() { messages.clear(); }
    const std::vector<MessagesStruct>& all() const { return messages; }

private:
    std::vector<MessagesStruct> messages;
};

}  // namespace velk
