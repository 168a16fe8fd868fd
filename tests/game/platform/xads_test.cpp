/*
 * Checks the steps an ad goes through, seen as analytics events in the log. The events are the
 * placement's name with a step number, such as "gold_Ad_1". A client made by the test takes the
 * SDK's place, records the id of each call and lets Answer reply with a chosen code. The fixture
 * gathers the event names and the test's own "ready:" lines in one list, so their order can be
 * compared.
 */
#include "game/platform/xads.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "game/platform/pub_sdk.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An SDK whose ad answers the test gives; it keeps the id of each call.
struct AdClient : PubClient {
    std::optional<std::string> invoke(std::string_view apiName, std::string_view jsonStr) override {
        calls->push_back({std::string(apiName), engine::ParseJson(jsonStr).value_or(nullptr)["_id_"].ToString()});
        return std::nullopt;
    }
    // The switch turns off only the calls whose names begin with "pubadv_"; the others stay
    // supported.
    bool isSupport(std::string_view apiName) override { return supportsAds || !apiName.starts_with("pubadv_"); }
    bool setCallbackDefault(std::string_view, std::string_view) override { return true; }

    bool supportsAds = true;
    std::shared_ptr<std::vector<std::pair<std::string, std::string>>> calls =
        std::make_shared<std::vector<std::pair<std::string, std::string>>>();
};

class XadsTest : public SceneTest {
protected:
    XadsTest() {
        auto made = std::make_unique<AdClient>();
        // Both pointers are taken before the client is moved into the SDK. This raw one is valid
        // until the next restart destroys the client.
        client = made.get();
        calls = made->calls;
        PubSDKApi::Restart(std::move(made));
        listening = engine::ListenToLog([this](engine::LogLevel, std::string_view line) {
            constexpr std::string_view kEvent = "analytics (mobile): ";
            // Keeps only the event name: "gold_Ad_1" from a line that goes on with a space and
            // data. With no space, find gives npos, the count stays far too large and substr stops
            // at the end of the line.
            if (line.starts_with(kEvent))
                heard.emplace_back(line.substr(kEvent.size(), line.find(' ', kEvent.size()) - kEvent.size()));
            if (line.starts_with("ready:")) heard.emplace_back(line);
        });
    }
    ~XadsTest() override { PubSDKApi::Restart(); }

    void Answer(int code, std::string_view data = "{}") {
        ASSERT_FALSE(calls->empty());
        // Answers the most recent call, and does so at once, so no frames are needed before
        // looking at the events.
        PubSDKApi::onCallbackDefault(
            fmt::format(R"({{"code":{},"msg":"m","data":{},"_id_":"{}"}})", code, data, calls->back().second));
    }

    AdClient* client = nullptr;
    std::shared_ptr<std::vector<std::pair<std::string, std::string>>> calls;
    std::vector<std::string> heard;
    engine::Subscription listening;
};

TEST_F(XadsTest, AReadinessCheckSendsItsStepsAndAnswersBeforeTheSecond) {
    client->supportsAds = false;
    std::vector<bool> answers;
    // An SDK without ads answers "not ready" straight away, without a call that would need an
    // answer.
    XADS::CheckReadyAD([&](bool ready) { answers.push_back(ready); }, "");
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_THAT(heard, IsEmpty()) << "an empty placement sent an event";
    EXPECT_THAT(*calls, IsEmpty());

    client->supportsAds = true;
    // The callback writes to the log instead of a list of its own, which places it among the
    // events and shows that it runs between steps 1 and 2.
    XADS::CheckReadyAD([&](bool ready) { engine::Log("ready: {}", ready); }, "gold_Ad");
    Answer(1);
    EXPECT_THAT(heard, ElementsAre("gold_Ad_1", "ready: true", "gold_Ad_2"));
    heard.clear();
    XADS::CheckReadyAD([&](bool ready) { engine::Log("ready: {}", ready); }, "gold_Ad");
    Answer(-1);
    // When the ad is not ready there is no second step.
    EXPECT_THAT(heard, ElementsAre("gold_Ad_1", "ready: false"));
}

TEST_F(XadsTest, OnlyAFinishedVideoIsReportedToItsScreen) {
    // Step 3 comes in each case, step 5 only with code 1, and step 4 whenever the answer says the
    // ad was clicked, even if the video was not finished.
    const struct {
        int code;
        std::string_view data;
        std::vector<std::string> events;
    } cases[] = {
        {1, R"({"isAdClicked":"true"})", {"settlement_Ad_3", "settlement_Ad_5", "settlement_Ad_4"}},
        {1, "{}", {"settlement_Ad_3", "settlement_Ad_5"}},
        {-1, R"({"isAdClicked":"true"})", {"settlement_Ad_3", "settlement_Ad_4"}},
        {-2, "{}", {"settlement_Ad_3"}},
    };
    for (const auto& [code, data, events] : cases) {
        SCOPED_TRACE(code);
        heard.clear();
        // Set again in each round, because a finished video changes the map name to "menu".
        XADS::SetUpGameInfo("dockyard", "teams");
        std::vector<bool> results;
        XADS::ShowWithCb("rewardedVideo", 0, [&](bool finished) { results.push_back(finished); }, "settlement_Ad");
        Answer(code, data);
        EXPECT_EQ(heard, events);
        // For an unfinished video the callback is not called at all, so a screen must not wait for
        // a false.
        EXPECT_EQ(results, code == 1 ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(XADS::mapName(), code == 1 ? "menu" : "dockyard") << "the battle's context after the video";
    }
    client->supportsAds = false;
    heard.clear();
    XADS::ShowWithCb("rewardedVideo", 0, [](bool) { ADD_FAILURE() << "an SDK without videos finished one"; }, "x");
    // The first step is still counted when the SDK has no videos, but nothing follows it and the
    // callback stays silent.
    EXPECT_THAT(heard, ElementsAre("x_3"));
}

}  // namespace
}  // namespace velk
