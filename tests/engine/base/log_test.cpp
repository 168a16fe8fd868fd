/*
 * Checks how repeated warnings about a peer are thinned out. The tests run on a virtual clock, so
 * the quiet period passes through Clock::Advance without real waiting, and Lines collects what
 * reaches the log. What the peer log remembers outlives a single test, so the tests use different
 * senders or move the clock on.
 */
#include "engine/base/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/clock.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The subscription is declared after the vector it fills, so it starts later and ends first. Its
// callback holds this, so a Lines must stay where it was made.
struct Lines {
    std::vector<std::string> written;
    Subscription listening = ListenToLog([this](LogLevel, std::string_view line) { written.emplace_back(line); });
};

TEST(PeerLogTest, OneLinePerSenderAndKindInTheQuietWithTheCountHeldBack) {
    Clock::Keeper keeper;
    Clock::MakeVirtual(1'000);
    Lines lines;
    // The kind is the pattern, not the finished line: i changes every time, yet 150 calls write
    // only three lines.
    for (int i = 0; i < 50; ++i) {
        LogPeerWarning(7, "refused call {} of actor {}", i, 7);
        LogPeerWarning(8, "refused call {} of actor {}", i, 8);  // another sender
        LogPeerWarning(7, "ignored {}", i);                      // another kind
    }
    EXPECT_THAT(lines.written, ElementsAre("refused call 0 of actor 7", "refused call 0 of actor 8", "ignored 0"));
    // Just before the quiet ends the call is still held back, and it joins the count: 49 from the
    // loop and this one make the 50 reported below.
    Clock::Advance(kPeerLogQuiet - 0.5);
    LogPeerWarning(7, "refused call {} of actor {}", 50, 7);
    EXPECT_EQ(lines.written.size(), 3u);
    Clock::Advance(0.5);
    LogPeerWarning(7, "refused call {} of actor {}", 51, 7);
    ASSERT_EQ(lines.written.size(), 4u);
    EXPECT_EQ(lines.written[3], "refused call 51 of actor 7, and 50 more since the last");
}

TEST(PeerLogTest, ManySendersRememberABoundedNumberAndTheQuietMakesRoom) {
    Clock::Keeper keeper;
    Clock::MakeVirtual(1'000);
    Clock::Advance(10'000);  // past what other tests of this process left
    Lines lines;
    // With 500 senders more than can be remembered, the later ones find no room and are dropped,
    // not written unchecked. Repeating the rounds adds no line either.
    int senders = static_cast<int>(kPeerLogKinds) + 500;
    for (int round = 0; round < 3; ++round) {
        for (int sender = 1; sender <= senders; ++sender) LogPeerWarning(sender, "flood of actor {}", sender);
    }
    EXPECT_EQ(lines.written.size(), kPeerLogKinds);
    Clock::Advance(kPeerLogQuiet);
    LogPeerError(senders, "flood of actor {}", senders);
    EXPECT_THAT(lines.written.back(), HasSubstr("flood of actor"));
    EXPECT_EQ(lines.written.size(), kPeerLogKinds + 1);
}

TEST(PeerLogTest, AClockSetBackEndsTheQuiet) {
    Clock::Keeper keeper;
    Clock::MakeVirtual(1'000);
    Clock::Advance(100);
    Lines lines;
    LogPeerWarning(3, "set back {}", 1);
    // The elapsed time is now negative; a plain comparison with the quiet period would hold lines
    // back until the clock caught up.
    Clock::MakeVirtual(1'000);  // as the next test's clock starts again
    LogPeerWarning(3, "set back {}", 2);
    EXPECT_THAT(lines.written, ElementsAre("set back 1", "set back 2"));
}

}  // namespace
}  // namespace engine
