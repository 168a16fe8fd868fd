/*
 * Sends requests to a running backend and checks its answers on top lists, rating rewards and
 * news, with the pictures that go with the news. Player states are written straight into the
 * database by Edit, which restarts the backend; news and pictures are put in the options, followed
 * by a Restart. Logins taken before an Edit are used again after it, so they must outlive the
 * restart.
 */
#include <set>

#include "engine/base/json.h"
#include "services/backend/database.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

class TopsTest : public BackendTest {
protected:
    /// Changes the stored data with the backend stopped.
    void Edit(std::string_view sql) {
        // The backend goes down before its database is opened here, and this connection closes
        // before Restart, so the edit never runs beside the backend's own use of the file.
        backend.reset();
        std::unique_ptr<Database> database = Database::Open(options.dataFolder / "backend.sqlite");
        ASSERT_TRUE(database);
        database->Prepare(sql).Run();
        database.reset();
        Restart();
    }

    engine::Value Json(const HttpReply& reply) {
        // A body that does not parse fails the test and shows its text; the default value then
        // stands in, so the empty optional is not read.
        std::optional<engine::Value> value = engine::ParseJson(reply.body);
        EXPECT_TRUE(value) << reply.body;
        return value.value_or(engine::Value());
    }
};

TEST_F(TopsTest, ATopListRanksNamedPlayersByTheirPublicProfileAlone) {
    Login low = SignIn("mob@low", "x", {{"newname", "Low"}});
    Login high = SignIn("mob@high", "x", {{"newname", "High"}});
    Login mid = SignIn("mob@mid", "x", {{"newname", "Mid"}});
    SignIn("mob@nameless", "x");
    // The ids fill the placeholders in order: Low gets 10 experience, High 900 and Mid 50. The
    // nameless account falls to ELSE with 5000, so it would lead the list if it were counted.
    Edit(
        fmt::format("UPDATE profiles SET experience = CASE account_id WHEN {} THEN 10 WHEN {} THEN 900 WHEN {} "
                    "THEN 50 ELSE 5000 END, rating = CASE account_id WHEN {} THEN 70 ELSE 0 END, "
                    "avatar = 3, title = CASE account_id WHEN {} THEN 2 ELSE -1 END, level_index = 4",
                    low.id, high.id, mid.id, low.id, high.id));
    engine::Value list = Json(SendAs(mid, 201, {{"mode", "xp"}}));
    const engine::Value& data = list["data"];
    ASSERT_EQ(data.size(), 3u);  // the nameless player is no one's rival
    std::vector<std::string> names;
    for (const engine::Value& entry : data.AsArray()) names.push_back(entry["name"].AsText());
    EXPECT_EQ(names, (std::vector<std::string>{"High", "Mid", "Low"}));
    // The asking player's own place, counted from 1: Mid's 50 lies below High's 900 and above
    // Low's 10.
    EXPECT_EQ(list["p"].AsText(), "2");
    const engine::Value& first = data[0];
    EXPECT_EQ(first["id"].AsInt64(), high.id);
    EXPECT_EQ(first["exp"].AsInt64(), 900);
    // Avatar and title are joined as "3;2"; a title of -1 means none, which leaves Mid with "3"
    // alone.
    EXPECT_EQ(first["curchar"].AsText(), "3;2");
    EXPECT_EQ(data[1]["curchar"].AsText(), "3");
    EXPECT_EQ(first["level"].AsInt64(), 4);
    // The whole key set is compared, so a further profile field slipping into the public entry
    // fails here.
    std::set<std::string> keys;
    for (const auto& [key, value] : first.AsTable()) keys.insert(key.AsText());
    EXPECT_EQ(keys, (std::set<std::string>{"name", "curchar", "exp", "id", "level", "kills"}));

    engine::Value rating = Json(SendAs(mid, 201, {{"mode", "rating"}}));
    EXPECT_EQ(rating["data"][0]["name"].AsText(), "Low");
    EXPECT_EQ(rating["data"][0]["rating"].AsInt64(), 70);
    EXPECT_FALSE(rating["data"][0].Has("exp"));

    // A mode that is not a known list gives an empty one, still as valid JSON. The request after
    // the loop shows that the table and its three rows are still there.
    for (std::string mode :
         {std::string(), std::string("kills"), std::string("xp; DROP TABLE profiles"), std::string(5000, 'x')}) {
        engine::Value none = Json(SendAs(mid, 201, {{"mode", std::string(mode)}}));
        EXPECT_EQ(none["data"].size(), 0u) << mode;
    }
    EXPECT_EQ(Json(SendAs(mid, 201, {{"mode", "xp"}}))["data"].size(), 3u);
}

