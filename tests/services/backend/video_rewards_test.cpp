#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "fmt/format.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// From the game's catalogues/video_rewards.yaml: gold card 1 (reason 7) pays "*;8" and rests a day, the main page
// dialog (reason 2) pays any one entry of its pool, the day's gifts (reason 5) are "$;100", "i0;1", "*;3" in turn,
// the starter pack (reason 1) pays once, and the prize cards dialog's free box (reason 18) is one "i129;1" a day.
class VideoRewardsTest : public BackendTest {
protected:
    VideoRewardsTest() { player = SignIn("mob@viewer", "secret"); }

    std::string Give(std::string_view give, int cs, wire::RequestFields more = {}) {
        more["give"] = std::string(give);
        more["cs"] = std::to_string(cs);
        return SendAs(player, 1002, more).body;
    }

    std::string Cx(const std::string& answer) {
        std::optional<engine::Value> json = engine::ParseJson(answer);
        return json && (*json)["cx"].isText() ? (*json)["cx"].AsText() : "";
    }

    static constexpr std::int64_t kToday = static_cast<std::int64_t>(kTestStart) / 86400;

    Login player;
};

TEST_F(VideoRewardsTest, AReasonPaysOnlyItsOwnRewardAndRestsADay) {
    engine::Value before = RowOf("mob@viewer", "secret");
    player = SignIn("mob@viewer", "secret");
    const struct {
        std::string_view give;
        int cs;
    } refused[] = {
        {"*0;700", 7},         // the free-gold button's old ask
        {"*0;8;*0;8", 7},      // the right reward twice over
        {"$0;8", 7},           // the right count in silver
        {"*0;8", 4},           // a reason that pays nothing
        {"*0;8", 99},          // no reason at all
        {"*0;50", 2},          // not in the dialog's pool
        {"w5;1", 3},           // a weapon, which no video pays
        {"i0;-5", 2},          // a negative count
        {"*0;50;$0;2000", 1},  // part of the starter pack
        {"", 6},
        {"*0", 6},
    };
    for (const auto& [give, cs] : refused) EXPECT_EQ(Give(give, cs), "{}") << give << " for " << cs;
    EXPECT_EQ(RowOf("mob@viewer", "secret"), before) << "a refused reward changed the holdings";

    player = SignIn("mob@viewer", "secret");
    EXPECT_EQ(Cx(Give("*0;15", 8)), "*0;22");  // 7 gold to start with
    EXPECT_EQ(Give("*0;15", 8), "{}") << "a card paid twice in a day";
    engine::Clock::Advance(86400 - 1);
    EXPECT_EQ(Give("*0;15", 8), "{}") << "a card paid before its rest was over";
    EXPECT_EQ(Cx(Give("*0;2", 6)), "*0;24") << "another card waits for this one";
    engine::Clock::Advance(1);
    EXPECT_EQ(Cx(Give("*0;15", 8)), "*0;39");
    // The second card's reason is also the gold page's free gold, whose countdown is six hours.
    EXPECT_EQ(Cx(Give("*0;8", 7)), "*0;47");
    engine::Clock::Advance(6 * 3600 - 1);
    EXPECT_EQ(Give("*0;8", 7), "{}") << "the free gold paid before its six hours";
    engine::Clock::Advance(1);
    EXPECT_EQ(Cx(Give("*0;8", 7)), "*0;55");
}

TEST_F(VideoRewardsTest, TheDialogWaitsBetweenVideosAndTheStarterPackPaysOnce) {
    EXPECT_EQ(Cx(Give("i0;2", 2)), "i0;2");
    EXPECT_EQ(Give("$0;150", 2), "{}") << "a second video's reward came before the wait";
    engine::Clock::Advance(300);
    EXPECT_EQ(Cx(Give("$0;150", 2)), "$0;450");
    EXPECT_EQ(Cx(Give("*0;50;$0;2000;i0;5;i6;5;i13;3", 1)), "*0;57;$0;2450;i0;7;i6;5;i13;3");
    engine::Clock::Advance(86400 * 30);
    EXPECT_EQ(Give("*0;50;$0;2000;i0;5;i6;5;i13;3", 1), "{}");
}

