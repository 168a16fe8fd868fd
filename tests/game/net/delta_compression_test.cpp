/*
 * Checks how a view's content is reduced to what changed since the previous one and rebuilt by the
 * receiver from its own copy. Three header elements come first: a number, the flag for compressed
 * content and the list of real nulls; the values start at index 3. Writing gives null when nothing
 * changed, and the full content when there is no previous one, the length differs or every value
 * changed.
 */
#include "game/net/delta_compression.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

using engine::Array;
using engine::Value;

Array Content(Array values) {
    Array content{Value(1001), Value(false), Value()};
    content.insert(content.end(), values.begin(), values.end());
    return content;
}

TEST(DeltaCompressionTest, NearEqualityFollowsThePrecisions) {
    struct Case {
        Value current, previous;
        bool near;
    };
    // The pairs lie on both sides of the limits: 0.005 off is near and 0.02 is not, for a float as
    // for one axis of a vector; half a degree of turn is near, two degrees are not.
    const std::vector<Case> cases{
        {Value(5.0f), Value(5.005f), true},
        {Value(5.0f), Value(5.02f), false},
        {Value(engine::Vec3(1, 2, 3)), Value(engine::Vec3(1.005f, 2, 3)), true},
        {Value(engine::Vec3(1, 2, 3)), Value(engine::Vec3(1.02f, 2, 3)), false},
        {Value(engine::Quat()), Value(glm::angleAxis(glm::radians(0.5f), engine::Vec3(0, 1, 0))), true},
        {Value(engine::Quat()), Value(glm::angleAxis(glm::radians(2.0f), engine::Vec3(0, 1, 0))), false},
        {Value(3), Value(3), true},
        {Value(3), Value(4), false},
        {Value(3), Value(3.0f), false},  // kinds differ
        {Value(), Value(), true},
        {Value(), Value(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlmostEquals(c.current, c.previous), c.near) << c.current.ToString() << " " << c.previous.ToString();
    Array two = Content({Value(1)});
    Array three = Content({Value(1), Value(2)});
    EXPECT_FALSE(AlmostEquals(&two, &three));
    EXPECT_TRUE(AlmostEquals(nullptr, nullptr));
    EXPECT_FALSE(AlmostEquals(&two, nullptr));
}

TEST(DeltaCompressionTest, OnlyChangedValuesTravelAndTheReceiverRebuildsTheRest) {
    Array first = Content({Value(5.0f), Value(7), Value("a")});
    EXPECT_EQ(DeltaCompressionWrite(nullptr, first), Value(first));  // the first goes out in full
    EXPECT_TRUE(DeltaCompressionWrite(&first, Content({Value(5.005f), Value(7), Value("a")})).isNull());
    Array allChanged = Content({Value(6.0f), Value(8), Value("b")});
    Value whole = DeltaCompressionWrite(&first, allChanged);
    EXPECT_FALSE(whole[1].AsBool());
    EXPECT_EQ(whole, Value(allChanged));

    Array nulled = Content({Value(), Value(9), Value("a")});  // 5.0 becomes a real null
    Value sent = DeltaCompressionWrite(&first, nulled);
    ASSERT_TRUE(sent.isArray());
    EXPECT_TRUE(sent[1].AsBool());
    // Null marks an unchanged value, so index 3, which really became null, has to be listed;
    // otherwise the receiver would put the old 5.0 back.
    EXPECT_EQ(sent[2], Value::TypedArray(Value::Kind::Int32, {Value(3)}));
    EXPECT_TRUE(sent[5].isNull());  // unchanged
    EXPECT_EQ(sent[4], Value(9));

    Value rebuilt = DeltaCompressionRead(&first, sent.AsArray());
    EXPECT_EQ(rebuilt, Value(Content({Value(), Value(9), Value("a")})));
    EXPECT_TRUE(DeltaCompressionRead(nullptr, sent.AsArray()).isNull());  // no full one yet
    Array shorter = Content({Value(1)});
    // Four elements cannot fill in a message of six, so nothing is rebuilt.
    EXPECT_TRUE(DeltaCompressionRead(&shorter, sent.AsArray()).isNull());
    EXPECT_EQ(DeltaCompressionRead(nullptr, first), Value(first));
    EXPECT_EQ(DeltaCompressionWrite(&first, Content({Value(1)})), Value(Content({Value(1)})));  // length changed
}

}  // namespace
}  // namespace velk
