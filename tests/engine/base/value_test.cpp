/*
 * Checks Value, the engine's variant type, together with its tables and its JSON form. Kinds are
 * strict when values are compared but lenient when read: a reader of the wrong kind gives a
 * fallback or an empty value instead of failing. Arrays and tables can be copied and then edited
 * without touching the original, and tables keep the order of insertion. Large tables are compared
 * step by step with a plain list that defines the right answers.
 */
#include "engine/base/value.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/json.h"

namespace engine {
namespace {

// A struct that Value knows nothing about, carried only by its shared pointer.
struct DamageRecord {
    int amount = 0;
};

TEST(ValueTest, KindsStayApartAndReadersNeverFail) {
    // The same one in eight kinds; each may equal only itself, so equality compares the kind
    // before any number.
    const Value numbers[] = {std::uint8_t{1}, std::int16_t{1}, 1, std::int64_t{1}, 1.f, 1.0, true, "1"};
    for (std::size_t first = 0; first < std::size(numbers); ++first) {
        for (std::size_t second = 0; second < std::size(numbers); ++second) {
            EXPECT_EQ(numbers[first] == numbers[second], first == second) << first << " and " << second;
        }
    }
    EXPECT_EQ(Value(std::int16_t{7}).kindName(), "int16");
    EXPECT_EQ(Value(2.9).AsInt(), 2);
    EXPECT_EQ(Value(-2.9f).AsInt(), -2);
    // Numbers out of range stop at the limit and NaN reads as 0, as Narrow does.
    EXPECT_EQ(Value(1e20).AsInt(), INT32_MAX);
    EXPECT_EQ(Value(std::nan("")).AsInt(), 0);
    // This is 2^53 + 1, which a double can't hold, so the value must not pass through one on its
    // way.
    EXPECT_EQ(Value(std::int64_t{9'007'199'254'740'993}).AsInt64(), 9'007'199'254'740'993);
    // Text is not parsed into a number, so the fallback is returned.
    EXPECT_EQ(Value("12").AsInt(5), 5);
    EXPECT_EQ(Value(1).AsBool(true), true);
    EXPECT_EQ(Value(1).AsText(), "");
    // Indexing something that has no elements gives a null value, so lookups can be chained
    // without checks between them.
    EXPECT_EQ(Value("x")[3].kind(), Value::Kind::Null);
    EXPECT_EQ(Value(5)["key"].AsInt(9), 9);
}

TEST(ValueTest, CompactVectorsPackAndUnpack) {
    // Vector3i stores sixteenths: 1.5 becomes 24, and 2047.99 becomes 32767.84, cut to 32767,
    // which reads back as 2047.9375.
    Vector3i position(Vec3{1.5f, 0, 2047.99f});
    EXPECT_EQ(position.x, 24);
    EXPECT_EQ(position.z, 32767);
    EXPECT_EQ(Value(position).AsVec3(), (Vec3{1.5f, 0, 2047.9375f}));
    // A negative coordinate does not survive: -0.16 sixteenths goes down to -1, is kept as 65535
    // and reads back as 4095.9375.
    EXPECT_EQ(Vector3i(Vec3{-0.01f, 0, 0}).x, 65535);
    EXPECT_EQ(Vector3i(Vec3{-0.01f, 0, 0}).ToVec3().x, 4095.9375f);
    // Vector3s stores signed hundredths, so half a step below zero becomes -1 and reads back as
    // -0.01.
    EXPECT_EQ(Vector3s(Vec3{-0.005f, 0, 0}).x, -1);
    EXPECT_FLOAT_EQ(Value(Vector3s(Vec3{-0.005f, 0, 0})).AsVec3().x, -0.01f);
    Vector5b packed{1, -2, 3, -4, 5};
    EXPECT_EQ(Value(packed).AsVector5b(), packed);
    EXPECT_EQ(Value(packed).AsVec3(), Vec3{});
    EXPECT_EQ(Value(Quat(0.5f, 0.5f, 0.5f, 0.5f)).AsQuat(), Quat(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(ValueTest, ArraysAndTablesAreSharedUntilEditedAndKeepTheirOrder) {
    Value floats = Value::TypedArray(Value::Kind::Float, {1.f, 2.f});
    EXPECT_EQ(floats.elementKind(), Value::Kind::Float);
    // The element kind is part of the value, so a typed array differs from a plain one with the
    // same floats.
    EXPECT_NE(floats, Value(Array{1.f, 2.f}));
    Value copy = floats;
    // Editing the copy gives it its own elements first; the original keeps its two.
    copy.EditArray().push_back(3.f);
    EXPECT_EQ(floats.size(), 2u);
    EXPECT_EQ(copy.size(), 3u);

    Value table = Table{{"b", 1}, {"a", 2}, {std::uint8_t{5}, "byte key"}};
    Value other = table;
    other.EditTable().Set("b", 3);
    other.EditTable().Remove("a");
    EXPECT_EQ(table["b"].AsInt(), 1);
    EXPECT_EQ(table.AsTable()[std::uint8_t{5}].AsText(), "byte key");
    // Keys are told apart by kind too: a byte 5 is not found by an int 5.
    EXPECT_EQ(table.AsTable()[5].kind(), Value::Kind::Null);
    EXPECT_EQ(WriteJson(table), R"({"b":1,"a":2,"5":"byte key"})");
    // Order is kept for walking and writing, but it doesn't count in a comparison.
    EXPECT_EQ(Value(Table{{"x", 1}, {"y", 2}}), Value(Table{{"y", 2}, {"x", 1}}));

    Value nested = Array{Value(Array{1})};
    // The right side lives inside the array that the left side is about to let go, so it must stay
    // alive until it has been taken over.
    nested = nested[0];  // assigning a part of itself
    EXPECT_EQ(nested, Value(Array{1}));
}

/// Large tables answer as a search from the front would, whatever the kinds of their keys, and keep their order.
TEST(ValueTest, LargeTablesFindWhatASearchFromTheFrontFindsAndKeepTheirOrder) {
    // Zero and minus zero are equal as doubles though their bits differ, so a hash over raw bits
    // would separate them. The vectors, the bytes, the array and the null cover keys other than
    // numbers and text.
    std::vector<Value> keys{0.0, -0.0, 0.f, Vec3{1, 2, 3}, Vector3i(Vec3{1, 2, 3}), Bytes{1, 2}, Array{1}, nullptr};
    for (int number = 0; number < 60; ++number) {
        keys.emplace_back(number * 1024);  // alike in their low bits
        keys.emplace_back(std::int64_t{number} * 1024);
        keys.emplace_back(fmt::format("key{}", number));
        keys.emplace_back(number + 0.5);
    }
    std::vector<Table::Entry> model;  // what the table should hold, in order
    auto modelFind = [&](const Value& key) { return std::ranges::find(model, key, &Table::Entry::key); };
    Table table;
    std::uint32_t seed = 12345;
    // A fixed seed makes each run the same. The unsigned arithmetic wraps by definition, and the
    // shift drops the lowest bits, which repeat soonest in such a generator.
    auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int step = 0; step < 4000; ++step) {
        const Value& key = keys[next(static_cast<std::uint32_t>(keys.size()))];
        // About a quarter of the steps remove and the rest set, so the table grows large while
        // gaps keep opening among its entries.
        if (next(4) == 0) {
            bool held = modelFind(key) != model.end();
            if (held) model.erase(modelFind(key));
            ASSERT_EQ(table.Remove(key), held) << step;
        } else {
            // A new key goes to the end and a known one keeps its place, so a key that was removed
            // and set again moves to the end.
            if (modelFind(key) == model.end()) model.push_back({key, {}});
            modelFind(key)->value = step;
            table.Set(key, step);
        }
        ASSERT_EQ(table.size(), model.size()) << step;
        // The full comparison searches the list for every key, so it runs only at every 97th step.
        if (step % 97 != 0) continue;
        ASSERT_TRUE(std::ranges::equal(table, model, [](const Table::Entry& a, const Table::Entry& b) {
            return a.key == b.key && a.value == b.value;
        })) << step;
        for (const Value& probe : keys) {
            const Value* found = table.Find(probe);
            ASSERT_EQ(found != nullptr, modelFind(probe) != model.end()) << step << " " << probe.ToString();
            if (found) EXPECT_EQ(*found, modelFind(probe)->value);
            // Looking up by plain text must reach the very same entry as looking up by a Value.
            if (probe.isText()) EXPECT_EQ(table.FindText(probe.AsText()), found);
        }
    }
    Table copy = table;
    copy.Set("added", 1);
    EXPECT_FALSE(table.Has("added"));
    EXPECT_TRUE(copy.Has("added"));
    // Clearing has to forget the means of finding keys along with the entries, or an old key would
    // still be found.
    copy.Clear();
    EXPECT_FALSE(copy.Has(keys[8]));
}

TEST(ValueTest, RecordsStayInTheProcess) {
    auto damage = std::make_shared<DamageRecord>(DamageRecord{40});
    Value carried = Value::Record(damage);
    EXPECT_EQ(carried.AsRecord<DamageRecord>(), damage);
    EXPECT_FALSE(carried.AsRecord<int>());
    EXPECT_EQ(carried, Value::Record(damage));
    // Records are equal when they share the pointer; a second record with the same amount is
    // another one.
    EXPECT_NE(carried, Value::Record(std::make_shared<DamageRecord>(*damage)));
    EXPECT_TRUE(Value::Record(std::shared_ptr<DamageRecord>()).isNull());
    // A record has no JSON form and is written as null, while vectors and bytes become arrays of
    // numbers.
    EXPECT_EQ(WriteJson(Array{carried, Vec2{1, 2}, Bytes{7, 8}}), "[null,[1.0,2.0],[7,8]]");
}

TEST(JsonTest, NumbersKeepTheirWidthAndTextsRoundTrip) {
    // Whole numbers take the smallest kind that holds them: 3000000000 is too large for 32 bits,
    // and 18446744073709551615 is too large for a signed 64, so it becomes a double.
    Value read = *ParseJson(R"({"z": 1, "a": [3000000000, 1.5, 18446744073709551615, true, null, "\u00f1"]})");
    EXPECT_EQ(read["z"].kind(), Value::Kind::Int32);
    EXPECT_EQ(read["a"][0].kind(), Value::Kind::Int64);
    EXPECT_EQ(read["a"][1].kind(), Value::Kind::Double);
    EXPECT_EQ(read["a"][2].kind(), Value::Kind::Double);
    EXPECT_EQ(read["a"][5].AsText(), "ñ");
    EXPECT_EQ(WriteJson(read), R"({"z":1,"a":[3000000000,1.5,1.8446744073709552e+19,true,null,"ñ"]})");
    EXPECT_EQ(WriteJson(Array{0.1f, 0.1}), "[0.1,0.1]");
    for (std::string_view broken : {"", "{", "[1,]", "{\"a\" 1}", "nul"}) EXPECT_FALSE(ParseJson(broken)) << broken;
    // Nesting is limited, somewhere between the 60 levels accepted below and the 100 refused here.
    EXPECT_FALSE(ParseJson(std::string(100, '[') + std::string(100, ']')));
    EXPECT_TRUE(ParseJson(std::string(60, '[') + std::string(60, ']')));
    const struct {
        std::string_view text;
        // The expected counts equal one for each opening bracket and one for each comma, so "[]"
        // counts 1, and three brackets with two commas count 5. Brackets and commas inside a text,
        // even after an escaped quote, don't count.
        std::size_t members, depth;
    } measured[] = {{"1", 0, 0}, {"[]", 1, 1}, {R"({"a": [1, 2], "b": {}})", 5, 2}, {R"(["],[\"],[", [3]])", 3, 2}};
    for (const auto& [text, members, depth] : measured) {
        EXPECT_EQ(MeasureJson(text).members, members) << text;
        EXPECT_EQ(MeasureJson(text).depth, depth) << text;
    }
    // A key that comes twice keeps its first place and its last value, and so do keys that write alike, in small
    // tables and large.
    EXPECT_EQ(WriteJson(*ParseJson(R"({"a": 1, "b": {"c": [2]}, "a": 3})")), R"({"a":3,"b":{"c":[2]}})");
    for (int size : {2, 40}) {
        // The number 5 and the text "5" are two keys in the table but one in JSON, which is why
        // the table read back is one entry smaller.
        Table table{{5, "first"}};
        for (int key = 0; key < size; ++key) table.Set(fmt::format("k{}", key), key);
        table.Set("5", "last");
        EXPECT_TRUE(WriteJson(table).starts_with(R"({"5":"last","k0":0,)")) << size << WriteJson(table);
        EXPECT_EQ((*ParseJson(WriteJson(table))).size(), table.size() - 1) << size;
    }
}

}  // namespace
}  // namespace engine
