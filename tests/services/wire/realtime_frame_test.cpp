/*
 * Checks the binary frames of the realtime connection by writing values and reading them back.
 * Values must return with the same content and kind, and a malformed frame must give no result at
 * all. A batch joined from events encoded beforehand must read the same as a table that holds
 * those events as values.
 */
#include "services/wire/realtime_frame.h"

#include <gtest/gtest.h>

namespace services::wire {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;

TEST(RealtimeFrameTest, ValuesComeBackWithTheirExactKinds) {
    Value parameters = Table{
        {"b", std::uint8_t{200}},
        {"s", std::int16_t{-3}},
        {"i", -70000},
        {"l", std::int64_t{1} << 40},
        {"f", 1.5f},
        {"d", 0.1},
        {"t", "text"},
        {"y", engine::Bytes{0, 255}},
        {"n", nullptr},
        {"no", false},
        {"yes", true},
        {"a", Array{Value("x"), Value(2)}},
        {"o", Table{{"in", Table{{"deep", Array{}}}}}},
    };
    std::optional<RealtimeFrame> frame = ReadRealtimeFrame(WriteRealtimeFrame(RealtimeCode::Extension, parameters));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->code, RealtimeCode::Extension);
    EXPECT_EQ(frame->parameters, parameters);
    // Compares kinds on their own, so the test does not depend on whether equality tells an int 2
    // from a 64-bit 2.
    for (const auto& [key, value] : parameters.AsTable())
        EXPECT_EQ(frame->parameters[key.AsText()].kind(), value.kind()) << key.AsText();
}

TEST(RealtimeFrameTest, MalformedFramesAreRefused) {
    engine::Bytes good = WriteRealtimeFrame(RealtimeCode::Login, Table{{"name", "abc"}, {"list", Array{Value(1)}}});
    Value deep = Array{};
    // The loop wraps the empty array once more than the limit. With a limit of 2 it would run
    // three times and leave four arrays inside one another, all within the parameter table.
    for (int level = 0; level < kMaxValueDepth + 1; ++level) deep = Array{deep};
    engine::Bytes tooDeep = WriteRealtimeFrame(RealtimeCode::Login, Table{{"x", deep}});
    // The next five are written out as bytes, each named after the rule it is meant to break.
    engine::Bytes hugeCount = {1, 12, 0xff, 0xff, 0xff, 0x7f};
    engine::Bytes textPastTheEnd = {1, 12, 1, 0, 0, 0, 1, 0, 'k', 9, 100, 0, 0, 0, 'a'};
    engine::Bytes twice = {1, 12, 2, 0, 0, 0, 1, 0, 'k', 0, 1, 0, 'k', 0};
    engine::Bytes notATable = {1, 5, 1, 0, 0, 0};
    engine::Bytes unknownTag = {1, 12, 1, 0, 0, 0, 1, 0, 'k', 40};
    // A complete frame with one more byte: the reader has to use up its whole input.
    engine::Bytes withTrailer = good;
    withTrailer.push_back(0);
    engine::Bytes unknownCode = good;
    // The first byte holds the frame's code, so only the code becomes wrong and the parameters
    // stay valid.
    unknownCode[0] = 30;
    // One byte over the size limit.
    engine::Bytes oversized(kMaxRealtimeFrame + 1, 0);
    oversized[0] = 1;
    const engine::Bytes refused[] = {{},        tooDeep,    hugeCount,   textPastTheEnd, twice,
                                     notATable, unknownTag, withTrailer, unknownCode,    oversized};
    // Shows that the frame is valid as it stands, so the refusals of its altered copies come from
    // the alterations.
    EXPECT_TRUE(ReadRealtimeFrame(good));
    for (std::size_t index = 0; index < std::size(refused); ++index)
        EXPECT_FALSE(ReadRealtimeFrame(refused[index])) << index;
    // Every shorter beginning of the good frame, from no bytes to all but the last, must be
    // refused.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(ReadRealtimeFrame(engine::ByteView(good).first(length))) << length;
}

TEST(RealtimeFrameTest, ABatchOfEncodedEventsReadsAsTheBatchOfTheirValues) {
    const Value events[] = {
        Table{{"e", std::uint8_t{200}}, {"u", 3}, {"o", engine::Bytes{1, 2, 3}}, {"p", std::uint8_t{0}}},
        Table{{"e", std::uint8_t{2}}, {"u", 4}, {"o", engine::Bytes{}}, {"p", std::uint8_t{1}}},
    };
    std::vector<engine::Bytes> encoded;
    // Each event is encoded into a new element at the vector's end. Pointers to the elements are
    // taken only after this loop, because growth could move them.
    for (const Value& event : events) WriteRealtimeValue(encoded.emplace_back(), event);
    // A count of 0 matters too: an empty batch must still carry an empty "a" array.
    for (std::size_t count : {0u, 1u, 2u}) {
        std::vector<const engine::Bytes*> pieces;
        Array values;
        for (std::size_t i = 0; i < count; ++i) pieces.push_back(&encoded[i]), values.push_back(events[i]);
        std::optional<RealtimeFrame> frame = ReadRealtimeFrame(WriteRealtimeBatch(7, std::int64_t{1234}, pieces));
        ASSERT_TRUE(frame) << count;
        EXPECT_EQ(frame->code, RealtimeCode::ExtensionResponse);
        Value expected =
            Table{{"cmd", "rpcs"}, {"room", 7}, {"params", Table{{"t", std::int64_t{1234}}, {"a", values}}}};
        EXPECT_EQ(frame->parameters, expected) << count;
    }
}

}  // namespace
}  // namespace services::wire
