/*
 * Tests animation clips by themselves, then the ClipPlayer that plays them on a figure. The clip
 * tests ask for plain answers about a time: a channel's value between keys, the playhead's place
 * under each wrap mode, the events between two moments. The player tests run frames and read
 * weights, bone rotations and the messages that the listener on the same figure heard. Clips come
 * from the figure's content or from MakeClip, and the expected numbers follow from their keys and
 * lengths.
 */
#include "engine/animation/clip_player.h"

#include "engine/assets/templates.h"
#include "engine/scene/frame.h"
#include "tests/engine/animation/figure_listener.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Builds a clip in memory whose hips move along x by as much as its length, so their position
// equals the local time. Prepare comes last, once the keys and events are in place.
std::shared_ptr<AnimationClip> MakeClip(std::string name, WrapMode wrap, float length,
                                        std::vector<ClipEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->wrap = wrap;
    clip->length = length;
    clip->events = std::move(events);
    clip->bones["hips"] = {{.time = 0, .position = Vec3(0)}, {.time = length, .position = Vec3(length, 0, 0)}};
    clip->Prepare();
    return clip;
}

// Lists the messages passed between two moments of play, counted without wrapping, so a loop of 1
// s can be asked about 0.6 to 2.7. An event lying exactly at the start counts only with
// fromIncluded, which suits the first step of a play; on later steps it would be sent twice.
std::vector<std::string> Fired(const AnimationClip& clip, double from, double to, bool fromIncluded) {
    std::vector<const ClipEvent*> events;
    clip.CollectEvents(from, to, fromIncluded, events);
    std::vector<std::string> fired;
    for (const ClipEvent* event : events) fired.push_back(event->message);
    return fired;
}

TEST(AnimationClipTest, ChannelsInterpolateBetweenKeysAndHoldBeyondThem) {
    auto walk = LoadAsset<AnimationClip>("animations/figure/walk");
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->name, "walk");
    const BoneTrack& hips = *std::ranges::find(walk->tracks(), "hips", &BoneTrack::bone);
    // The channel does not wrap, though the walk loops: -1 and 2 hold the outer keys' 0.9. Between
    // 0.9 at 0 s and 0.95 at 0.25 s, the middle gives 0.925.
    const std::pair<float, float> heights[] = {{-1, 0.9f}, {0, 0.9f}, {0.125f, 0.925f}, {0.25f, 0.95f}, {2, 0.9f}};
    for (auto [time, height] : heights) EXPECT_NEAR(hips.position.At(time).y, height, 1e-5) << time;

    const BoneTrack& leg = *std::ranges::find(walk->tracks(), "leg_left", &BoneTrack::bone);
    EXPECT_NEAR(Angle(leg.rotation.At(0.25f), Quat()), 0, 1e-3) << "halfway from 30 to -30 degrees";
    // A quarter of the way from 30 to -30 degrees: 30 - 60 / 4 = 15.
    EXPECT_NEAR(Angle(leg.rotation.At(0.125f), Euler(15, 0, 0)), 0, 1e-3);

    auto jump = LoadAsset<AnimationClip>("animations/figure/jump");
    const BoneTrack& tucked = *std::ranges::find(jump->tracks(), "leg_left", &BoneTrack::bone);
    EXPECT_NEAR(Angle(tucked.rotation.At(0.35f), Euler(-45, 0, 0)), 0, 1e-3) << "a quaternion key";
}

TEST(AnimationClipTest, WrapModesPlaceThePlayhead) {
    struct Case {
        WrapMode wrap;
        double elapsed;
        float local;
        bool finished;
    };
    // A loop at exactly its length is already at 0 of the next pass, while the other two modes
    // stay at 1 and count as finished from that very moment.
    const Case cases[] = {
        {WrapMode::Loop, 0.25, 0.25f, false}, {WrapMode::Loop, 1, 0, false},    {WrapMode::Loop, 2.75, 0.75f, false},
        {WrapMode::Once, 0.25, 0.25f, false}, {WrapMode::Once, 1, 1, true},     {WrapMode::Once, 2.75, 1, true},
        {WrapMode::Clamp, 0.5, 0.5f, false},  {WrapMode::Clamp, 2.75, 1, true},
    };
    for (const Case& test : cases) {
        auto clip = MakeClip("clip", test.wrap, 1);
        EXPECT_NEAR(clip->LocalTime(test.elapsed), test.local, 1e-6) << test.elapsed;
        EXPECT_EQ(clip->Finished(test.elapsed), test.finished) << test.elapsed;
    }
}

