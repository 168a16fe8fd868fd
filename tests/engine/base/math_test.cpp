/*
 * Checks the engine's rotation conventions, its rounding and wrapping helpers, colour parsing and
 * the seeded random sequence. Rotations are judged by where they send a known direction, within a
 * small tolerance, since quaternions that differ in sign can mean the same turn. The number
 * helpers are compared exactly, mostly at halves, limits and degenerate input. The random checks
 * run two generators from one seed side by side.
 */
#include "engine/base/math.h"

#include <gtest/gtest.h>

#include "engine/base/random.h"

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, std::string_view what) {
    EXPECT_LT(glm::distance(actual, expected), 1e-4f) << what << ": " << actual.x << " " << actual.y << " " << actual.z;
}

TEST(MathTest, RotationsTurnLeftHandedWithYUp) {
    // Several rows have no unique answer by plain geometry: looking straight up runs along the
    // usual up axis, a half turn has no single axis, and a zero vector has no direction. They must
    // still give a usable rotation, the last one leaving forward as it is.
    const struct {
        std::string_view what;
        Quat rotation;
        Vec3 forward;
    } cases[] = {
        {"yaw right", Euler(0, 90, 0), kRight},
        {"pitch down", Euler(90, 0, 0), kDown},
        {"roll keeps forward", Euler(0, 0, 45), kForward},
        {"look left", LookRotation(-kRight), -kRight},
        {"look up", LookRotation(kUp), kUp},
        {"from forward to up", FromToRotation(kForward, kUp), kUp},
        {"half turn", FromToRotation(kForward, -kForward), -kForward},
        {"no direction", LookRotation(Vec3{}), kForward},
        {"angle about y", AngleAxis(-90, kUp), -kRight},
    };
    for (const auto& [what, rotation, forward] : cases) ExpectNear(rotation * kForward, forward, what);

    // A roll can't be seen on the forward axis, so it is checked on the right one.
    ExpectNear(Euler(0, 0, 90) * kRight, kUp, "roll left");
    ExpectNear(EulerAngles(Euler(30, 200, 10)), {30, 200, 10}, "Euler angles back");
    // Angles come back from 0 to 360, so -30 reads as 330 and -90 as 270.
    ExpectNear(EulerAngles(Euler(-30, -90, 0)), {330, 270, 0}, "wrapped into 0..360");
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 50, 0)), 40, 1e-3);
    EXPECT_NEAR(Angle(kForward, kRight), 90, 1e-4);
}

TEST(MathTest, NumbersRoundNarrowAndWrapSafely) {
    // Halves go to the even neighbour here, so 2.5 becomes 2 but 3.5 becomes 4.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(RoundToInt(-2.5), -2);
    EXPECT_EQ(FloorToInt(-0.5), -1);
    // A plain cast of a value out of range is undefined in C++, so Narrow stops at the type's
    // limits, gives 0 for NaN and otherwise cuts towards zero.
    EXPECT_EQ(Narrow(1e20), INT32_MAX);
    EXPECT_EQ(Narrow(-1e20), INT32_MIN);
    EXPECT_EQ(Narrow(std::nan("")), 0);
    EXPECT_EQ(Narrow<std::uint8_t>(300.0), 255);
    EXPECT_EQ(Narrow<std::int16_t>(-2.9), -2);
    EXPECT_EQ(Clamp(5, 10, 0), 10);  // the low end wins
    EXPECT_EQ(Repeat(-30, 360), 330);
    // The shorter way round counts: from 350 to 10 is 20 across the wrap, not -340.
    EXPECT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_EQ(DeltaAngle(10, 350), -20);
    // Half of those 20 degrees is added to 350, and the result is not wrapped back to 0.
    EXPECT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_EQ(MoveTowards(1.f, 5.f, 3.f), 4);
    EXPECT_EQ(MoveTowards(1.f, 2.f, 3.f), 2);
    // A range without length would divide by zero; it answers 0.
    EXPECT_EQ(InverseLerp(2, 2, 7), 0);
    EXPECT_EQ(Normalized(Vec3{1e-7f, 0, 0}), Vec3{});
    EXPECT_EQ(Color::Parse("#ff800040"), Color::FromBytes(255, 128, 0, 64));
    EXPECT_EQ(Color::Parse("ff8000"), Color::FromBytes(255, 128, 0));
    EXPECT_FALSE(Color::Parse("#ff80"));
    EXPECT_FALSE(Color::Parse("#gg8000"));
}

TEST(MathTest, ASeededSequenceRepeatsAndExcludesTheTop) {
    Random first(42), second(42);
    std::set<int> seen;
    for (int draw = 0; draw < 1000; ++draw) {
        int value = first.Range(3, 7);
        EXPECT_EQ(value, second.Range(3, 7));
        seen.insert(value);
        float fraction = first.Fraction();
        EXPECT_TRUE(fraction >= 0 && fraction < 1);
        // The draw is thrown away to keep the second generator in step with the first.
        second.Fraction();
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(first.Range(5, 5), 5);
    // Reversed bounds count down and still exclude the second, giving 7 to 4. Both generators have
    // the same seed, so the two comparisons see one value.
    EXPECT_TRUE(Random(7).Range(7, 3) <= 7 && Random(7).Range(7, 3) > 3);
    std::vector<int> order{1, 2, 3, 4, 5};
    Random(3).Shuffle(order);
    std::vector<int> again{1, 2, 3, 4, 5};
    Random(3).Shuffle(again);
    EXPECT_EQ(order, again);
    // Equal orders alone would also come from a shuffle that did nothing.
    EXPECT_NE(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace engine
