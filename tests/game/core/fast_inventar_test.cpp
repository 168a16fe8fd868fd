/*
 * Covers the short text form of inventory items, read and written, and the lists of items and
 * counts built on it. What the text alone cannot settle, such as registry codes, end times and the
 * server's clock, is asked of a static context, which the fixture points at a fake with fixed
 * answers. Malformed text gives no item and logs an error. TakeErrors hands over the errors logged
 * so far and empties the log, so a check sees just what came after the previous one.
 */
#include "game/core/items/fast_inventar.h"

#include <unordered_map>

#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Type = InventarType;

/// Skin codes that begin with a letter stand for registry copies 1000 and up; "s" numerals are plain decimals.
class FakeServices final : public ItemTextContext {
public:
    // The first letter alone decides, so "B7" gives 1001. Plain digits are refused here, which
    // means that "q17" has to get its 17 without this call.
    std::optional<int> InternSkinCode(std::string_view code) override {
        if (code == "-1") return -1;
        if (code.empty() || code.front() < 'A' || code.front() > 'Z') return std::nullopt;
        return 1000 + (code.front() - 'A');
    }
    // Goes the other way for copies: 1002 becomes "Cx". Ids below 1000 have no code.
    std::optional<std::string> StattrackCode(int skinId) override {
        if (skinId < 1000) return std::nullopt;
        return std::string(1, static_cast<char>('A' + skinId - 1000)) + "x";
    }
    std::optional<int> StattrackSkinId(int skinId) override {
        if (skinId >= 100) return std::nullopt;  // charms
        return 1000 + skinId;
    }
    // 2e9 lies after the 1.7e9 that ServerTime gives, so item 2 is still running, while 0 marks
    // the others as over.
    double SpecItemEnd(int specItemId) override { return specItemId == 2 ? 2e9 : 0; }
    double ServerTime() override { return 1.7e9; }
    std::optional<std::int64_t> ReadNumeral(std::string_view text) override {
        if (text == "BAD") return std::nullopt;
        return 1800000000;
    }
};

class FastInventarTest : public SceneTest {
protected:
    FastInventarTest() { FastInventar::SetContext(&services); }
    // The context points at the services member, and this body runs before that member is
    // destroyed, so no pointer to it is left behind for the next test.
    ~FastInventarTest() override { FastInventar::SetContext(nullptr); }

    FakeServices services;
};

// Text with no letter is an item number. The kinds for money, coins and experience drop whatever
// number follows, so "$500" gives index 0, and "C5" and "?0" fall back to item 0.
TEST_F(FastInventarTest, ItemTextsReadByTheirFirstLetter) {
    struct Case {
        const char* text;
        FastInventar item;
    };
    for (Case c : {Case{"", FastInventar::NONE},    {"w12", {Type::Weapons, 12}},    {"k3", {Type::Skin, 3}},
                   {"c7", {Type::Dress, 7}},        {"q17", {Type::WeaponSkin, 17}}, {"qB7", {Type::WeaponSkin, 1001}},
                   {"q-1", {Type::WeaponSkin, -1}}, {"i", {Type::Items, 0}},         {"iabc", {Type::Items, 0}},
                   {"ix", {Type::Items, 0}},        {"i40", {Type::Items, 40}},      {"17", {Type::Items, 17}},
                   {"C5", {Type::Items, 0}},        {"?0", {Type::Items, 0}},        {"$500", {Type::Money, 0}},
                   {"*9", {Type::Coin, 0}},         {"e100", {Type::Experience, 0}}, {"s4", {Type::Spec, 4}},
                   {"a2", {Type::Avatar, 2}},       {"w-3", {Type::Weapons, -3}}}) {
        EXPECT_EQ(FastInventar::Parse(c.text), c.item) << c.text;
    }
}

