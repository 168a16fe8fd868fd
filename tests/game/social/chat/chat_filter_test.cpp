/*
 * Checks the two jobs of the chat filter: masking bad words and links, and refusing lines from a
 * sender who writes too fast or repeats himself. PreFilter does both, and judges a line against
 * the log its caller passes in.
 */
#include "game/social/chat/chat_filter.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(ChatFilterTest, WholeBadWordsAndLinksAreMaskedAndNothingElse) {
    struct Case {
        std::string text, shown;
    };
    // A word gets as many # as it has letters, a link four whatever its length. Case is ignored
    // for words but not for the link's prefix.
    const Case cases[] = {
        {"nice sex", "nice ###"},
        {"nice sexy", "nice sexy"},
        {"nice SEX", "nice ###"},
        {"hsex", "hsex"},
        {"go http://x.example now", "go #### now"},
        {"https://x.example", "####"},
        {"a hTtp://x.example", "a hTtp://x.example"},
        {"http", "http"},
        {"https", "https"},
        {"  Fuck  you  ", "  ####  you  "},
        {"", ""},
        {"привет sex", "привет ###"},
    };
    ChatFilter filter;
    for (const Case& one : cases) EXPECT_EQ(filter.textFilter(one.text), one.shown) << one.text;
}

ChatMessage Line(int time, std::string text, std::string sender = "7") {
    ChatMessage line;
    line.time = time;
    line.text = std::move(text);
    line.senderId = std::move(sender);
    return line;
}

TEST(ChatFilterTest, ASenderWhoWritesFastOrRepeatsHimselfIsDropped) {
    ChatFilter filter;
    filter.SetSendingDelay(5);
    std::vector<ChatMessage> log;
    // Only accepted lines enter the log, so a refused one leaves no trace for later checks.
    auto shown = [&](ChatMessage line) {
        bool passed = filter.PreFilter(line, log);
        if (passed) log.push_back(line);
        return passed;
    };
    // Two seconds apart: the second and third pass, the fourth follows two fast lines.
    EXPECT_TRUE(shown(Line(100, "a")));
    EXPECT_TRUE(shown(Line(102, "b")));
    EXPECT_TRUE(shown(Line(104, "c")));
    EXPECT_FALSE(shown(Line(106, "d")));
    // Another sender's lines are his own.
    EXPECT_TRUE(shown(Line(106, "d", "8")));

    log.clear();
    // Ten apart is slower than the delay of 5, so only the repetition can refuse the third line.
    EXPECT_TRUE(shown(Line(200, "same")));
    EXPECT_TRUE(shown(Line(210, "same")));
    EXPECT_FALSE(shown(Line(220, "same")));

    ChatMessage masked = Line(300, "so sex");
    log.clear();
    // The mask is written into the caller's own line.
    EXPECT_TRUE(filter.PreFilter(masked, log));
    EXPECT_EQ(masked.text, "so ###");
}

}  // namespace
}  // namespace velk
