/*
 * Feeds hand-made events to the input queue, runs a frame and compares what that frame sees. Seen
 * turns the whole input state into one short string, so a case is a list of frames, each with its
 * events and the expected string. Queued events count only from the next frame's input phase.
 * Presses, releases, motion, wheel and text last for one frame, while held keys and the pointer's
 * position stay.
 */
#include "engine/input/input.h"
#include "engine/scene/frame.h"

#include "tests/support/scene_test.h"

namespace {

using namespace engine;
using Input::Event;
using Kind = Input::Event::Kind;

Event K(std::string key, bool down) { return {.kind = Kind::Key, .key = std::move(key), .down = down}; }
Event B(int button, bool down, Vec2 at) {
    return {.kind = Kind::MouseButton, .down = down, .button = button, .position = at};
}
Event M(Vec2 at, Vec2 by) { return {.kind = Kind::MouseMove, .position = at, .delta = by}; }
Event W(Vec2 steps) { return {.kind = Kind::Wheel, .delta = steps}; }
Event T(int id, Vec2 at, bool down) { return {.kind = Kind::Touch, .down = down, .touchId = id, .position = at}; }
Event X(std::string text) { return {.kind = Kind::Text, .text = std::move(text)}; }

// Gives an empty string when nothing applies, which Seen takes as the sign to leave the key or
// button out.
std::string Flags(bool down, bool held, bool up) {
    return fmt::format("{}{}{}", down ? "D" : "", held ? "H" : "", up ? "U" : "");
}

std::string Point(Vec2 point) { return fmt::format("({},{})", point.x, point.y); }

/// What one frame sees, in short: "a:DHU" is a key that went down, is held and went up.
std::string Seen() {
    // The parts come in a fixed order: keys as listed below, buttons, position, motion, wheel,
    // text, touches. Expected strings must follow it, whatever the order of the events; left shift
    // pressed before a still reads "a:DH left shift:DH".
    std::vector<std::string> parts;
    for (std::string key : {"a", "space", "left shift"}) {
        std::string flags = Flags(Input::KeyDown(key), Input::Key(key), Input::KeyUp(key));
        if (!flags.empty()) parts.push_back(key + ":" + flags);
    }
    for (int button : {0, 1, 2}) {
        std::string flags =
            Flags(Input::MouseButtonDown(button), Input::MouseButton(button), Input::MouseButtonUp(button));
        if (!flags.empty()) parts.push_back(fmt::format("m{}:{}", button, flags));
    }
    // A pointer at (0,0) is not written, so cases that check the position use another point.
    if (Input::mousePosition() != Vec2()) parts.push_back("at" + Point(Input::mousePosition()));
    if (Input::mouseDelta() != Vec2()) parts.push_back("moved" + Point(Input::mouseDelta()));
    if (Input::wheel() != Vec2()) parts.push_back("wheel" + Point(Input::wheel()));
    if (!Input::text().empty()) parts.push_back("text(" + Input::text() + ")");
    // Indexed by the number of the phase, so the names must stand in the order of
    // Input::Touch::Phase.
    constexpr const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended"};
    for (const Input::Touch& touch : Input::touches()) {
        std::string delta = touch.delta == Vec2() ? "" : "by" + Point(touch.delta);
        parts.push_back(
            fmt::format("t{}:{}{}{}", touch.id, kPhases[static_cast<int>(touch.phase)], Point(touch.position), delta));
    }
    return fmt::format("{}", fmt::join(parts, " "));
}

struct Frame {
    std::vector<Event> events;
    std::string seen;
};

struct Case {
    std::string name;
    std::vector<Frame> frames;
};

using InputTest = SceneTest;

TEST_F(InputTest, EventsMakeTheStatesOfEachFrame) {
    // Two moves in one frame give one Moved: from (10,10) by way of (12,10) to (15,10) reads
    // by(5,0). A touch shows only one phase per frame, so an end that comes in the frame of the
    // beginning waits for the next, and so does a new beginning after an end. A press of a key
    // already held is not a second down.
    const Case cases[] = {
        {"a press and release in one frame still counts as down", {{{K("a", true), K("a", false)}, "a:DU"}, {{}, ""}}},
        {"a held key",
         {{{K("a", true)}, "a:DH"}, {{}, "a:H"}, {{K("a", true)}, "a:H"}, {{K("a", false)}, "a:U"}, {{}, ""}}},
        {"released and pressed again in one frame",
         {{{K("space", true)}, "space:DH"}, {{K("space", false), K("space", true)}, "space:DHU"}}},
        {"a release of a key that was never pressed", {{{K("a", false)}, ""}}},
        {"keys apart",
         {{{K("left shift", true), K("a", true)}, "a:DH left shift:DH"}, {{K("a", false)}, "a:U left shift:H"}}},
        {"mouse motion adds up within a frame",
         {{{M({10, 20}, {1, 2}), M({12, 25}, {2, 5})}, "at(12,25) moved(3,7)"}, {{}, "at(12,25)"}}},
        {"buttons carry the pointer",
         {{{B(1, true, {5, 6})}, "m1:DH at(5,6)"},
          {{B(1, false, {7, 8})}, "m1:U at(7,8)"},
          {{B(0, true, {7, 8}), B(0, false, {7, 8})}, "m0:DU at(7,8)"}}},
        {"the wheel adds up and rests",
         {{{W({0, 1}), W({0, 2})}, "wheel(0,3)"}, {{}, ""}, {{W({0, -1})}, "wheel(0,-1)"}}},
        {"text of a frame", {{{X("h"), X("\xc3\xa9")}, "text(h\xc3\xa9)"}, {{}, ""}}},
        {"a touch goes through its phases",
         {{{T(0, {10, 10}, true)}, "t0:Began(10,10)"},
          {{T(0, {12, 10}, true), T(0, {15, 10}, true)}, "t0:Moved(15,10)by(5,0)"},
          {{}, "t0:Stationary(15,10)"},
          {{T(0, {15, 12}, false)}, "t0:Ended(15,12)by(0,2)"},
          {{}, ""}}},
        {"a tap within one frame begins, and ends in the next",
         {{{T(1, {3, 4}, true), T(1, {3, 4}, false)}, "t1:Began(3,4)"}, {{}, "t1:Ended(3,4)"}, {{}, ""}}},
        {"a touch that ends and begins again in one frame",
         {{{T(0, {1, 1}, true)}, "t0:Began(1,1)"},
          {{T(0, {1, 1}, false), T(0, {2, 2}, true)}, "t0:Ended(1,1)"},
          {{}, "t0:Began(2,2)"},
          {{}, "t0:Stationary(2,2)"}}},
        {"a waiting touch holds up nothing else",
         {{{T(0, {1, 1}, true), T(0, {1, 1}, false), K("a", true), T(1, {9, 9}, true)},
           "a:DH t0:Began(1,1) t1:Began(9,9)"},
          {{T(1, {9, 9}, false)}, "a:H t0:Ended(1,1) t1:Ended(9,9)"}}},
        {"the end of an unknown touch", {{{T(4, {1, 1}, false)}, ""}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
            for (const Event& event : test.frames[frame].events) Input::Queue(event);
            // Run even for a frame without events, since that is where one-frame states have to
            // vanish.
            RunFrames(1);
            EXPECT_EQ(Seen(), test.frames[frame].seen) << "in frame " << frame + 1;
        }
        // Without this, held keys and the pointer's position would run on into the next case; one
        // case, for instance, ends with space still held.
        engine::ResetWorld();
    }
}

TEST_F(InputTest, EventsWaitForTheInputPhase) {
    Input::Queue(K("a", true));
    // Queueing alone changes nothing that can be read.
    EXPECT_FALSE(Input::Key("a"));
    RunFrames(1);
    EXPECT_TRUE(Input::KeyDown("a"));
}

}  // namespace

namespace {

TEST_F(InputTest, ACapturedPointerOnlyMoves) {
    // Gives the pointer a known place before it is captured.
    Input::Queue(M({10, 10}, {}));
    RunFrames(1);
    Input::SetPointerCaptured(true);
    Input::Queue(M({50, 60}, {3, 4}));
    RunFrames(1);
    // While captured, the event's position (50,60) is ignored and only its delta (3,4) counts.
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
    EXPECT_EQ(Input::mouseDelta(), Vec2(3, 4));
    Input::SetPointerCaptured(false);
    // The motion is zero here, so the new position can only come from the event's own coordinates,
    // which count again after the release.
    Input::Queue(M({50, 60}, {0, 0}));
    RunFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 60));
}

}  // namespace