TEST_F(FastInventarTest, MalformedItemTextsAreLoggedAndGiveNothing) {
    // The letter picks a kind, but what follows is not a whole number that fits an int: it is
    // missing, has a fraction, is too large or is no number. "abc" fails as an avatar for that
    // reason, although "iabc" is accepted as item 0.
    for (const char* text : {"wx", "abc", "q", "w", "k1.5", "s99999999999", "q!x"}) {
        EXPECT_EQ(FastInventar::Parse(text), std::nullopt) << text;
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(text))) << text;
    }
    // With no context a letter code such as B7 cannot be looked up, and the error names the
    // registry instead of the text.
    FastInventar::SetContext(nullptr);
    EXPECT_EQ(FastInventar::Parse("qB7"), std::nullopt);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("registry")));
}

TEST_F(FastInventarTest, ItemTextsAreWrittenWithTheirKindLetter) {
    struct Case {
        FastInventar item;
        const char* text;
    };
    // Kinds 5 and 12 have no letter, so they are written with a question mark and keep their
    // index.
    for (Case c : {Case{FastInventar::NONE, "?0"},
                   {{Type::Weapons, 12}, "w12"},
                   {{Type::Character, 5}, "C5"},
                   {{Type::Money, 0}, "$0"},
                   {{Type::Coin, 0}, "*0"},
                   {{Type::Experience, 0}, "e0"},
                   {{Type::Skin, -4}, "k-4"},
                   {{5, 1}, "?1"},
                   {{12, 1}, "?1"},
                   {{Type::Avatar, 3}, "a3"},
                   {{Type::Spec, 1}, "s1"},
                   {{Type::Dress, 2}, "c2"},
                   {{Type::WeaponSkin, 9}, "q9"}}) {
        EXPECT_EQ(c.item.ToString(), c.text);
    }
    for (FastInventar item : {FastInventar{Type::Weapons, 3}, FastInventar{Type::Skin, 0}, FastInventar{Type::Spec, 8},
                              FastInventar{Type::Items, 42}, FastInventar{Type::Avatar, 1}}) {
        EXPECT_EQ(FastInventar::Parse(item.ToString()), item) << item.ToString();
    }
    // NONE does not survive the round trip: it is written as "?0", which reads back as item 0.
    EXPECT_EQ(FastInventar::Parse(FastInventar::NONE.ToString()), FastInventar(Type::Items, 0));
    EXPECT_EQ((FastInventarCnt{{Type::Coin, 0}, 250}.ToString()), "*0;250");

    EXPECT_EQ(ToShortString(BoxInventarType::Key), "y");
    EXPECT_EQ(ToShortString(BoxInventarType::WeaponUpgradeTTX), "u");
    EXPECT_EQ(ToShortString(BoxInventarType::WeaponUpgradeBreloque), "b");
    EXPECT_EQ(ToShortString(static_cast<BoxInventarType>(7)), "?");
}

// The flag says whether every second field is a count. Without it each field is an item and the
// counts stay 0.
TEST_F(FastInventarTest, ItemListsPairItemsWithTheirCounts) {
    using List = std::vector<FastInventarCnt>;
    EXPECT_EQ(FastInventar::ParseMultiple("$;500;w3;1", true),
              (List{{{Type::Money, 0}, 500}, {{Type::Weapons, 3}, 1}}));
    EXPECT_EQ(FastInventar::ParseMultiple("w1;w2", false), (List{{{Type::Weapons, 1}, 0}, {{Type::Weapons, 2}, 0}}));
    // The trailing separator opens one more, empty field, which reads as NONE.
    EXPECT_EQ(FastInventar::ParseMultiple("w1;5;", true), (List{{{Type::Weapons, 1}, 5}, {FastInventar::NONE, 0}}));
    EXPECT_EQ(FastInventar::ParseMultiple("w1", true), (List{{{Type::Weapons, 1}, 0}}));
    // Fractions are cut off, so 2.9 counts as 2, and negative counts are kept.
    EXPECT_EQ(FastInventar::ParseMultiple("i6;2.9;w5;-1", true),
              (List{{{Type::Items, 6}, 2}, {{Type::Weapons, 5}, -1}}));
    EXPECT_EQ(FastInventar::ParseMultiple("i6;many", true), (List{{{Type::Items, 6}, 0}}));
    // None of the lists above logs anything, not even the one whose count is the word "many".
    EXPECT_TRUE(TakeErrors().empty());

    // A malformed item is left out together with its count, and the rest keep their pairs.
    EXPECT_EQ(FastInventar::ParseMultiple("wx;3;k2;1", true), (List{{{Type::Skin, 2}, 1}}));
    EXPECT_EQ(FastInventar::ParseMultiple("w1;abc;k2", false), (List{{{Type::Weapons, 1}, 0}, {{Type::Skin, 2}, 0}}));
    // One error each for "wx" and "abc".
    EXPECT_EQ(TakeErrors().size(), 2u);
}

