/*
 * Follows the console from incoming log lines through commands and saving to the swipe that opens
 * its window. Lines come in through the engine's log or directly through HandleLog, and repeats
 * and bursts are thinned out on the way to Entries. Bursts are told apart by time, so the tests
 * advance the clock between messages. Commands are run by the console itself or passed on to
 * components in the scene that offer them.
 */
#include "game/core/console/gui_console.h"

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/host/data_folder.h"
#include "engine/host/device.h"
#include "engine/host/preferences.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "game/core/velk.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Object;
using engine::Ref;
using testing::ElementsAre;
using testing::HasSubstr;
using Type = GUIConsole::LogType;

/// A component that offers a command, as the game's services do.
struct Commands : engine::Component {
    // A command typed as "fps" is delivered as the message "CMD_fps", so the prefix is part of the
    // name to register.
    static void Describe(engine::Type<Commands>& type) { type.Message("CMD_fps", &Commands::CMD_fps); }
    void CMD_fps(const std::vector<std::string>& words) {
        heard.push_back(object()->name() + ":" + engine::Join(words, ","));
    }
    // Shared by every instance and kept from one test to the next, which is why the fixture clears
    // it first. The object's name in each entry shows who answered.
    static inline std::vector<std::string> heard;
};

class GUIConsoleTest : public SceneTest {
protected:
    GUIConsoleTest() {
        Commands::heard.clear();
        console = Object::Create("console")->Add<GUIConsole>();
    }

    std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const GUIConsole::ConsoleMessage& entry : console->Entries()) messages.push_back(entry.message);
        return messages;
    }

    Ref<GUIConsole> console;
};

TEST_F(GUIConsoleTest, RepeatsAreCollapsedAndWarningsLeftOut) {
    // Creating the component is enough to make it the game's shared console.
    EXPECT_EQ(Velk::console.get(), console.get());
    for (int i = 0; i < 10; ++i) engine::Log("same line");
    engine::LogWarning("a warning");
    EXPECT_THAT(Messages(), ElementsAre("same line"));

    console->Clear();
    console->collapse = false;
    for (int i = 0; i < 10; ++i) console->HandleLog("same line", {}, Type::Log);
    EXPECT_EQ(console->Entries().size(), 10u);

    console->Clear();
    for (int i = 0; i < 12; ++i) console->HandleLog("Exception in Thing.Update: boom", {}, Type::Exception);
    // Collapsing is off here, so it is the limit on bursts that keeps 5 of the 12.
    EXPECT_EQ(console->Entries().size(), 5u);  // a burst
    RunSeconds(6);                             // the burst is over
    // The ordinary line after each exception breaks up the burst, so the limit of five does not
    // apply. The same exception is still kept no more than 10 times out of 12.
    for (int i = 0; i < 12; ++i) {
        console->HandleLog("Exception in Other.Update: bang", {}, Type::Exception);
        console->HandleLog("between", {}, Type::Log);
    }
    EXPECT_EQ(std::ranges::count(Messages(), "Exception in Other.Update: bang"), 10);

    console->stop = true;
    engine::Log("while stopped");
    EXPECT_THAT(Messages(), testing::Not(testing::Contains("while stopped")));
}

// The texts differ and come a second apart, so neither collapsing nor such short pauses explain or
// end the cut after five.
TEST_F(GUIConsoleTest, ABurstOfErrorsKeepsItsFirstFive) {
    for (int i = 1; i <= 8; ++i) {
        console->HandleLog(fmt::format("error {}", i), "trace", Type::Error);
        RunSeconds(1);
    }
    EXPECT_THAT(Messages(), ElementsAre("error 1", "error 2", "error 3", "error 4", "error 5"));

    console->Clear();
    RunSeconds(6);
    for (int i = 1; i <= 8; ++i) {
        console->HandleLog(fmt::format("error {}", i), "trace", Type::Error);
        // The ordinary line starts a new count: errors 1 to 3, this line and errors 4 to 8 make
        // the 9 entries.
        if (i == 3) console->HandleLog("ordinary", {}, Type::Log);
        RunSeconds(1);
    }
    EXPECT_EQ(console->Entries().size(), 9u);
}

