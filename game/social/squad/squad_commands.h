#pragma once

#include <optional>
#include <string>

#include "engine/base/value.h"

/// The squad's commands, short chat lines on its channel that every member's client reads: which ones a client takes,
/// from whom, and with what values. Every line comes from another player's client, so nothing here trusts it.
namespace velk::squad {

inline constexpr int kModes = 17;  // game types that a "mode" may name
inline constexpr std::size_t kSkinDigits = 2;

/// [sender's nickname, command, command, value]; the value is missing when the line has no fourth element.
struct Command {
    std::string name;
    std::optional<std::string> value;
    int sender = 0;  // the sender's player id, 0 when his user name is no number
};

/// The command of a channel line, or nothing for a plain line (fewer than three elements, or no text in the third).
std::optional<Command> Read(const engine::Value& message, const std::string& sender);

/// What the receiver knows when a command comes.
struct Facts {
    int ownId = 0;
    int masterId = 0;
    bool replayOver = false;  // the own "spawn" came back, so what follows is not the channel's history
};

/// Whether the receiver acts on the command. The master's own commands ("play", "setRoomKey", "break", "fakePlay",
/// "kick") count only from the master; "play", "setRoomKey" and "fakePlay" never from oneself, as the sender has
/// acted on them already; a "mode" or "fakePlay" names a game type, a "play" a region digit and a room, a "dress" the
/// skin's digits and the clothes. Before the replay is over only "spawn" and "dress" count.
bool Takes(const Command& command, const Facts& facts);

/// The game type of a "mode" or "fakePlay" value, when it names one.
std::optional<int> ModeOf(const std::optional<std::string>& value);

}  // namespace velk::squad
