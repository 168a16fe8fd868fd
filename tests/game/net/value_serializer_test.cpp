/*
 * Checks the binary form in which values travel between peers, and the compact vectors that are
 * part of it. Serialize writes a tag followed by the contents, and Deserialize must consume the
 * whole input or give nothing. Round trips show that kinds survive, fixed byte lists pin the
 * format, and the refusals show that each failure logs one error. The last test covers the vectors
 * by themselves: their scaling, wrapping and six-byte order.
 */
#include "game/net/value_serializer.h"

#include <limits>

#include "game/net/compact_net_vectors.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Array;
using engine::Bytes;
using engine::Table;
using engine::Value;
using Kind = Value::Kind;
using testing::ElementsAreArray;
using testing::SizeIs;

class ValueSerializerTest : public SceneTest {};

// A failed write is recorded as a test failure and gives empty bytes, so the caller can go on
// without reading a missing result.
Bytes Write(const Value& value) {
    auto bytes = SimpleValueSerialize::Serialize(value);
    EXPECT_TRUE(bytes);
    return bytes.value_or(Bytes());
}

/// The kinds and contents survive, nested too.
void ExpectSame(const Value& expected, const Value& actual) {
    // In a void function ASSERT leaves just the current call. Within a nested value the outer call
    // therefore goes on with its next element, while the checks of kind and size still guard the
    // indexing below them.
    ASSERT_EQ(expected.kind(), actual.kind()) << expected.ToString() << " came back as " << actual.ToString();
    if (expected.isArray()) {
        // The element kind is compared apart from the elements: an empty or mixed array has
        // nothing else that would show a lost type.
        EXPECT_EQ(expected.elementKind(), actual.elementKind()) << expected.ToString();
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t i = 0; i < expected.size(); ++i) ExpectSame(expected[i], actual[i]);
    } else if (expected.isTable()) {
        ASSERT_EQ(expected.size(), actual.size());
        for (const auto& [key, value] : expected.AsTable()) {
            const Value* found = actual.AsTable().Find(key);
            ASSERT_TRUE(found) << key.ToString();
            ExpectSame(value, *found);
        }
    } else {
        EXPECT_EQ(expected, actual);
    }
}

TEST_F(ValueSerializerTest, EveryKindComesBackAsItself) {
    engine::Vector3s small(engine::Vec3(1.5f, -2, 0));
    engine::Vector3i position(engine::Vec3(1.5f, 0, 2047.99f));
    Value values[] = {
        Value(),
        true,
        false,
        std::uint8_t{200},
        std::int16_t{-1234},
        std::int32_t{-7},
        std::int64_t{1} << 40,
        1.25f,
        -2.5e100,
        "",
        "héllo",
        engine::Vec2(1, -2),
        engine::Vec3(1, 2, 3),
        engine::Quat(0.5f, 0.5f, -0.5f, 0.5f),
        small,
        position,
        engine::Vector5b{1, -2, 3, -128, 127},
        Bytes{5, 6, 255},
        Array{1, "two", Value(), Array{3.5f}},
        Value::TypedArray(Kind::Float, {1.0f, -2.0f}),
        Value::TypedArray(Kind::Int32, {1, 2, 3}),
        Value::TypedArray(Kind::Text, {"a", Value(), "c"}),
        Table{{std::uint8_t{0}, 1001}, {"m", std::int64_t{5}}, {"nested", Table{{"x", Array{}}}}},
    };
    for (const Value& value : values) {
        auto back = SimpleValueSerialize::Deserialize(Write(value));
        ASSERT_TRUE(back) << value.ToString();
        ExpectSame(value, *back);
    }
}

