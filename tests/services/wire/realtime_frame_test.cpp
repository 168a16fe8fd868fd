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
    for (const auto& [key, value] : parameters.AsTable())
        EXPECT_EQ(frame->parameters[key.AsText()].kind(), value.kind()) << key.AsText();
}

TEST(RealtimeFrameTest, MalformedFramesAreRefused) {
    engine::Bytes good = WriteRealtimeFrame(RealtimeCode::Login, Table{{"name", "abc"}, {"list", Array{Value(1)}}});
    Value deep = Array{};
    for (int level = 0; level < kMaxValueDepth + 1; ++level) deep = Array{deep};
    engine::Bytes tooDeep = WriteRealtimeFrame(RealtimeCode::Login, Table{{"x", deep}});
    engine::Bytes hugeCount = {1, 12, 0xff, 0xff, 0xff, 0x7f};
    engine::Bytes textPastTheEnd = {1, 12, 1, 0, 0, 0, 1, 0, 'k', 9, 100, 0, 0, 0, 'a'};
    engine::Bytes twice = {1, 12, 2, 0, 0, 0, 1, 0, 'k', 0, 1, 0, 'k', 0};
    engine::Bytes notATable = {1, 5, 1, 0, 0, 0};
    engine::Bytes unknownTag = {1, 12, 1, 0, 0, 0, 1, 0, 'k', 40};
    engine::Bytes withTrailer = good;
    withTrailer.push_back(0);
    engine::Bytes unknownCode = good;
    unknownCode[0] = 30;
    engine::Bytes oversized(kMaxRealtimeFrame + 1, 0);
    oversized[0] = 1;
    const engine::Bytes refused[] = {{},        tooDeep,    hugeCount,   textPastTheEnd, twice,
                                     notATable, unknownTag, withTrailer, unknownCode,    oversized};
    EXPECT_TRUE(ReadRealtimeFrame(good));
    for (std::size_t index = 0; index < std::size(refused); ++index)
        EXPECT_FALSE(ReadRealtimeFrame(refused[index])) << index;
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(ReadRealtimeFrame(engine::ByteView(good).first(length))) << length;
}

}  // namespace
}  // namespace services::wire
