/*
 * Turns a squad channel line into a command and decides whether the receiver acts on it. Read
 * checks the line's shape, and Takes then weighs sender, value and replay state, using ModeOf for
 * values that name a mode. Whoever carries out a command calls Takes first and may then rely on
 * the value's form.
 */
#include "game/social/squad/squad_commands.h"

#include "game/core/try_convert.h"

namespace velk::squad {

std::optional<Command> Read(const engine::Value& message, const std::string& sender) {
    if (!message.isArray() || message.size() < 3 || !message[2].isText()) return std::nullopt;
    Command command{message[2].AsText(), std::nullopt, data::TryConvert::ToInt32(sender, 0)};
    if (message.size() >= 4 && message[3].isText()) command.value = message[3].AsText();
    return command;
}

std::optional<int> ModeOf(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    int mode = data::TryConvert::ToInt32(*value, -1);
    // Comparing the text again admits one spelling per mode: "7" passes, while "07" and "17" do
    // not.
    if (mode < 0 || mode >= kModes || std::to_string(mode) != *value) return std::nullopt;
    return mode;
}

bool Takes(const Command& command, const Facts& facts) {
    const std::string& name = command.name;
    bool own = command.sender == facts.ownId;
    bool fromMaster = command.sender != 0 && command.sender == facts.masterId;
    if (name == "spawn") return own;
    if (name == "dress") return !own && command.value && command.value->size() > kSkinDigits;
    if (!facts.replayOver) return false;
    if (name == "ready") return command.value.has_value();
    if (name == "mode") return ModeOf(command.value).has_value();
    if (name == "reset") return true;
    if (!fromMaster) return false;
    // Stands before the test for own lines, because the master too ends his search when his
    // "break" comes back.
    if (name == "break") return true;
    if (name == "kick") return command.value == std::to_string(facts.ownId);
    if (own) return false;
    if (name == "setRoomKey") return command.value && !command.value->empty();
    if (name == "play") return command.value && command.value->size() > 1;
    if (name == "fakePlay") return ModeOf(command.value).has_value();
    return false;
}

}  // namespace velk::squad