TEST_F(ValueSerializerTest, WritesTheFormatPeersRead) {
    // Numbers are written high byte first: 1001 is 0x03E9. A text has a four-byte length, an array
    // a two-byte count and then an element tag, 0x00 when the elements are mixed or arrays
    // themselves. Floats in a typed array follow without tags of their own, while bytes repeat
    // theirs: 5 and 6 become 02 05 02 06. Vector3s holds hundredths, so -2 is -200, or FF 38.
    // Vector3i holds sixteenths and writes its three low bytes before its three high ones.
    struct Case {
        Value value;
        Bytes bytes;
    } cases[] = {
        {Value(), {0x00}},
        {1001, {0x03, 0x00, 0x00, 0x03, 0xE9}},
        {"ab", {0x04, 0x00, 0x00, 0x00, 0x02, 0x61, 0x62}},
        {true, {0x0E, 0x01}},
        {engine::Vector3s(engine::Vec3(1.5f, -2, 0)), {0x0B, 0x00, 0x96, 0xFF, 0x38, 0x00, 0x00}},
        {Array{}, {0x06, 0x00, 0x00, 0x00}},
        {Value::TypedArray(Kind::Float, {1.0f}), {0x06, 0x00, 0x01, 0x07, 0x3F, 0x80, 0x00, 0x00}},
        {Bytes{5, 6}, {0x06, 0x00, 0x02, 0x02, 0x02, 0x05, 0x02, 0x06}},
        {Array{Value::TypedArray(Kind::Float, {1.0f})},
         {0x06, 0x00, 0x01, 0x00, 0x06, 0x00, 0x01, 0x07, 0x3F, 0x80, 0x00, 0x00}},
        {engine::Vector3i(engine::Vec3(1.5f, 0, 2047.99f)), {0x10, 24, 0, 0xFF, 0, 0, 0x7F}},
        {Value::Record(std::make_shared<int>(3)), {0x00}},  // records stay in the process
    };
    for (const Case& c : cases) EXPECT_THAT(Write(c.value), ElementsAreArray(c.bytes)) << c.value.ToString();

    // The byte after the boolean tag means true when it is 1; 2 is accepted without an error but
    // reads as false.
    auto weakTrue = SimpleValueSerialize::Deserialize(Bytes{0x0E, 0x02});
    ASSERT_TRUE(weakTrue);
    EXPECT_EQ(*weakTrue, Value(false));
}

TEST_F(ValueSerializerTest, DamagedInputIsLoggedAndGivesNothing) {
    Bytes deep;
    // The loop runs once more than kMaxDepth, each round opening an array with one untyped
    // element, and the null closes the innermost. The input is thus well formed apart from its
    // depth.
    for (int i = 0; i <= SimpleValueSerialize::kMaxDepth; ++i) deep.insert(deep.end(), {0x06, 0x00, 0x01, 0x00});
    deep.push_back(0x00);
    // Counts and lengths are checked against the bytes that are left: 0x4000 entries are announced
    // with two bytes behind them, and two floats need eight bytes where four follow. An element
    // must also fit its array's type, so a null is refused among bytes though a text array may
    // hold one. The cases built with Write show that numbers that are not finite can be written,
    // and that it is the reader that refuses them, inside arrays and tables too.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"a cut integer", {0x03, 0x00, 0x01}},
        {"a text past the end", {0x04, 0x00, 0x00, 0x00, 0x09, 0x61}},
        {"a negative text length", {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"an unknown tag", {0x11}},
        {"an unknown element tag", {0x06, 0x00, 0x01, 0x20, 0x00}},
        {"more elements than bytes", {0x06, 0xFF, 0xFF, 0x00, 0x00}},
        {"more floats than bytes", {0x06, 0x00, 0x02, 0x07, 0x3F, 0x80, 0x00, 0x00}},
        {"more entries than bytes", {0x01, 0x40, 0x00, 0x00, 0x00}},
        {"a text in an int array", {0x06, 0x00, 0x01, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00}},
        {"a null in a byte array", {0x06, 0x00, 0x01, 0x02, 0x00}},
        {"a value that ends early in a table", {0x01, 0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x61}},
        {"bytes after the value", {0x0E, 0x01, 0x00}},
        {"too deep", deep},
        // What a peer writes is not trusted to be a number either.
        {"a float that is not a number", Write(Value(std::numeric_limits<float>::quiet_NaN()))},
        {"an infinite double", Write(Value(std::numeric_limits<double>::infinity()))},
        {"a place with an infinite height", Write(Value(engine::Vec3{1, std::numeric_limits<float>::infinity(), 2}))},
        {"a turn that is not a number", Write(Value(engine::Quat(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0)))},
        {"a float array holding one", Write(Value::TypedArray(Kind::Float, {Value(1.0f), Value(-std::numeric_limits<float>::infinity())}))},
        {"a table holding one", Write(Value(Table{{Value("p"), Value(engine::Vec3{std::numeric_limits<float>::quiet_NaN(), 0, 0})}}))},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(SimpleValueSerialize::Deserialize(c.bytes)) << c.what;
        EXPECT_THAT(TakeErrors(), SizeIs(1)) << c.what;
    }
}

