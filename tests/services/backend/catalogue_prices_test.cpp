/*
 * Checks how ReadPriceList turns a content folder of YAML files into a price list, and which
 * content it refuses. The fixture builds a small folder of its own and collects the error lines
 * that are logged. A test then writes or replaces some of the files, reads the folder, and looks
 * either at the members that the list gives for a moment in time or at the errors. The error list
 * is shared by the reads within a test, so the tests of refusals clear it between cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/subscription.h"
#include "services/backend/price_list.h"

namespace services {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr std::int64_t kDay = 86400;
// Unix time in seconds: 20454 whole days after 1970-01-01, so it falls on a midnight UTC.
constexpr std::int64_t kFirstSeason = 20454 * kDay;  // 2026-01-01, where the game's seasons start

/// A content folder of two catalogues, one row in a file of its own, and the game's fixed numbers.
class CataloguePricesTest : public testing::Test {
protected:
    CataloguePricesTest() {
        listening = engine::ListenToLog([this](engine::LogLevel level, std::string_view line) {
            // The line is a view, so emplace_back stores a copy that outlasts the callback.
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        // The order of this list sets the numbering: the rows of weapons come first and those of
        // more follow on.
        Write("templates/services/inventory.yaml",
              "components:\n  InventoryScript:\n    catalogues: [catalogues/weapons, catalogues/more]\n");
        Write("catalogues/more.yaml",
              "weaponTable: weapons/more\nskins:\n- catalogues/skins/one\nweaponSkins:\n- {basePrice: 3, "
              "stattrackPrice: 9}\n");
        Write("catalogues/skins/one.yaml", "title: one\nneedKeyCount: 4\n");
        Write("weapons/more.yaml", "rows:\n- {price: 900}\n");
        Write("weapons/filler.yaml", "hidden: true\nprice: 5\n");
        // This names weapons/table, which the constructor does not write: a test must write it
        // before it reads the folder.
        Write("catalogues/weapons.yaml",
              "weaponTable: weapons/table\nitemDesc:\n- {goldPrice: 50}\n- {type: ExpCardObj, ExpAmount: 300}\n- "
              "{itemType: keys}\nspecItemDesc:\n- {goldPrice: 500}\n- "
              "{goldPrice1: 2, goldPrice7: 10, goldPrice30: 30}\n");
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot stand in a constructor.
        std::optional<std::string> fixed =
            engine::ReadFile(engine::ProgramFolder() / "content" / "config" / "prices.yaml");
        EXPECT_TRUE(fixed);
        Write("config/prices.yaml", fixed.value_or(""));
    }

    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder.path() / name).parent_path());
        ASSERT_TRUE(engine::WriteFile(folder.path() / name, text));
    }

    engine::TemporaryFolder folder;
    std::vector<std::string> errors;
    // Declared after errors, so it is destroyed before the list that its callback fills.
    engine::Subscription listening;
};

TEST_F(CataloguePricesTest, RowsAreNumberedAcrossTheFilesAndWrittenInTheirForms) {
    // Row 1 takes hidden from the filler, so it is left out but keeps its number. Row 3 overrides
    // hidden and adds 7 keys, while the price of 5 still comes from the filler. The one row of
    // weapons/more then becomes number 4.
    Write("weapons/table.yaml",
          "rows:\n- {price: 800}\n- {use: weapons/filler, id: 1}\n- {needKeyCount: 20}\n"
          "- {use: weapons/filler, hidden: false, needKeyCount: 7}\n");
    std::optional<PriceList> prices = ReadPriceList(folder.path());
    ASSERT_TRUE(prices);
    // With seasons of 30 days, day 45 lies in the second, which ends on day 60, March 2.
    const engine::Value members(prices->MembersAt(kFirstSeason + 45 * kDay + 7));
    EXPECT_EQ(members["weapon0"].ToString(), "0;800;0;0;0;0;0");
    EXPECT_FALSE(members.Has("weapon1"));
    EXPECT_EQ(members["weapon2"].ToString(), "2;0;20;0;0;0;0");
    EXPECT_EQ(members["weapon3"].ToString(), "3;5;7;0;0;0;0");
    EXPECT_EQ(members["weapon4"].ToString(), "4;900;0;0;0;0;0");
    EXPECT_EQ(members["item0"].ToString(), "0;0;50");
    EXPECT_EQ(members["specitem0"].ToString(), "0;0;0;0;*500");
    EXPECT_EQ(members["specitem1"].ToString(), "1;*2;*10;*30;*0");
    EXPECT_EQ(prices->experienceCards, (std::map<int, int>{{1, 300}}));
    EXPECT_EQ(prices->keyItem, 2);
    ASSERT_TRUE(prices->Find("weapon", 2));
    EXPECT_EQ(prices->Find("weapon", 2)->keys, 20);
    EXPECT_FALSE(prices->Find("weapon", 1));
    EXPECT_EQ(members["skin0"].ToString(), "0;0;4;0");
    EXPECT_EQ(members["wskin0"].ToString(), "3;9");
    EXPECT_EQ(members["nextBP"].ToString(), "03/02/2026 00:00:00");  // the second season's end
    EXPECT_EQ(members["daysBP"].AsInt(), 30);
    EXPECT_EQ(members["vip"].ToString(), "150:7;450:30;25:30");
    EXPECT_EQ(members["exchangeSpec0"].ToString(), "6;100;0");  // the store's price leads, then the gold
    EXPECT_TRUE(errors.empty());
    // A season ends at midnight, when the next begins; before the first, the first is named.
    auto end = [&](std::int64_t now) { return engine::Value(prices->MembersAt(now))["nextBP"].ToString(); };
    // Day 30 to the second already belongs to the second season, hence day 60; one second earlier
    // the answer is still day 30, January 31.
    EXPECT_EQ(end(kFirstSeason + 30 * kDay), "03/02/2026 00:00:00");
    EXPECT_EQ(end(kFirstSeason + 30 * kDay - 1), "01/31/2026 00:00:00");
    EXPECT_EQ(end(kFirstSeason - 1), "01/01/2026 00:00:00");
}

TEST_F(CataloguePricesTest, ABadPriceIsRefusedWithItsFileAndLine) {
    const struct {
        std::string file;
        std::string text;
        std::string where;
    } cases[] = {
        {"weapons/table.yaml", "rows:\n- {price: 800}\n- {price: -5}\n", "weapons/table.yaml:3"},
        {"weapons/table.yaml", "rows:\n- {price: 800}\n-\n  title: x\n  needKeyCount: 1.5\n", "weapons/table.yaml:5"},
        {"weapons/table.yaml", "rows:\n- {use: weapons/filler, hidden: false}\n", "weapons/filler.yaml:2"},
        {"catalogues/weapons.yaml", "itemDesc:\n- {price: cheap}\n", "catalogues/weapons.yaml:2"},
        {"catalogues/weapons.yaml", "weaponSkins:\n- {basePrice: 99999999999}\n", "catalogues/weapons.yaml:2"},
        {"catalogues/skins/one.yaml", "title: one\n\nprice: -1\n", "catalogues/skins/one.yaml:3"},
    };
    for (const auto& [file, text, where] : cases) {
        Write("weapons/table.yaml", "rows: []\n");
        // The negative price matters only to the case whose row uses the filler and unhides it.
        Write("weapons/filler.yaml", "hidden: true\nprice: -1\n");
        Write("catalogues/skins/one.yaml", "title: one\n");
        Write(file, text);
        errors.clear();
        EXPECT_FALSE(ReadPriceList(folder.path())) << text;
        EXPECT_THAT(errors, Contains(HasSubstr(where))) << text;
    }
}

TEST_F(CataloguePricesTest, MissingFilesAndFixedNumbersAreRefused) {
    Write("weapons/table.yaml", "rows: []\n");
    const struct {
        std::string prices;
        std::string error;
    } cases[] = {
        {"battlePass: {firstSeasonStart: 2026-02-30, seasonDays: 30}\n", "firstSeasonStart"},
        {"battlePass: {firstSeasonStart: 2026-01-01, seasonDays: 0}\n", "seasonDays"},
        {"exchange: [{gold: 1}]\n", "six bank rows"},
        {"vipBonus: 50\n", "newLevelBonus is missing"},
        {"ratingRankLimits: []\n", "prices.yaml:1: expected a list of at least one number"},
        {"unboxPrice: [10, -1]\n", "unboxPrice must be"},
    };
    // Each text replaces the whole file, so other fixed numbers are absent too; Contains looks for
    // the expected error among all those logged.
    for (const auto& [prices, error] : cases) {
        Write("config/prices.yaml", prices);
        errors.clear();
        EXPECT_FALSE(ReadPriceList(folder.path())) << prices;
        EXPECT_THAT(errors, Contains(HasSubstr(error))) << prices;
    }
    std::filesystem::remove(folder.path() / "catalogues" / "more.yaml");
    errors.clear();
    EXPECT_FALSE(ReadPriceList(engine::ProgramFolder() / "no-content"));
    // prices.yaml still holds the last case's text, so it is the error naming more.yaml that shows
    // the missing catalogue was noticed.
    EXPECT_FALSE(ReadPriceList(folder.path()));
    EXPECT_THAT(errors, Contains(HasSubstr("more.yaml")));
}

}  // namespace
}  // namespace services
