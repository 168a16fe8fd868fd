/*
 * Holds the two text filters to one bad-word list: CheckedText repairs a text and returns it,
 * while IsAllowedName only accepts or refuses.
 */
#include "services/backend/text_rules.h"

#include <gtest/gtest.h>

namespace services {
namespace {

// The entries are lower case, yet "Fuck" and "SEX" below are caught, so matching must ignore case.
const std::string kBadWords[] = {"fuck", "sex"};

TEST(TextRulesTest, CheckedTextsLoseControlsAndWholeBadWords) {
    const struct {
        std::string_view text;
        std::string_view checked;
    } cases[] = {
        {"fine", "fine"},
        {"a Fuck b", "a #### b"},
        {"sexy  sex", "sexy  ###"},
        {"line\nbreak\x7f", "linebreak"},
        {"bad \xff byte", "bad  byte"},
        {"Ünïcödé", "Ünïcödé"},
    };
    for (const auto& [text, checked] : cases) EXPECT_EQ(CheckedText(text, kBadWords), checked) << text;
    // A text that is too long is cut to the limit, not refused.
    EXPECT_EQ(CheckedText(std::string(300, 'x'), kBadWords).size(), kLongestCheckedText);
}

TEST(TextRulesTest, NamesAreShortPlainAndClean) {
    for (std::string_view name : {"Ada", "Ünïcödé", "two words", "twenty characters ok"}) {
        EXPECT_TRUE(IsAllowedName(name, kBadWords)) << name;
    }
    // Lengths run from 3 to 20: "ab" is one short, and the second name has 21.
    for (std::string_view name : {"ab", "twenty-one characters", " Ada", "Ada ", "[b]Ada", "tab\tname", "my SEX"}) {
        EXPECT_FALSE(IsAllowedName(name, kBadWords)) << name;
    }
}

}  // namespace
}  // namespace services
