/*
 * Feeds small locale files to a LocaleTable and looks the texts up again, singly with T, as lists
 * with TT and with arguments through Format. A table starts with built-in texts, and each Load
 * lays a file over what is already there, so several tests load twice to see what survives. The
 * shipped English file is then held against a fresh table, and the last test goes through the
 * static table that the running game reads.
 */
#include "game/core/text/localize.h"

#include "engine/assets/content.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::AsBytes;
using testing::ElementsAre;
using testing::HasSubstr;

using LocalizeTest = SceneTest;

TEST_F(LocalizeTest, AFileSetsTextsAfterItsFirstLine) {
    LocaleTable table;
    // The lines end in \n, \r\n and a lone \r on purpose, and the last has no end at all. The
    // first line is a header and is dropped although it looks like an entry.
    table.Load(
        AsBytes("ok;skipped\n"
                "ok;\"Say \"\"yes\"\"\"\r\n"
                "yes;Yes; of course\r"
                "no line without a separator\n"
                "daily_tip;One\\nTwo\n"
                "\"quoted;key\";value\n"
                "plain;\"\n"
                "ui_close;"));
    // A value that opens with a quote loses its outer quotes, and each doubled quote inside
    // becomes one.
    EXPECT_EQ(table.T("ok"), "Say \"yes\"");
    EXPECT_EQ(table.T("yes"), "Yes; of course");
    EXPECT_EQ(table.T("daily_tip"), "One\nTwo");
    // The key ends at the first separator, quotes or not.
    EXPECT_EQ(table.T("quote"), "key\";value");
    EXPECT_EQ(table.T("plain"), "");
    // An empty text in the file still counts as found, so the fallback is not used.
    EXPECT_EQ(table.T("ui_close", "Close"), "");
    EXPECT_EQ(table.T("no line without a separator"), "no line without a separator");

    LocaleTable withMark;
    // The three bytes are the UTF-8 byte order mark. The header after it is skipped as usual, so
    // its key stays unknown.
    withMark.Load(AsBytes("\xEF\xBB\xBFkey;en_US\nok;Fine"));
    EXPECT_EQ(withMark.T("ok"), "Fine");
    EXPECT_EQ(withMark.T("key", "none"), "none");
}

TEST_F(LocalizeTest, IndexedKeysGrowTheirListsAndMissingKeysShowThemselves) {
    LocaleTable table;
    table.Load(AsBytes("header\nadvices[0];First\nadvices[2];Third\nweaponNames[1];Rifle\nother[3];Loose\n"));
    // Setting element 2 grows the list to three and leaves the unnamed element 1 empty.
    EXPECT_THAT(table.TT("advices"), ElementsAre("First", "", "Third"));
    EXPECT_EQ(table.T("advices[2]"), "Third");
    EXPECT_EQ(table.T("weaponNames[1]"), "Rifle");
    // An index past the end of the list is a missing key and returns itself, while the gap at
    // index 0 is an existing empty text.
    EXPECT_EQ(table.T("weaponNames[7]"), "weaponNames[7]");
    EXPECT_EQ(table.T("weaponNames[0]"), "");
    EXPECT_EQ(table.T("other[3]"), "Loose");
    EXPECT_EQ(table.T("unheard"), "unheard");
    EXPECT_EQ(table.T("unheard", "fallback"), "fallback");
    EXPECT_TRUE(table.TT("unheard").empty());

    // A second language keeps what it does not name, and an empty element leaves the old one.
    table.Load(AsBytes("header\nadvices[1];Second\nadvices[0];\nadvices;Zeroth\n"));
    // A key without an index writes element 0, so Zeroth replaces First after the empty advices[0]
    // had left it alone.
    EXPECT_THAT(table.TT("advices"), ElementsAre("Zeroth", "Second", "Third"));
    EXPECT_EQ(table.T("other[3]"), "Loose");

    // An index that is too large is logged and does not grow the list. The minus sign in the other
    // key is ignored, so its text lands at 5.
    table.Load(AsBytes("header\nadvices[99999999];Far\nbadword[-5];Odd\n"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("advices is too large")));
    EXPECT_EQ(table.TT("advices").size(), 3u);
    EXPECT_EQ(table.T("badword[5]"), "Odd");
}

