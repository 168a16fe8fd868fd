/*
 * Checks how YAML scalars get their kinds, that values remember where they were written, and how
 * faults are reported. ParseYaml takes the file name only to name places: a good value carries
 * name and line, a fault logs them and gives no value.
 */
#include "engine/base/yaml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace engine {
namespace {

TEST(YamlTest, PlainScalarsBecomeTheirKindsAndRememberTheirLine) {
    // Quotes keep a scalar text, and so does a leading zero, as in 07, while 0x1F is read as 31. A
    // number beyond 32 bits becomes an int64.
    Value read = *ParseYaml("a: 12\nb: '12'\nc: 07\nd: 0x1F\ne: 1.5\nf: true\ng: ~\nh: 3000000000\ni: [1, x]\nj: -4\n",
                            "kinds.yaml");
    const std::pair<std::string_view, Value> cases[] = {
        {"a", 12},
        {"b", "12"},
        {"c", "07"},
        {"d", 31},
        {"e", 1.5},
        {"f", true},
        {"g", Value()},
        {"h", std::int64_t{3'000'000'000}},
        {"i", Array{1, "x"}},
        {"j", -4},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(read[key], expected) << key;
    EXPECT_EQ(read["i"][1].where(), "kinds.yaml:9");
    // Keys remember their line as well as values do.
    EXPECT_EQ(read.AsTable().begin()->key.where(), "kinds.yaml:1");
    EXPECT_EQ(ParseYamlScalar("0.5"), Value(0.5));
    EXPECT_EQ(ParseYamlScalar("times"), Value("times"));
}

TEST(YamlTest, AnchorsMergeAndFaultsAreLoggedWithTheirLine) {
    Value read = *ParseYaml("base: &base {a: 1, b: 2}\ncopy: {<<: *base, b: 3}\n", "merge.yaml");
    // The copy's own b wins over the merged one, and only a comes from the anchor.
    EXPECT_EQ(read["copy"], Value(Table{{"a", 1}, {"b", 3}}));

    std::vector<std::string> errors;
    Subscription listening = ListenToLog([&](LogLevel, std::string_view line) { errors.emplace_back(line); });
    EXPECT_FALSE(ParseYaml("a: 1\na: 2\n", "twice.yaml"));
    EXPECT_FALSE(ParseYaml("a: [1, 2\n", "open.yaml"));
    EXPECT_FALSE(ParseYaml("a: *nothing\n", "alias.yaml"));
    // Each broken text logs exactly one line, in the order parsed. For the repeated key the line
    // is that of the second one.
    EXPECT_THAT(errors, testing::ElementsAre("twice.yaml:2: \"a\" is given twice", testing::StartsWith("open.yaml:"),
                                             "alias.yaml:1: unknown anchor"));
}

}  // namespace
}  // namespace engine
