/*
 * Checks the way a call goes out to the publisher SDK and its answer comes back to the right
 * callback. Most tests give an invoker a recording transport, read the call id from the parameters
 * that were sent, and feed an answer with that id into onCallbackDefault. One test uses the
 * simulated SDK instead, where the answer needs a scene object and a frame to arrive. The last
 * tests cover the URL encoding and the HTTP request that runs as a routine.
 */
#include "game/platform/pub_sdk.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A transport that keeps what it was sent.
struct RecordingClient : PubClient {
    struct Sent {
        std::string api;
        engine::Value parameters;
    };

    std::optional<std::string> invoke(std::string_view apiName, std::string_view jsonStr) override {
        // Parsed at once so that tests can look up single fields; text that does not parse is
        // recorded as a null value.
        sent->push_back({std::string(apiName), engine::ParseJson(jsonStr).value_or(nullptr)});
        // The invoker hands this direct result back to the caller, apart from what the callback
        // hears later.
        return "immediate";
    }
    bool isSupport(std::string_view apiName) override { return apiName == "pay"; }
    bool setCallbackDefault(std::string_view, std::string_view) override { return true; }

    // Shared because the invoker owns the client: the fixture takes a copy of the pointer and
    // reads the list through it.
    std::shared_ptr<std::vector<Sent>> sent = std::make_shared<std::vector<Sent>>();
};

struct Heard {
    int code;
    std::string msg;
    std::optional<std::string> data;
};

class PubSdkTest : public SceneTest {
protected:
    PubSdkTest() : invoker(std::make_unique<RecordingClient>()) {
        // The cast holds because the constructor above has just given the invoker this very type.
        sent = static_cast<RecordingClient*>(invoker.client())->sent;
    }

    // The returned callback refers to the given vector, so the vector must outlive each answer
    // that can still reach it.
    PubBack Listener(std::vector<Heard>& heard) {
        return [&heard](int code, const std::string& msg, const std::optional<std::string>& data) {
            heard.push_back({code, msg, data});
        };
    }
    std::string IdOf(std::size_t call) { return (*sent)[call].parameters["_id_"].AsText(); }
    // The second argument is the inside of a JSON object without its braces, and the id is
    // appended last: id "5_1000001" with the default gives
    // {"code":1,"msg":"ok","_id_":"5_1000001"}.
    void Answer(std::string_view id, std::string_view rest = R"("code":1,"msg":"ok")") {
        invoker.onCallbackDefault("{" + std::string(rest) + R"(,"_id_":")" + std::string(id) + "\"}");
    }

    PubInvoker invoker;
    std::shared_ptr<std::vector<RecordingClient::Sent>> sent;
};

TEST_F(PubSdkTest, EachAnswerFindsItsOwnCallbackByTheCallId) {
    std::vector<Heard> first, second;
    EXPECT_EQ(invoker.invoke("pay", nullptr, Listener(first)), "immediate");
    invoker.invoke("pay", nullptr, Listener(second));
    ASSERT_EQ(sent->size(), 2u);
    // Ordinary calls to the same API are kept side by side, unlike the state callbacks in the next
    // test.
    EXPECT_EQ(invoker.backs().size(), 2u);
    EXPECT_NE(IdOf(0), IdOf(1));
    EXPECT_THAT(IdOf(0), testing::MatchesRegex("[0-9]+_[0-9]{7}"));

    // The second call is answered first, so a match by order instead of by id would show.
    Answer(IdOf(1), R"("code":-1,"msg":"declined","data":{"reason":"card"})");
    Answer(IdOf(0));
    Answer(IdOf(0));  // no longer kept
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].code, 1);
    EXPECT_EQ(first[0].data, std::nullopt);
    EXPECT_EQ(second[0].code, -1);
    EXPECT_EQ(second[0].msg, "declined");
    // The data reaches the callback as JSON text, or as none when the answer has no data.
    EXPECT_EQ(second[0].data, R"({"reason":"card"})");
    EXPECT_TRUE(invoker.backs().empty());
}

TEST_F(PubSdkTest, AStateCallbackKeepsOnlyItsNewestRegistrationAndKeptAnswersComeAgain) {
    std::vector<Heard> older, newer;
    invoker.invoke("setCallbackLoginState", nullptr, Listener(older));
    invoker.invoke("SETCALLBACKLOGINSTATE", nullptr, Listener(newer));
    // The API name is compared without regard to letter case, so the second registration pushed
    // out the first, and the answer to the first id below is heard by nobody.
    ASSERT_EQ(invoker.backs().size(), 1u);
    Answer(IdOf(0), R"("code":1,"_keep_":"true")");
    Answer(IdOf(1), R"("code":1,"_keep_":"TRUE")");
    Answer(IdOf(1), R"("code":5,"_keep_":true)");
    // Without "_keep_" this answer is still delivered but is the last one: the listener hears 1, 5
    // and 6, and the following answer finds no callback.
    Answer(IdOf(1), R"("code":6)");
    Answer(IdOf(1), R"("code":1)");
    EXPECT_TRUE(older.empty());
    ASSERT_EQ(newer.size(), 3u);
    EXPECT_EQ(newer[2].code, 6);

    // A call that asks to be kept replaces the earlier ones of its API too.
    std::vector<Heard> video;
    auto keep = std::make_shared<PubParam>();
    keep->put("_keep_", "1");
    invoker.invoke("pay", nullptr, Listener(video));
    invoker.invoke("pay", keep, Listener(video));
    // The state callback went with its last answer, and the first pay call was replaced by the
    // second, which leaves one.
    EXPECT_EQ(invoker.backs().size(), 1u);
}