TEST_F(ValueSerializerTest, RefusesToWriteWhatCannotBeCounted) {
    Value tooLong(Array(SimpleValueSerialize::kMaxCount + 1, Value(1)));
    Value tooDeep = 1;
    for (int i = 0; i <= SimpleValueSerialize::kMaxDepth; ++i) tooDeep = Array{tooDeep};
    // The third value fails inside a table, after the outer part could already have been written.
    // The byte 0x42 put in beforehand shows that a failed write leaves the caller's earlier output
    // as it was.
    for (const Value& value : {tooLong, tooDeep, Value(Table{{"inner", tooLong}})}) {
        Bytes out{0x42};
        EXPECT_FALSE(SimpleValueSerialize::Serialize(out, value));
        EXPECT_THAT(out, ElementsAreArray({0x42}));  // nothing half-written
        EXPECT_THAT(TakeErrors(), SizeIs(1));
    }
}

TEST(CompactNetVectorsTest, HoldTheirEdgesAndTheSixByteForm) {
    engine::Vector3i inside(engine::Vec3(1.5f, 0, 2047.99f));
    // A step is one sixteenth: 1.5 * 16 = 24, and 2047.99 * 16 = 32767.84 is cut to 32767, which
    // reads back as 2047.9375.
    EXPECT_EQ(inside.x, 24);
    EXPECT_EQ(inside.z, 32767);
    EXPECT_EQ(inside.ToVec3(), engine::Vec3(1.5f, 0, 2047.9375f));
    engine::Vector3i below(engine::Vec3(-0.01f, 0, 0));
    // Components are unsigned 16-bit numbers, so a value just below zero rounds down to -1 and
    // wraps to 65535. It reads back as 65535 / 16 = 4095.9375, far from where it started.
    EXPECT_EQ(below.x, 65535);
    EXPECT_FLOAT_EQ(below.ToVec3().x, 4095.9375f);
    engine::Vector3s tiny(engine::Vec3(-0.005f, 0, 0));
    // Hundredths are signed, so there is no wrap here: -0.5 of a step becomes -1 and reads back as
    // -0.01.
    EXPECT_EQ(tiny.x, -1);
    EXPECT_FLOAT_EQ(tiny.ToVec3().x, -0.01f);

    engine::Vector3s small(engine::Vec3(1.5f, -2, 0));
    // The three low bytes come first, then the three high ones: 150 is 0x0096 and -200 is 0xFF38,
    // giving 96 38 00 and 00 FF 00. The serializer writes the same vector in pairs, high byte
    // first, so the two forms cannot be exchanged.
    EXPECT_THAT(ToSixBytes(small), ElementsAreArray({0x96, 0x38, 0x00, 0x00, 0xFF, 0x00}));
    EXPECT_EQ(FromSixBytes<engine::Vector3s>(ToSixBytes(small)), small);
    EXPECT_EQ(FromSixBytes<engine::Vector3i>(ToSixBytes(below)), below);

    engine::Vector5b five{1, 2, 3, 4, 5};
    EXPECT_EQ(Vector5bItem(five, 4), 5);
    // Indices run from 0 to 4. Reading beyond them gives 0 and writing there changes nothing, as
    // the final comparison shows.
    EXPECT_EQ(Vector5bItem(five, 7), 0);
    SetVector5bItem(five, 3, -9);
    SetVector5bItem(five, 7, 100);
    EXPECT_EQ(five, (engine::Vector5b{1, 2, 3, -9, 5}));
}

}  // namespace
}  // namespace velk