TEST_F(TopsTest, ATopListShowsAtMostThreeHundredRows) {
    Login player = SignIn("mob@me", "x", {{"newname", "Me"}});
    Edit(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 320) "
        "INSERT INTO accounts (uid, secret_salt, secret_hash, registered) SELECT 'filler' || k, '', '', 0 FROM n");
    // This needs the account ids made by the first Edit. Each uid doubles as the name, since a
    // nameless profile would not be listed.
    Edit(
        "INSERT INTO profiles (account_id, name, experience) SELECT id, uid, 100 FROM accounts WHERE uid LIKE "
        "'filler%'");
    engine::Value list = Json(SendAs(player, 201, {{"mode", "xp"}}));
    EXPECT_EQ(list["data"].size(), 300u);
    // All 320 fillers have more experience than the new player, so the place is 320 + 1, counted
    // past the 300 rows shown.
    EXPECT_EQ(list["p"].AsText(), "321");
}

TEST_F(TopsTest, RatingCardsPayTheirSilverOnceAndInTheirOrder) {
    // The game's cards: ranks up to 100, 200, 300, 450, 600, 750 and 900 pay 200 to 1100 silver; the last three are
    // hall-of-fame cards from 1751, 2001 and 2501 of the highest rating reached.
    Login player = SignIn("mob@me", "x", {{"newname", "Me"}});
    Edit("UPDATE profiles SET rating = 250");
    // The steps share one player and depend on their order. A rating of 250 reaches 101 and 201
    // but not 301, and 201 is refused until 101 has been paid.
    const struct {
        std::string_view threshold;
        std::string_view answer;
    } steps[] = {
        {"201", "{}"},  // card 0 comes first
        {"101", R"({"give":"$0;200"})"},
        {"101", "{}"},  // once
        {"201", R"({"give":"$0;300"})"},
        {"301", "{}"},  // not reached
        {"0", "{}"},
        {"-5", "{}"},
    };
    for (const auto& [threshold, answer] : steps) {
        EXPECT_EQ(SendAs(player, 1701, {{"rating", std::string(threshold)}}).body, answer) << threshold;
    }
    // A threshold that is no number is an error, unlike a card that cannot be paid, which answers
    // "{}".
    EXPECT_EQ(SendAs(player, 1701, {{"rating", "many"}}).body, "error");
    engine::Value row = RowOf("mob@me", "x");
    // The first part is the threshold of the last card paid; the second is the highest rating,
    // still 0 because the Edit set only the current one.
    EXPECT_EQ(row[3].AsText(), "201;0");
    // The 300 silver of a new player plus the two cards paid, 200 and 300.
    EXPECT_EQ(row[5].AsInt64(), 300 + 200 + 300);

    // A rating above 1500 counts as 1500 for the normal cards; the hall of fame counts the highest rating alone.
    Edit("UPDATE profiles SET rating = 4000, rating_max = 1800, rating_bonus = 901");
    Login again = SignIn("mob@me", "x");
    // With 901 stored as the last card paid, 1751 is next in order. The highest rating of 1800
    // reaches it but not 2001, although the current rating of 4000 would.
    EXPECT_EQ(SendAs(again, 1701, {{"rating", "1751"}}).body, R"({"give":"$0;1400"})");
    EXPECT_EQ(SendAs(again, 1701, {{"rating", "2001"}}).body, "{}");
    EXPECT_EQ(RowOf("mob@me", "x")[3].AsText(), "1751;1800");
}