TEST_F(LocalizeTest, ADuplicateKeyIsLoggedAndTheLaterLineWins) {
    LocaleTable table;
    // The spellings advices[1] and advices[01] name the same element, so the second is a duplicate
    // and is reported under the plain index.
    table.Load(AsBytes("header\nok;First\nok;Second\nadvices[1];A\nadvices[01];B\n"));
    EXPECT_EQ(table.T("ok"), "Second");
    EXPECT_EQ(table.T("advices[1]"), "B");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Duplicate locale ok"), HasSubstr("Duplicate locale advices[1]")));

    table.Load(AsBytes("header\nok;Third\n"));
    EXPECT_EQ(table.T("ok"), "Third");
}

TEST_F(LocalizeTest, BuiltInTextsFormatAndEveryLanguageHasAName) {
    LocaleTable table;
    // Nothing was loaded, so these texts come from the table's built-in set.
    EXPECT_EQ(table.Format("domination_wait", std::initializer_list<engine::Value>{5}), "Hold for 5 sec");
    EXPECT_EQ(table.TT("task_name").size(), 7u);
    ASSERT_EQ(table.TT("ui_localeNames").size(), 7u);
    EXPECT_EQ(table.TT("ui_localeNames")[4], "es_ES");
    EXPECT_EQ(table.T("ui_localeNames[6]"), "zh_CN");
}

TEST_F(LocalizeTest, TheEnglishFileReadsCleanlyAndLeavesNoBuiltInTextUntranslated) {
    std::optional<std::string> file = engine::ReadContentFile("locale/en_US.txt");
    ASSERT_TRUE(file);
    LocaleTable table;
    table.Load(AsBytes(*file));
    EXPECT_EQ(table.Format("disarm_msg", std::initializer_list<engine::Value>{12.4}), "12 seconds left");
    EXPECT_EQ(table.T("ui_localeNames[4]"), "Spanish");
    // The characters are cast to unsigned because a signed char holds bytes from 0x80 up as
    // negative numbers, which would pass the comparison and hide untranslated text.
    for (const std::string& task : table.TT("DailyTask"))
        EXPECT_TRUE(std::ranges::all_of(task, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) << task;
    for (const char* key : {"ui_playerRating", "BCS_blue_win", "BCS_red_win", "plant_msg", "social_rate", "createForX",
                            "ui_loading_profile", "lagger", "ui_close"}) {
        std::string text = table.T(key);
        EXPECT_TRUE(std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) << key;
        // A fresh table gives the built-in text, so equality means that the file did not replace
        // it. A key unknown to both would return itself twice and fail here as well.
        EXPECT_NE(text, LocaleTable().T(key)) << key;
    }
    // Each way a bomb round ends is told to both sides, so each list has a line per team.
    for (const char* list : {"bomb_teamkilled", "bomb_end_exploded", "bomb_end_disarmed", "bomb_end_timeout"})
        EXPECT_EQ(table.TT(list).size(), 2u) << list;
}

TEST_F(LocalizeTest, TheRunsTableTakesLoadedFiles) {
    data::LocalizeUtils::Load(AsBytes("header\nui_promook;Code accepted\n"));
    EXPECT_EQ(Localize::T("ui_promook"), "Code accepted");
    EXPECT_EQ(Localize::Format("link_error", 404), "Connection error: 404");
    // Quotes are undone only when the text opens with one; otherwise doubled quotes stay as they
    // are. A lone quote becomes empty.
    EXPECT_EQ(data::LocalizeUtils::ExtractString("\"a\"\"b\""), "a\"b");
    EXPECT_EQ(data::LocalizeUtils::ExtractString("plain \"\""), "plain \"\"");
    EXPECT_EQ(data::LocalizeUtils::ExtractString("\""), "");
}

}  // namespace
}  // namespace velk