// A count of "+7" adds seven days to the item's end time or to the server's now, whichever is
// later. Text without the plus is read as a numeral.
TEST_F(FastInventarTest, SpecialItemCountsAreEndTimes) {
    constexpr int kWeek = 7 * 86400;
    // Item 2 ends after the server's now, item 3 has ended.
    EXPECT_EQ(FastInventar::GetFICountFromString({Type::Spec, 2}, "+7"), 2000000000 + kWeek);
    EXPECT_EQ(FastInventar::GetFICountFromString({Type::Spec, 3}, "+7"), 1700000000 + kWeek);
    // Days that cannot be read add nothing, so the end is simply now.
    EXPECT_DOUBLE_EQ(FastInventar::GetSpecItemEndTime(3, "+x"), 1.7e9);
    EXPECT_EQ(FastInventar::GetFICountFromString({Type::Spec, 3}, "Bxyz"), 1800000000);
    EXPECT_EQ(FastInventar::GetFICountFromString({Type::Spec, 3}, ""), 0);
    // 10000 days are 864000000 seconds, and 2864000000 is past the largest int, so the result is
    // held at that limit.
    EXPECT_EQ(FastInventar::GetFICountFromString({Type::Spec, 2}, "+10000"), std::numeric_limits<int>::max());
    EXPECT_EQ(FastInventar::ParseMultiple("s2;+7", true),
              (std::vector<FastInventarCnt>{{{Type::Spec, 2}, 2000000000 + kWeek}}));

    EXPECT_EQ(FastInventar::GetFICountFromString({Type::Spec, 3}, "BAD"), 0);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("BAD")));
}

// 1002 has a registry code in the fake and is written as "qCx", while 4 has none and keeps its
// number. Separators stand between items, with none at the end.
TEST_F(FastInventarTest, ListsAreWrittenWithStattrackCodes) {
    std::vector<FastInventar> items{
        {Type::Weapons, 1}, {Type::WeaponSkin, 1002}, {Type::WeaponSkin, 4}, {Type::Items, 0}};
    EXPECT_EQ(FastInventar::Serialize(items), "w1;qCx;q4;i0");
    EXPECT_EQ(FastInventar::Serialize({}), "");
}

// The two values share a hash, so a map has to fall back on equality to keep them as separate
// keys.
TEST_F(FastInventarTest, EqualityTellsApartValuesWhoseHashesCollide) {
    FastInventar item{Type::Items, 2}, experience{Type::Experience, 1};
    EXPECT_EQ(std::hash<FastInventar>{}(item), std::hash<FastInventar>{}(experience));
    EXPECT_NE(item, experience);
    std::unordered_map<FastInventar, int> bonus{{item, 1}, {experience, 2}};
    EXPECT_EQ(bonus.size(), 2u);
    EXPECT_EQ(bonus.at(experience), 2);

    std::vector<std::pair<FastInventar, int>> pairs{{item, 3}, {experience, 40}};
    EXPECT_EQ(FastInventarCnt::FromBonus(pairs), (std::vector<FastInventarCnt>{{item, 3}, {experience, 40}}));
}

}  // namespace
}  // namespace velk