TEST_F(TopsTest, TheRatingConfigurationIsTheLoginsRankTable) {
    Login player = SignIn("mob@me", "x", {{"newname", "Me"}});
    engine::Value config = Json(SendAs(player, 202));
    EXPECT_EQ(config["ratingConfig"].AsText(), player.reply["price"]["ratingConfig"].AsText());
    // The literal pins the table itself, as the comparison above would also hold for two equally
    // wrong texts.
    EXPECT_EQ(config["ratingConfig"].AsText(), "100;200;300;450;600;750;900;1100;1300;1500");
}

TEST_F(TopsTest, NewsCameForTheLanguageAndOnlyWhenNewer) {
    // An item without locales goes to every language, the others only to those they list.
    options.settings.news = {
        {.dt = "2026-12-20 12:00:00", .title = "Both", .url = "https://a.example/1", .type = 1},
        {.dt = "2026-12-10 12:00:00", .title = "Russian", .url = "https://a.example/2", .locales = {1}},
        {.dt = "2026-12-01 12:00:00", .title = "English", .url = "https://a.example/3", .locales = {0}},
    };
    Restart();
    Login player = SignIn("mob@me", "x", {{"newname", "Me"}});
    engine::Value english = Json(SendAs(player, 1501, {{"locale", "0"}}));
    ASSERT_EQ(english.size(), 2u);
    EXPECT_EQ(english[0]["title"].AsText(), "Both");
    EXPECT_EQ(english[0]["type"].AsText(), "1");
    EXPECT_EQ(english[0]["dt"].AsText(), "2026-12-20 12:00:00");
    EXPECT_EQ(english[1]["title"].AsText(), "English");
    EXPECT_EQ(english[1]["url"].AsText(), "https://a.example/3");
    EXPECT_EQ(Json(SendAs(player, 1501, {{"locale", "1"}}))[1]["title"].AsText(), "Russian");
    // A locale that is no number matches no list, so only the item for every language is left.
    EXPECT_EQ(Json(SendAs(player, 1501, {{"locale", "x"}})).size(), 1u);
    // The newest item's own date brings nothing, so news must be strictly later than ldt.
    EXPECT_EQ(Json(SendAs(player, 1501, {{"locale", "0"}, {"ldt", "2026-12-20 12:00:00"}})).size(), 0u);
    // Only "Both" is later than this date, yet the older "English" comes too: ldt decides whether
    // the list is sent, not which items are in it.
    EXPECT_EQ(Json(SendAs(player, 1501, {{"locale", "0"}, {"ldt", "2026-12-19 12:00:00"}})).size(), 2u);
}

TEST_F(TopsTest, ANewsPictureIsServedBesideTheNewsAtTheAddressTheClientCameBy) {
    options.settings.news = {
        {.dt = "2026-12-20 12:00:00", .title = "Shown", .url = "https://a.example/1", .img = "maps/a.png"},
        {.dt = "2026-12-10 12:00:00", .title = "Lost", .url = "https://a.example/2", .img = "maps/lost.png"},
        {.dt = "2026-12-01 12:00:00", .title = "Plain", .url = "https://a.example/3"},
    };
    // Bytes are given for the first picture only, so the second item names one that cannot be
    // served.
    options.pictures = {{"maps/a.png", "picture bytes"}};
    Restart();
    Login player = SignIn("mob@me", "x", {{"newname", "Me"}});
    engine::Value news = Json(SendAs(player, 1501, {{"locale", "0"}}));
    ASSERT_EQ(news.size(), 3u);
    std::string address = news[0]["img"].AsText();
    EXPECT_EQ(address, fmt::format("http://127.0.0.1:{}/pictures/maps/a.png", backend->port()));
    EXPECT_FALSE(news[1].Has("img"));  // its picture was not found when the services started
    EXPECT_FALSE(news[2].Has("img"));
    HttpReply picture = Get("pictures/maps/a.png", {});
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body, "picture bytes");
    // An unknown picture, a path that climbs out of the folder and an empty name all end in the
    // same 404.
    for (std::string_view path : {"pictures/maps/lost.png", "pictures/../config/backend.yaml", "pictures/"}) {
        EXPECT_EQ(Get(path, {}).status, 404) << path;
    }
}

}  // namespace
}  // namespace services
