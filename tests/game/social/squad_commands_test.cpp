/*
 * Checks the two steps a squad chat line goes through, and the squad code a player types. Read
 * turns a line and its sender's id into a command, or into nothing for ordinary chat. Takes then
 * decides from the own id, the master's id and the state of the replay whether that command is
 * obeyed. Both work on plain values, so the rules can be listed as a table.
 */
#include <gtest/gtest.h>

#include "game/social/squad/squad_commands.h"
#include "game/social/squad/squad_panel.h"

namespace velk {
namespace {

using engine::Array;
using engine::Value;

// A command line carries the command twice after the name, then an optional value. Leaving the
// value out differs from sending an empty one.
Value Line(std::string command, std::optional<std::string> value) {
    Array line{Value("Nick"), Value(command), Value(command)};
    if (value) line.push_back(Value(*value));
    return Value(std::move(line));
}

TEST(SquadCommandsTest, PlainLinesAndMalformedOnesAreNoCommands) {
    EXPECT_FALSE(squad::Read(Value(Array{Value("Nick"), Value("hello")}), "7"));
    EXPECT_FALSE(squad::Read(Value(Array{Value("Nick"), Value("x"), Value(3)}), "7"));
    EXPECT_FALSE(squad::Read(Value("ready"), "7"));
    // A sender id that is no number does not spoil the command: it reads as sender 0, and the
    // absent value stays absent.
    std::optional<squad::Command> bare = squad::Read(Line("break", std::nullopt), "x7");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->sender, 0);
    EXPECT_FALSE(bare->value);
    EXPECT_EQ(squad::Read(Line("ready", "1"), "7")->value, "1");
}

// Own id 7, the master 3, a member 5. The master's commands count from the master alone, whatever a member sends.
TEST(SquadCommandsTest, TheMastersCommandsCountOnlyFromTheMasterAndWellFormed) {
    struct Case {
        const char* command;
        std::optional<std::string> value;
        int sender;
        bool replayOver;
        bool taken;
    };
    // Columns are command, value, sender, replay over, and whether it is taken. A spawn counts as
    // the own echo, so it is taken from 7 and refused from 5, while a dress is the reverse. A mode
    // is accepted from an ordinary member but must be a plain number in range, so "08" fails for
    // its leading zero. A kick needs three things at once: the master as sender, the own id 7 as
    // value and a finished replay.
    const Case cases[] = {
        {"spawn", "12", 7, false, true},
        {"spawn", "12", 5, true, false},
        {"dress", "AB1;2", 5, false, true},  // during the replay too
        {"dress", "AB", 5, true, false},     // short: no clothes
        {"dress", std::nullopt, 5, true, false},
        {"dress", "AB1;2", 7, true, false},
        {"ready", "1", 5, false, false},  // the channel's history
        {"ready", "1", 5, true, true},
        {"ready", std::nullopt, 5, true, false},
        {"mode", "8", 5, true, true},
        {"mode", "17", 3, true, false},  // out of range
        {"mode", "-1", 3, true, false},
        {"mode", "08", 3, true, false},
        {"mode", "x", 3, true, false},
        {"kick", "7", 5, true, false},
        {"kick", "7", 3, true, true},
        {"kick", "5", 3, true, false},  // another member's
        {"kick", "7", 3, false, false},
        {"play", "AEEAAbbAB", 5, true, false},
        {"play", "AEEAAbbAB", 3, true, true},
        {"play", "", 3, true, false},
        {"play", "A", 3, true, false},
        {"play", std::nullopt, 3, true, false},
        {"setRoomKey", "EEAAbbAB", 5, true, false},
        {"setRoomKey", "EEAAbbAB", 3, true, true},
        {"break", "0", 5, true, false},
        {"break", "0", 3, true, true},
        {"fakePlay", "4", 5, true, false},
        {"fakePlay", "4", 3, true, true},
        {"fakePlay", "99", 3, true, false},
        {"reset", "0", 5, true, true},
        {"unknown", "0", 3, true, false},
    };
    for (const Case& c : cases) {
        squad::Command command{c.command, c.value, c.sender};
        EXPECT_EQ(squad::Takes(command, {.ownId = 7, .masterId = 3, .replayOver = c.replayOver}), c.taken)
            << c.command << " " << c.value.value_or("(none)") << " from " << c.sender;
    }
    // The master does not act again on what he sent himself, save what concerns him too.
    squad::Facts master{.ownId = 3, .masterId = 3, .replayOver = true};
    EXPECT_FALSE(squad::Takes({"play", "AEEAAbbAB", 3}, master));
    EXPECT_FALSE(squad::Takes({"setRoomKey", "EEAAbbAB", 3}, master));
    EXPECT_TRUE(squad::Takes({"break", "0", 3}, master));
    EXPECT_TRUE(squad::Takes({"ready", "1", 3}, master));
    // Without an elected master (id 0) nobody's are obeyed, nor those of a sender whose name is no number.
    EXPECT_FALSE(squad::Takes({"kick", "7", 0}, {.ownId = 7, .masterId = 0, .replayOver = true}));
}

// Blanks and a real line feed are dropped, so " abc 12\n" gives ABC12. A backslash or a bracket
// refuses the whole text instead of being stripped. The 33 letters are all valid and fail by
// length alone.
TEST(SquadCommandsTest, ATypedSquadCodeIsLettersAndDigitsInUpperCase) {
    EXPECT_EQ(SquadIDDialog::CodeOf(" abc12\\n"), std::nullopt);
    EXPECT_EQ(SquadIDDialog::CodeOf(" abc 12\n"), "ABC12");
    EXPECT_EQ(SquadIDDialog::CodeOf("   "), std::nullopt);
    EXPECT_EQ(SquadIDDialog::CodeOf("[ff0000]X"), std::nullopt);
    EXPECT_EQ(SquadIDDialog::CodeOf(std::string(33, 'Q')), std::nullopt);
}

}  // namespace
}  // namespace velk