TEST(AnimationClipTest, EventsFireOncePerPass) {
    struct Case {
        WrapMode wrap;
        double from, to;
        bool fromIncluded;
        std::vector<std::string> fired;
    };
    // Each step leaves out its beginning and takes in its end, so "middle" fires in 0.3 to 0.5 and
    // not again in 0.5 to 0.9. In a loop, the events at 0 and at the length fall on one moment and
    // fire together, "start" first: 0.6 to 2.7 passes that moment at 1 and 2, and "middle" at 1.5
    // and 2.5, six events in all.
    const Case cases[] = {
        {WrapMode::Once, 0, 0, true, {"start"}},
        {WrapMode::Once, 0, 0.3, false, {}},
        {WrapMode::Once, 0.3, 0.5, false, {"middle"}},
        {WrapMode::Once, 0.5, 0.9, false, {}},
        {WrapMode::Once, 0.9, 1, false, {"end"}},
        {WrapMode::Loop, 0.3, 0.5, false, {"middle"}},
        {WrapMode::Loop, 0.6, 2.7, false, {"start", "end", "middle", "start", "end", "middle"}},
        {WrapMode::Loop, 0.9, 1, false, {"start", "end"}},
        {WrapMode::Loop, 1, 1.2, false, {}},
    };
    for (const Case& test : cases) {
        auto clip = MakeClip("clip", test.wrap, 1, {{0, "start"}, {0.5f, "middle"}, {1, "end"}});
        EXPECT_EQ(Fired(*clip, test.from, test.to, test.fromIncluded), test.fired) << test.from << " to " << test.to;
    }
    auto instant = MakeClip("instant", WrapMode::Loop, 0, {{0, "start"}});
    EXPECT_THAT(Fired(*instant, 0, 5, true), ElementsAre("start")) << "a loop without length passes once";
}

class ClipPlayerTest : public SceneTest {
protected:
    ClipPlayerTest() {
        figure = Instantiate(LoadTemplate("test/box_figure"));
        listener = figure->Add<FigureListener>();
        player = figure->Add<ClipPlayer>();
        // The walk must come first, since the player starts its first clip by itself; the tests
        // that name another clip play it or switch the automatic start off.
        for (const char* name : {"walk", "idle", "jump", "wave"}) {
            player->clips.push_back(LoadAsset<AnimationClip>(fmt::format("animations/figure/{}", name)));
        }
    }

    Quat LocalRotation(std::string_view bone) const { return figure->FindDescendant(bone)->localRotation(); }

    Ref<Object> figure;
    Ref<FigureListener> listener;
    Ref<ClipPlayer> player;
};

TEST_F(ClipPlayerTest, ItPlaysTheFirstClipByItselfAndLoopsIt) {
    RunSeconds(1.25);
    EXPECT_TRUE(player->IsPlaying("walk"));
    EXPECT_NEAR(player->time("walk"), 1.25, 0.02);
    // The leg turns 120 degrees a second here, so the 2 degrees allow for about 0.017 s of frame
    // time.
    EXPECT_NEAR(Angle(LocalRotation("leg_left"), Euler(0, 0, 0)), 0, 2) << "a quarter into its second pass";
    EXPECT_FALSE(player->Play("dance"));
    EXPECT_EQ(player->length("jump"), 0.6f);
    EXPECT_EQ(player->length("dance"), 0);
}