TEST_F(VideoRewardsTest, TheDaysGiftsComeInTurnOnTheServersDay) {
    auto gift = [&](std::string_view give, std::int64_t day) { return Give(give, 5, {{"day", std::to_string(day)}}); };
    EXPECT_EQ(gift("i0;1", kToday), "{}") << "the second gift came first";
    EXPECT_EQ(Cx(gift("$0;100", kToday)), "$0;400");
    EXPECT_EQ(gift("$0;100", kToday), "{}") << "the first gift came twice";
    EXPECT_EQ(Cx(gift("i0;1", kToday)), "i0;1");
    EXPECT_EQ(Cx(gift("*0;3", kToday)), "*0;10");
    EXPECT_EQ(gift("$0;100", kToday), "{}") << "a fourth gift came on one day";
    EXPECT_EQ(gift("$0;100", kToday - 1), "{}") << "an earlier day came back";
    EXPECT_EQ(gift("$0;100", kToday + 2), "{}") << "a day beyond tomorrow counted";
    EXPECT_EQ(Give("$0;100", 5), "{}") << "a gift without a day counted";
    EXPECT_EQ(gift("$0;100", kToday + 1), "{}") << "the device's tomorrow counted";
    engine::Clock::Advance(86400);
    EXPECT_EQ(Cx(Give("$0;100", 5)), "$0;500") << "the next day does not start again";
}

// A second client moves its device's day to take the day's gifts again and again: its yesterday, today and tomorrow,
// all on one day of the server's. It gets one turn, and the honest player beside it his, as before.
TEST_F(VideoRewardsTest, AMovedDeviceDayTakesNoSecondTurnOfTheDaysGifts) {
    Login cheat = SignIn("mob@mover", "secret");
    engine::Value before = RowOf("mob@mover", "secret");
    cheat = SignIn("mob@mover", "secret");
    const std::string_view gifts[] = {"$0;100", "i0;1", "*0;3"};
    int paid = 0;
    for (std::int64_t day : {kToday - 1, kToday, kToday + 1, kToday + 2}) {
        for (std::string_view give : gifts) {
            std::string answer =
                SendAs(cheat, 1002, {{"give", std::string(give)}, {"cs", "5"}, {"day", std::to_string(day)}}).body;
            if (!Cx(answer).empty()) ++paid;
        }
    }
    EXPECT_EQ(paid, 3) << "a moved day took another turn";
    engine::Value after = RowOf("mob@mover", "secret");
    EXPECT_EQ(after[5].AsInt(), before[5].AsInt() + 100);
    EXPECT_EQ(after[39].AsInt(), before[39].AsInt() + 3);

    EXPECT_EQ(Cx(Give("$0;100", 5)), "$0;400");
    EXPECT_EQ(Cx(Give("i0;1", 5)), "i0;1");
    EXPECT_EQ(Cx(Give("*0;3", 5)), "*0;10");
}

TEST_F(VideoRewardsTest, TheFreeBoxComesOnceADayAndOpensLikeAnyOwnedBox) {
    engine::Value before = RowOf("mob@viewer", "secret");
    player = SignIn("mob@viewer", "secret");
    for (std::string_view give : {"i130;1", "i129;2", "i129;1;i129;1", "*0;1"}) {
        EXPECT_EQ(Give(give, 18), "{}") << give;
    }
    EXPECT_EQ(Give("i129;1", 17), "{}") << "the box under another reason";
    EXPECT_EQ(RowOf("mob@viewer", "secret"), before) << "a refused box changed the holdings";

    player = SignIn("mob@viewer", "secret");
    EXPECT_EQ(Cx(Give("i129;1", 18)), "i129;1");
    engine::Value granted = RowOf("mob@viewer", "secret");
    player = SignIn("mob@viewer", "secret");
    EXPECT_EQ(Give("i129;1", 18), "{}") << "a second box on one day";
    engine::Clock::Advance(86400 - 1);
    EXPECT_EQ(Give("i129;1", 18), "{}") << "a box before its day was over";
    EXPECT_EQ(RowOf("mob@viewer", "secret"), granted) << "a refused second box changed the holdings";

    // The granted box opens as an owned one: it is taken and its three prizes come back.
    player = SignIn("mob@viewer", "secret");
    std::optional<engine::Value> opened = engine::ParseJson(SendAs(player, 910, {{"box_id", "129"}}).body);
    ASSERT_TRUE(opened && (*opened)["arr"].isText());
    EXPECT_EQ(engine::Split((*opened)["arr"].AsText(), ';').size(), 6u) << (*opened)["arr"].AsText();
    engine::Clock::Advance(1);
    EXPECT_EQ(Cx(Give("i129;1", 18)), "i129;1") << "the next day's box";
}

