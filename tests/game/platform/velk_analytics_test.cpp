/*
 * Checks that each analytics call ends up as exactly one log line at Info level, holding the event
 * name and, if there is any, its data as JSON. Each case sends one event while a listener collects
 * the log.
 */
#include "game/platform/velk_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/log.h"

namespace velk {
namespace {

TEST(VelkAnalyticsTest, EachEventIsOneInfoLineWithItsNameAndData) {
    struct Case {
        std::function<void()> send;
        std::string_view line;
    };
    // A bare number is written under the key "t", and a table keeps its keys in the order given.
    // An empty optional leaves only the name. A revenue line shows the product but neither price
    // nor currency.
    const Case cases[] = {
        {[] { VelkAnalytics::SendStat("matchMake"); }, "analytics: matchMake"},
        {[] { VelkAnalytics::SendStat("surv/wave", 3); }, R"(analytics: surv/wave {"t":3})"},
        {[] { VelkAnalytics::SendStat("tutorial", -1); }, R"(analytics: tutorial {"t":-1})"},
        {[] { VelkAnalytics::SendStat("loadGameLevel", std::nullopt); }, "analytics: loadGameLevel"},
        {[] { VelkAnalytics::SendStat("endgame", engine::Table{{"l", 4}, {"w", 1}, {"gt", 2}}); },
         R"(analytics: endgame {"l":4,"w":1,"gt":2})"},
        {[] { VelkAnalytics::SendStat("inapp", engine::Table{{"t", "pack"}, {"i", 7}}); },
         R"(analytics: inapp {"t":"pack","i":7})"},
        {[] { VelkAnalytics::SendStat("packoffer" + std::to_string(12) + " _" + std::to_string(7)); },
         "analytics: packoffer12 _7"},
        {[] { VelkAnalytics::RevenueEvent("5.pack", 4.99, "USD"); }, "analytics: buy_5.pack"},
        {[] { VelkAnalytics::Event("k3x9q1"); }, "analytics: adj_k3x9q1"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<engine::LogLevel, std::string>> lines;
        // Listens for one round only, so each case sees just its own lines.
        engine::Subscription listening = engine::ListenToLog(
            [&lines](engine::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
        c.send();
        EXPECT_THAT(lines, testing::ElementsAre(testing::Pair(engine::LogLevel::Info, std::string(c.line))));
    }
}

}  // namespace
}  // namespace velk
