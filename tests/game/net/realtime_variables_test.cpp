/*
 * Checks that a property table can travel as variables with text names and come back unchanged.
 * Keys and values are first tried one at a time, through NameOf with KeyOf and Encode with Decode;
 * then whole tables go through ToVariables and back through ToProperties. A key without a name is
 * the exception: its entry is lost on the way out.
 */
#include <gtest/gtest.h>

#include "game/net/realtime_peer.h"
#include "game/net/value_serializer.h"

namespace velk {
namespace {

using engine::Table;
using engine::Value;
using namespace RealtimeVariables;

TEST(RealtimeVariablesTest, ByteKeysAreNamedByTheirComplement) {
    // A byte key becomes a newline and 255 minus the key, in capital hex without padding: 16 gives
    // 239, written EF, and 255 gives a single 0.
    EXPECT_EQ(NameOf(Value(std::uint8_t{255})), "\n0");
    EXPECT_EQ(NameOf(Value(std::uint8_t{16})), "\nEF");
    EXPECT_EQ(NameOf(Value(std::uint8_t{0})), "\nFF");
    EXPECT_EQ(NameOf(Value("map")), "map");
    EXPECT_EQ(NameOf(Value(7)), std::nullopt);
    EXPECT_EQ(KeyOf("\n\n"), Value(std::uint8_t{255}));
    EXPECT_EQ(KeyOf("\n0"), Value(std::uint8_t{255}));
    EXPECT_EQ(KeyOf("\nEF"), Value(std::uint8_t{16}));
    // zz is not hex, so the whole name, newline included, stays a text key.
    EXPECT_EQ(KeyOf("\nzz"), Value("\nzz"));
    EXPECT_EQ(KeyOf("m"), Value("m"));
}

TEST(RealtimeVariablesTest, ValuesComeBackAsTheKindTheyWere) {
    const std::vector<Value> values{Value(2.5f),
                                    Value(std::int64_t{1} << 40),
                                    Value(std::uint8_t{3}),
                                    Value(engine::Vec3(1, 2, 3)),
                                    Value(Table{{"a", 1}}),
                                    Value("text"),
                                    Value(17),
                                    Value(2.25),
                                    Value(true)};
    for (const Value& value : values) {
        Value encoded = Encode(value);
        EXPECT_EQ(Decode(encoded), value) << value.ToString();
        EXPECT_EQ(Decode(encoded).kind(), value.kind());
    }
    EXPECT_EQ(Encode(Value(17)), Value(17));  // the server holds these itself
    EXPECT_TRUE(Encode(Value(2.5f)).isArray());
    EXPECT_TRUE(Decode(Value(engine::Array{Value(engine::Bytes{99, 1})})).isNull());  // damaged bytes

    Table properties{{"m", Value(std::int64_t{5})}, {Value(std::uint8_t{253}), Value(false)}, {Value(9), Value(1)}};
    Table variables = ToVariables(properties);
    EXPECT_EQ(variables.size(), 2u);  // the number key has no name
    EXPECT_EQ(ToProperties(variables),
              (Table{{"m", Value(std::int64_t{5})}, {Value(std::uint8_t{253}), Value(false)}}));
    Value selected(engine::Array{Value("m")});
    // A selection drops the entries whose key it does not hold: byte key 253 is in the variables
    // but not in this result.
    EXPECT_EQ(ToProperties(variables, &selected), (Table{{"m", Value(std::int64_t{5})}}));

    // The server reads a password's invited ids, and lists them with its lock in the password's place.
    Value invited(engine::Array{Value(12), Value("digest")});
    EXPECT_EQ(ToVariables(Table{{"pw", invited}})["pw"], invited);
    Value listed(engine::Array{Value(12), Value(true)});
    EXPECT_EQ(ToProperties(Table{{"pw", listed}})[Value("pw")], listed);
}

}  // namespace
}  // namespace velk