// The video box (reason 19): one "i132;1" for each video, five in a period that begins with its first box and lasts
// a day. A second client can neither claim more than its own five, nor another box, nor open a box it was not given.
TEST_F(VideoRewardsTest, TheVideoBoxComesFiveTimesInADayForEachPlayerAlone) {
    Login other = SignIn("mob@second", "secret");
    engine::Value otherBefore = RowOf("mob@second", "secret");
    other = SignIn("mob@second", "secret");
    auto claim = [&](const Login& who, std::string_view give) {
        return SendAs(who, 1002, {{"give", std::string(give)}, {"cs", "19"}}).body;
    };
    for (std::string_view give : {"i132;2", "i132;1;i132;1", "i129;1", "i132;0", "*0;1"}) {
        EXPECT_EQ(claim(other, give), "{}") << give;
    }
    std::optional<engine::Value> unowned = engine::ParseJson(SendAs(other, 910, {{"box_id", "132"}}).body);
    EXPECT_FALSE(unowned && (*unowned)["arr"].isText() && !(*unowned)["arr"].AsText().empty())
        << "a video box opened without being held";
    EXPECT_EQ(RowOf("mob@second", "secret"), otherBefore) << "refused claims changed the holdings";

    for (int box = 1; box <= 5; ++box) {
        EXPECT_EQ(Cx(claim(player, "i132;1")), fmt::format("i132;{}", box));
        engine::Clock::Advance(3600);
    }
    EXPECT_EQ(claim(player, "i132;1"), "{}") << "a sixth box in one period";
    other = SignIn("mob@second", "secret");
    EXPECT_EQ(Cx(claim(other, "i132;1")), "i132;1") << "the first player's boxes count for the second";
    // The period began with the first box, five hours ago.
    engine::Clock::Advance(86400 - 5 * 3600 - 1);
    player = SignIn("mob@viewer", "secret");
    EXPECT_EQ(claim(player, "i132;1"), "{}") << "a box before the period was over";
    engine::Clock::Advance(1);
    EXPECT_EQ(Cx(claim(player, "i132;1")), "i132;6") << "the next period's first box";

    // A box held opens for nothing, as its case type has no unpacking price.
    engine::Value before = RowOf("mob@viewer", "secret");
    player = SignIn("mob@viewer", "secret");
    std::optional<engine::Value> opened = engine::ParseJson(SendAs(player, 910, {{"box_id", "132"}}).body);
    ASSERT_TRUE(opened && (*opened)["arr"].isText());
    EXPECT_EQ(engine::Split((*opened)["arr"].AsText(), ';').size(), 6u) << (*opened)["arr"].AsText();
}

// The free case (reason 20): one "i133;1" for a video every four hours, which then opens as an owned case, for
// nothing; another case under its reason is refused.
TEST_F(VideoRewardsTest, TheFreeCaseComesEveryFourHoursAndOpensForNothing) {
    auto claim = [&](std::string_view give) { return Give(give, 20); };
    for (std::string_view give : {"i114;1", "i133;2", "i133;1;i133;1"}) EXPECT_EQ(claim(give), "{}") << give;
    EXPECT_EQ(Cx(claim("i133;1")), "i133;1");
    engine::Clock::Advance(4 * 3600 - 1);
    EXPECT_EQ(claim("i133;1"), "{}") << "a second free case before its four hours";
    engine::Value before = RowOf("mob@viewer", "secret");
    player = SignIn("mob@viewer", "secret");
    std::optional<engine::Value> opened = engine::ParseJson(SendAs(player, 910, {{"box_id", "133"}}).body);
    ASSERT_TRUE(opened && (*opened)["arr"].isText());
    EXPECT_EQ(engine::Split((*opened)["arr"].AsText(), ';').size(), 2u) << (*opened)["arr"].AsText();
    engine::Value after = RowOf("mob@viewer", "secret");
    EXPECT_EQ(after[5].AsInt(), before[5].AsInt()) << "the free case cost silver";  // the login's silver
    player = SignIn("mob@viewer", "secret");
    engine::Clock::Advance(1);
    EXPECT_EQ(Cx(claim("i133;1")), "i133;1") << "the next free case";
}

}  // namespace
}  // namespace services