TEST_F(PubSdkTest, CallsWithoutANameOrAnswersWithoutAKnownIdDoNothing) {
    std::vector<Heard> heard;
    // An empty name is stopped before the client is reached, so nothing is sent and no callback is
    // kept.
    EXPECT_EQ(invoker.invoke("", nullptr, Listener(heard)), std::nullopt);
    EXPECT_TRUE(sent->empty());
    EXPECT_TRUE(invoker.backs().empty());
    EXPECT_FALSE(invoker.isSupport(""));
    EXPECT_TRUE(invoker.isSupport("pay"));
    EXPECT_FALSE(invoker.setCallbackDefault("", "object"));

    invoker.invoke("pay", nullptr, Listener(heard));
    // None of these answers names a kept call, so the waiting callback must neither run nor be
    // removed.
    for (std::string_view answer : {"", "not json", "[1]", R"({"code":1})", R"({"code":1,"_id_":"unknown"})"}) {
        invoker.onCallbackDefault(answer);
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(invoker.backs().size(), 1u);

    // Without a callback no id is sent, and the parameters go as they are.
    auto param = std::make_shared<PubParam>();
    param->put("uid", "u1");
    invoker.invoke("logLoginFinish", param, {});
    EXPECT_EQ(engine::WriteJson(sent->back().parameters), R"({"uid":"u1"})");
}

TEST_F(PubSdkTest, TheSimulatedSdkAnswersAsAMessageToTheCallbackObjectInTheNextFrame) {
    DataFolderScope device;
    PubSDKApi::Restart();
    std::vector<Heard> heard;
    PubSDK::invoke("setCallbackInitState", nullptr, Listener(heard));
    // No holder was made by the test: the first call through the static interface creates the
    // object that takes the answers.
    ASSERT_TRUE(PubCallbackHolder::Instance);
    EXPECT_EQ(PubCallbackHolder::Instance->object()->name(), "PubBackObj:velk.PubSDKClient");
    // The answer must not arrive inside the call itself, so callers can finish their own set-up
    // before it comes.
    EXPECT_TRUE(heard.empty());
    RunFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, 1);
    EXPECT_FALSE(PubSDKApi::isSupport("switchUser"));

    // A world that was torn down takes the holder with it; the next call makes another.
    engine::ResetWorld();
    PubSDK::invoke("checkUpdate", nullptr, Listener(heard));
    RunFrames(1);
    EXPECT_EQ(heard.size(), 2u);
    // The SDK state is static and outlives the test, so it is started afresh for whatever runs
    // next.
    PubSDKApi::Restart();
}

TEST(DemoUtilTest, UrlEncodeWritesEveryByte) {
    EXPECT_EQ(DemoUtil::UrlEncode(""), "");
    // Letters and digits are escaped as well: the bytes 61, 20 and 31 each become a percent sign
    // and two hex digits.
    EXPECT_EQ(DemoUtil::UrlEncode("a 1"), "%61%20%31");
    // A byte below 16 keeps its leading zero, since each escape must have two digits.
    EXPECT_EQ(DemoUtil::UrlEncode("\t"), "%09");
    EXPECT_EQ(DemoUtil::UrlEncode("\xc3\xa9"), "%c3%a9");
    EXPECT_EQ(DemoUtil::UrlEncode("&="), "%26%3d");
}

class HttpGetTest : public SceneTest {};

TEST_F(HttpGetTest, AnUnreachableAddressGivesNoneOnceAndTheQueryIsNotLogged) {
    std::vector<std::string> lines;
    engine::Subscription listening =
        engine::ListenToLog([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The request is a routine and needs a component to run on; any component in the scene would
    // do.
    engine::Ref<engine::Object> host = engine::Object::Create("host");
    engine::Ref<PubCallbackHolder> component = host->Add<PubCallbackHolder>();
    int calls = 0;
    // Starts with a text so that an empty value at the end proves the callback set it.
    std::optional<std::string> answer = "unset";
    // Port 1 on loopback refuses at once.
    component->StartRoutine(DemoUtil::HttpGet("http://127.0.0.1:1/pubapi.php?ext=%73%65%63%72%65%74",
                                              [&](const std::optional<std::string>& text) {
                                                  ++calls;
                                                  answer = text;
                                              }));
    // The request ends in its own time, so frames run until the callback comes, with 600 as the
    // limit.
    for (int frame = 0; frame < 600 && calls == 0; ++frame) RunFrames(1);
    // Extra frames give a wrongly repeated callback the chance to show.
    RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, std::nullopt);
    // The logged address ends before the question mark, because the query can carry credentials.
    EXPECT_THAT(lines, testing::Contains("pubsdk: get http://127.0.0.1:1/pubapi.php"));
    for (const std::string& line : lines) EXPECT_THAT(line, testing::Not(HasSubstr("ext=")));
}

}  // namespace
}  // namespace velk