TEST_F(ClipPlayerTest, AJumpSendsItsEventOnceAndStops) {
    player->playAutomatically = false;
    RunFrames();
    ASSERT_TRUE(player->Play("jump"));
    RunSeconds(0.45);
    EXPECT_THAT(listener->heard, IsEmpty());
    RunSeconds(0.1);
    EXPECT_THAT(listener->heard, ElementsAre("AEStopJump"));
    RunSeconds(1);
    EXPECT_THAT(listener->heard, ElementsAre("AEStopJump"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(figure->Find("hips")->localPosition().y, 0.9, 1e-4) << "it rests on its last frame";

    player->Rewind("jump");
    player->Play("jump");
    // At speed 4 the frame of 0.25 s covers 1 s of the clip, beyond both its event and its end at
    // 0.6 s, so one step has to send the event and stop the clip.
    player->SetSpeed("jump", 4);
    RunFrame(0.25);
    EXPECT_THAT(listener->heard, ElementsAre("AEStopJump", "AEStopJump")) << "one long frame passes the event once";
    EXPECT_FALSE(player->IsPlaying("jump"));
}

TEST_F(ClipPlayerTest, ALongFrameSendsALoopsEventOnEveryPass) {
    player->clips.push_back(MakeClip("tick", WrapMode::Loop, 0.125f, {{0, "Tick"}}));
    player->Play("tick");
    // The first step includes the event at 0. The next two frames reach 0.3125 s, which passes
    // nothing, and 0.375 s, which is the fourth event. The times are sums of powers of two, so no
    // rounding can shift an event into another frame.
    RunFrame(0.25);
    EXPECT_EQ(std::ranges::count(listener->heard, "Tick"), 3) << "at 0, 0.125 and 0.25 s";
    RunFrame(0.0625);
    EXPECT_EQ(std::ranges::count(listener->heard, "Tick"), 3);
    RunFrame(0.0625);
    EXPECT_EQ(std::ranges::count(listener->heard, "Tick"), 4);
}

TEST_F(ClipPlayerTest, ACrossFadeSharesThePoseByWeight) {
    player->Play("idle");
    RunFrames();
    ASSERT_TRUE(player->CrossFade("walk", 0.5f));
    player->Rewind("walk");
    struct Step {
        double seconds;
        float idle, walk;
    };
    for (auto [seconds, idle, walk] : {Step{0.25, 0.5f, 0.5f}, Step{0.25, 0, 1}}) {
        RunSeconds(seconds);
        EXPECT_NEAR(player->weight("idle"), idle, 0.02) << seconds;
        EXPECT_NEAR(player->weight("walk"), walk, 0.02) << seconds;
    }
    EXPECT_FALSE(player->IsPlaying("idle"));

    player->Play("idle");
    player->CrossFade("walk", 1);
    player->SetTime("walk", 0.5f);
    // Speed 0 holds the walk at 0.5 s, where the leg stands at -30 degrees, while the fade runs
    // on: 0.5 s of a 1 s fade give each clip half the weight.
    player->SetSpeed("walk", 0);
    RunSeconds(0.5);
    // The legs move only in the walk, so half of its -30 degrees lies over the pose at rest.
    EXPECT_NEAR(Angle(LocalRotation("leg_left"), Euler(-15, 0, 0)), 0, 1);
    // Both clips turn the arm, so it ends between their two rotations rather than between one of
    // them and rest.
    EXPECT_NEAR(Angle(LocalRotation("arm_left"), Slerp(Euler(0, 0, 5), Euler(20, 0, 0), 0.5f)), 0, 1);
}

TEST_F(ClipPlayerTest, AQueuedClipFollowsWhenTheCurrentOneEnds) {
    player->Play("jump");
    ASSERT_TRUE(player->Queue("idle", 0.2f));
    // The jump lasts 0.6 s, so idle is still waiting at 0.5 s and has begun by 0.65 s. Its fade of
    // 0.2 s is over at about 0.8 s, well before the last check at 0.95 s.
    RunSeconds(0.5);
    EXPECT_FALSE(player->IsPlaying("idle"));
    RunSeconds(0.15);
    EXPECT_TRUE(player->IsPlaying("idle"));
    EXPECT_GT(player->weight("jump"), 0) << "it fades out from its last frame";
    RunSeconds(0.3);
    EXPECT_EQ(player->weight("idle"), 1);
    EXPECT_FALSE(player->IsPlaying("jump"));

    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    player->Queue("wave");
    EXPECT_TRUE(player->IsPlaying("wave")) << "with nothing playing it starts at once";
}

TEST_F(ClipPlayerTest, SamplingPosesTheBonesWithoutPlaying) {
    player->playAutomatically = false;
    player->Sample("walk", 0.5f);
    EXPECT_NEAR(Angle(LocalRotation("leg_left"), Euler(-30, 0, 0)), 0, 1e-2);
    // With the automatic start off no clip writes to the bones, so the sampled pose outlasts the
    // frames; the walk would otherwise start and move the leg.
    RunFrames(5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(Angle(LocalRotation("leg_left"), Euler(-30, 0, 0)), 0, 1e-2);
}

TEST_F(ClipPlayerTest, ABoneOverriddenInLateUpdateKeepsItsOverride) {
    player->Play("idle");
    listener->chestOffset = Euler(-20, 0, 0);
    RunSeconds(0.5);
    Quat animated = Euler(2, 0, 0);  // idle leans the chest 4 degrees at 1 s
    EXPECT_NEAR(Angle(listener->chestBeforeOverride, animated), 0, 0.1) << "animation ran before LateUpdate";
    // Both turns are about x, so the chest ends at 2 - 20 = -18 degrees.
    EXPECT_NEAR(Angle(LocalRotation("chest"), animated * Euler(-20, 0, 0)), 0, 0.1);
}

}  // namespace
}  // namespace engine
