#include "game/social/name_dialog.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(NicknameTest, CleaningKeepsLettersAndSingleBlanks) {
    const struct {
        std::string_view input;
        std::string_view cleaned;
    } cases[] = {
        {"  [ab]  ", "ab"},                        // too short once cleaned
        {"a  b   c", "a b c"},                     // five characters, sent
        {"\xF0\x9F\x98\x80\xF0\x9F\x94\xA5", ""},  // only symbols: refused
        {"[ff5252]Red[-] Fox", "Red Fox"},         // the toolkit's colour markup
        {"Ze\xCC\x81na\nMo", "ZenaMo"},            // a combining accent and a line feed go
        {"back\\\\slash", "back\\slash"},
        // Letters above U+FFFF, which no font of the game draws: a mathematical A and a CJK letter of plane 2.
        {"\xF0\x9D\x90\x80"
         "da \xF0\xA0\x80\x80"
         "Bo",
         "da Bo"},
        {"Ada", "Ada"},
    };
    for (const auto& [input, cleaned] : cases) EXPECT_EQ(CleanNickname(input), cleaned) << input;
}

}  // namespace
}  // namespace velk