// A word that the console does not handle itself goes to the components offering it. The inactive
// "battle" hears nothing, and the command's own word is passed along with its arguments.
TEST_F(GUIConsoleTest, CommandsRunOnTheConsoleOrOnWhoeverOffersThem) {
    Object::Create("menu")->Add<Commands>();
    Ref<Object> battle = Object::Create("battle");
    battle->Add<Commands>();
    battle->SetActive(false);

    EXPECT_TRUE(engine::Console::Execute("fps now"));
    EXPECT_THAT(Commands::heard, ElementsAre("menu:fps,now"));
    console->Execute("plist");
    // The value's form picks the stored type: 3 is read back as an integer, 0.5 as a float and
    // other words as text.
    console->Execute("set volume 3");
    console->Execute("set mouse 0.5");
    console->Execute("set name  Ann");
    console->Execute("set name2 Ann");
    console->Execute("set");
    EXPECT_THAT(TakeErrors(), ElementsAre("set needs a key and a value"));
    EXPECT_EQ(engine::Preferences::GetInt("volume"), 3);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("mouse"), 0.5f);
    EXPECT_EQ(engine::Preferences::GetText("name", "none"), "");  // the empty word between two blanks
    EXPECT_EQ(engine::Preferences::GetText("name2"), "Ann");

    console->Execute("get name2");
    console->Execute("geti volume");
    console->Execute("onfilter gun");
    EXPECT_EQ(console->filter, "gun");
    console->Execute("onfilter");
    EXPECT_EQ(console->filter, "");
    // Each command is echoed with "> " before its answer. "clr" wipes its own echo as well, so the
    // list ends up empty.
    EXPECT_THAT(Messages(), testing::IsSupersetOf({"> plist", "> set volume 3", "name2 = Ann", "volume = 3"}));
    console->Execute("clr");
    EXPECT_TRUE(console->Entries().empty());
}

TEST_F(GUIConsoleTest, SavingWritesTheLastLinesToTheDataFolder) {
    console->collapse = false;
    for (int i = 0; i < 500; ++i) console->HandleLog(fmt::format("line {}", i), {}, Type::Log);
    console->HandleLog("failed", "at Thing.Update", Type::Error);
    console->SaveLastLogs(300);
    std::optional<std::string> saved = engine::ReadFile(engine::DataFolder() / "log.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::ranges::count(*saved, '['), 300);
    EXPECT_TRUE(saved->starts_with("[Log] line 201\n\n"));
    EXPECT_TRUE(saved->ends_with("[Error] failed\nStack Trace: at Thing.Update\n\n"));
    EXPECT_THAT(Messages().back(), HasSubstr("Logs saved: "));

    console->Limit();
    // The list grows past 128 until Limit is called, which is why 300 entries could be saved
    // above.
    EXPECT_EQ(console->Entries().size(), 128u);
    EXPECT_THAT(console->DumpBacklog(), testing::StartsWith("Watchdog ANR\n"));
    // The backlog puts a stack trace right before its message with nothing between them.
    EXPECT_THAT(console->DumpBacklog(), HasSubstr("at Thing.Updatefailed\n"));
}

TEST_F(GUIConsoleTest, ASwipeDownFromTheTopOpensTheWindowWhenAllowed) {
    engine::Vec2 screen(engine::Device::screenSize());
    // Positions are fractions of the screen's height measured from the top. The press gets a frame
    // of its own, then the move and the release arrive together in the next one.
    auto swipe = [&](float fromY, float toY) {
        engine::Input::Queue({.kind = engine::Input::Event::Kind::MouseButton,
                              .down = true,
                              .position = {screen.x / 2, screen.y * fromY}});
        RunFrames();
        engine::Input::Queue(
            {.kind = engine::Input::Event::Kind::MouseMove, .position = {screen.x / 2, screen.y * toY}});
        engine::Input::Queue({.kind = engine::Input::Event::Kind::MouseButton,
                              .down = false,
                              .position = {screen.x / 2, screen.y * toY}});
        RunFrames();
    };
    swipe(0.05f, 0.9f);
    EXPECT_FALSE(console->show);
    console->canOpen = true;
    // Even when opening is allowed, a swipe that begins in the middle of the screen does not
    // count.
    swipe(0.5f, 0.95f);
    EXPECT_FALSE(console->show);
    // Captured on purpose, so that the check further down shows that the open window gives the
    // pointer back.
    engine::Input::SetPointerCaptured(true);
    swipe(0.05f, 0.9f);
    EXPECT_TRUE(console->show);
    RunFrames(3);  // the window draws
    EXPECT_FALSE(engine::Input::pointerCaptured());
    // An upward swipe closes the window, and it need not start at an edge.
    swipe(0.8f, 0.3f);
    EXPECT_FALSE(console->show);
}

}  // namespace
}  // namespace velk
