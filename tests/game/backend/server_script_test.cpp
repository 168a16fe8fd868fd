/*
 * Runs the backend client frame by frame and checks both ends of an exchange: what the peer
 * received, and what the callbacks, the error log and the error screens showed. The peer is a real
 * backend started in the test, a scripted one that records its requests, or a port that drops
 * connections. The fixture's client, player profile and holder keep their state from one exchange
 * to the next, which is why isError is set back and TakeErrors is called between steps. Requests
 * only start an exchange; its outcome is read after RunSeconds or RunFrames has given it time. A
 * small component, Waiter, checks the same outcomes from inside a coroutine.
 */
#include "game/backend/server_script.h"

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/host/window.h"
#include "engine/scene/time.h"
#include "game/core/velk.h"
#include "services/backend/backend.h"
#include "services/wire/reply_container.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

namespace wire = services::wire;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// httplib::Params is a multimap, so a key that was sent twice ends up here once, with the value
// iterated last. Counting the result therefore counts distinct names.
wire::RequestFields FieldsOf(const httplib::Params& params) {
    wire::RequestFields fields;
    for (const auto& [key, value] : params) fields[key] = value;
    return fields;
}

// "(none)" stands for a field that was not sent, so that it cannot be mistaken for one sent with
// an empty value.
std::string Field(const httplib::Params& params, const std::string& key) {
    auto found = params.find(key);
    return found == params.end() ? "(none)" : found->second;
}

// Matches the start of a line only, and returns a signed int so that it compares with plain
// literals without a sign warning.
int Count(const std::vector<std::string>& errors, std::string_view start) {
    return static_cast<int>(
        std::count_if(errors.begin(), errors.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

// The callback holds a reference to the vector, so the vector must outlive the exchange. Several
// requests may share one, and its order is then the order of delivery.
ServerCallback Into(std::vector<std::string>& heard) {
    return ServerCallback([&heard](const std::string& text) { heard.push_back(text); });
}

// Follows one player through a login, a signed request, a forged one and a broken link, and then
// searches the log for the secrets used on the way.
TEST_F(BackendClientTest, TheRealBackendAcceptsWhatTheClientSignsAndNoLineHoldsASecret) {
    engine::TemporaryFolder folder;
    // The backend gets the same key that the client signs with. The starting purse of 300 silver
    // and 7 gold comes back below in the answer to request 8.
    std::unique_ptr<services::Backend> backend = services::Backend::Start({
        .dataFolder = folder.path(),
        .signingKey = std::string(kClientKey),
        .settings = {.newPlayer = {.silver = 300, .gold = 7},
                     .losePoints = {.endGameAccrue = 1, .kdAccrue = 0.5f, .botMatchThreshold = 3, .maximum = 6}},
    });
    ASSERT_TRUE(backend);
    PointAt(backend->address());
    const std::string secret = "the-login-secret";

    // Stays empty until the callback has run and the reply could be read with the key, so one
    // check covers both a missing and an unreadable answer.
    std::optional<engine::Value> login;
    server->RequestAuto(
        1, {{"uid", "mob@ada"}, {"secret", secret}, {"v", "1.01"}},
        ServerCallbackBytes([&](engine::ByteView bytes) { login = wire::ReadLoginReply(bytes, kClientKey); }), true,
        ServerCallback([](const std::string& error) { ADD_FAILURE() << error; }));
    RunFrames(3);
    ASSERT_TRUE(login);
    // The callback above only stores the reply. The id and the token are handed to the profile and
    // the client here, and the next request, sent with no fields of its own, depends on them.
    profile->playerId = static_cast<int>((*login)["id"].AsInt64());
    server->secret_token = (*login)["token"].AsText();
    ASSERT_GT(profile->playerId, 0);
    ASSERT_FALSE(server->secret_token.empty());

    // The protocol adds the id and the token of the login.
    std::vector<std::string> money;
    server->Request(8, {}, Into(money), false);
    RunSeconds(0.3);
    ASSERT_EQ(money.size(), 1u);
    // The answer is a list divided by '^'. The size is asserted first because indexes 2 and 3, the
    // silver and the gold, are read directly.
    std::vector<std::string> parts = engine::Split(money[0], '^');
    ASSERT_EQ(parts.size(), 6u) << money[0];
    EXPECT_EQ(parts[2], "300");
    EXPECT_EQ(parts[3], "7");
    // The answer's signature is checked with the player's id as well as the key, so the id taken
    // from the login has to be the right one.
    EXPECT_TRUE(wire::HasValidAnswerSignature(money[0], profile->playerId, kClientKey));

    // Signed with another key the same request is forged: the backend answers "error", which the callback never
    // sees, and the server-error screen opens.
    ASSERT_TRUE(server->SetSigningKey("ffeeddccbbaa99887766554433221100"));
    server->Request(8, {}, Into(money), false);
    RunSeconds(0.3);
    // Still the one answer from before: the refused request added nothing to the vector.
    EXPECT_EQ(money.size(), 1u);
    EXPECT_TRUE(holder->isError);
    std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, Contains(AllOf(StartsWith("Server Error: "), HasSubstr("mainScript.php:error"))));

    // Failures too: a link error after the token is known.
    holder->isError = false;
    DroppingPort down;
    PointAt(down.address());
    server->Request(8, {}, Into(money), true);
    RunSeconds(0.3);
    EXPECT_EQ(Count(TakeErrors(), "Link Error: "), 1);

    // The last text is only the first half of the second key, so a line that holds that key cut
    // short would be found too.
    EXPECT_THAT(LinesHolding({secret, server->secret_token, std::string(kClientKey), "ffeeddccbbaa9988"}), IsEmpty());
}

TEST_F(BackendClientTest, TheQueueSendsOneRequestAtATimeWithFieldsAddedWhenItStarts) {
    ScriptedBackend backend;
    // Three answers serve the first batch; the fourth is for the request sent later without a
    // token.
    backend.Script({{200, "a"}, {200, "b"}, {200, "c"}, {200, "d"}});
    PointAt(backend.address());
    std::vector<std::string> heard;
    server->Request(14, {{"n", "1"}}, Into(heard), false);
    server->Request(14, {{"n", "2"}}, Into(heard), false);
    server->Request(14, {{"n", "3"}, {"id", "7"}}, Into(heard), false);
    // With false as the last argument a request goes into the queue. No frame has run yet, so all
    // three still wait there.
    EXPECT_EQ(server->queuedRequests(), 3u);
    // The id and the token are set only after the requests were queued. Finding them in the posts
    // shows that the fields are filled in when a request starts, not when it is asked for.
    profile->playerId = 42;
    server->secret_token = "tok";
    RunSeconds(1);
    EXPECT_THAT(heard, ElementsAre("a", "b", "c"));
    EXPECT_EQ(backend.mostAtOnce(), 1);
    EXPECT_FALSE(server->waitingForAnswer());

    std::vector<httplib::Params> posts = backend.posts();
    ASSERT_EQ(posts.size(), 3u);
    for (std::size_t i = 0; i < posts.size(); ++i) {
        // The values of n arrive as 1, 2, 3, so the queue keeps the order of the calls.
        EXPECT_EQ(Field(posts[i], "n"), std::to_string(i + 1));
        EXPECT_EQ(Field(posts[i], "requestCode"), "14");
        EXPECT_EQ(Field(posts[i], "token"), "tok");
        EXPECT_EQ(Field(posts[i], "seq"), std::to_string(i + 1));  // numbered as they go out
        // The check is given the fields as they arrived, so the signature has to fit the added id,
        // token and number as well as the caller's own n.
        EXPECT_TRUE(wire::HasValidSignature(FieldsOf(posts[i]), kClientKey));
    }
    EXPECT_EQ(Field(posts[0], "id"), "42");
    EXPECT_EQ(Field(posts[2], "id"), "7");  // the caller's id stays

    // An empty token is no field; an idle queue takes a new request within 0.1 s.
    server->secret_token.clear();
    server->Request(14, {}, Into(heard), false);
    RunFrames(7);
    // Waits for the exchange under way before the posts are read. The callback's side is looked at
    // only after three more frames.
    engine::Clock::WaitUntilIdle();
    posts = backend.posts();
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(Field(posts[3], "token"), "(none)");
    // The number counts requests within a token's session, so a request without a token carries
    // none.
    EXPECT_EQ(Field(posts[3], "seq"), "(none)");
    RunFrames(3);
    EXPECT_THAT(heard, ElementsAre("a", "b", "c", "d"));

    // A new login's session numbers from 1 again.
    server->secret_token = "tok2";
    server->Request(14, {}, Into(heard), false);
    RunSeconds(0.3);
    posts = backend.posts();
    ASSERT_EQ(posts.size(), 5u);
    // Three numbered requests went out under the first token; with a fresh token the count is back
    // at 1 instead of going on at 4.
    EXPECT_EQ(Field(posts[4], "seq"), "1");
}

// A login that is on its way ends the token that the queue's forms would carry: the queue waits for its answer and
// sends them with the token that it brings. Here the login goes out from the answer to a queued request, when the
// queue looks at once for its next form.
TEST_F(BackendClientTest, TheQueueHoldsWhileALoginIsOnItsWay) {
    ScriptedBackend backend;
    backend.Script({{200, "menu"}, {200, "login"}, {200, "news"}});
    PointAt(backend.address());
    profile->playerId = 42;
    server->secret_token = "old";
    std::vector<std::string> heard;
    auto login = [&](const std::string& answer) {
        heard.push_back(answer);
        server->secret_token = "new";
    };
    // Both new requests are made inside the callback of the queued one. The login passes true and
    // is sent at once, past the queue; the other passes false and has to wait its turn.
    server->Request(14, {}, ServerCallback([&](const std::string& answer) {
                        heard.push_back(answer);
                        server->Request(1, {}, ServerCallback(login), true);
                        server->Request(1501, {}, Into(heard), false);
                    }),
                    false);
    RunSeconds(1);
    EXPECT_THAT(heard, ElementsAre("menu", "login", "news"));
    std::vector<httplib::Params> posts = backend.posts();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(Field(posts[2], "requestCode"), "1501");
    // The token changes only in the login's callback. Had the queue gone on without waiting, this
    // form would have carried "old".
    EXPECT_EQ(Field(posts[2], "token"), "new");
}

TEST_F(BackendClientTest, ANetworkFailureIsRetransmittedThreeTimesThenTheFailureCallbackRuns) {
    DroppingPort down;
    PointAt(down.address());
    std::vector<std::string> answers;
    std::vector<std::string> failures;
    // Both kinds of outcome are collected apart, so the test can show that the failure callback
    // runs once and the answer callback not at all.
    server->RequestAuto(8, {}, Into(answers), false, Into(failures));
    RunSeconds(1);
    // One first send and three retransmits make four connections, which fits the three
    // "Retransmit" lines below.
    EXPECT_EQ(down.connections(), 4);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures, Contains(testing::Not(IsEmpty())));
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_EQ(LinesStartingWith("Retransmit - isNetworkError"), 3);
    // A caller that takes the failure itself gets no error screen on top.
    EXPECT_FALSE(holder->isError);

    // A status error is an answer: no retransmit.
    ScriptedBackend backend;
    backend.Script({{404, "gone"}});
    PointAt(backend.address());
    server->RequestAuto(8, {}, Into(answers), true, Into(failures));
    RunSeconds(0.5);
    EXPECT_EQ(backend.posts().size(), 1u);
    // The vector still holds the earlier network failure, so two entries mean that the 404 added
    // one.
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_THAT(answers, IsEmpty());
}

TEST_F(BackendClientTest, WithoutAFailureCallbackOnlyTheFirstLinkErrorOfARunShowsItsScreen) {
    DroppingPort down;
    PointAt(down.address());
    std::vector<std::string> answers;
    server->Request(8, {}, Into(answers), false);
    server->Request(8, {}, Into(answers), true);
    RunSeconds(1);
    // Two requests, one queued and one sent at once, with four connections each. The way a request
    // is sent does not change its number of tries.
    EXPECT_EQ(down.connections(), 8);
    EXPECT_TRUE(holder->isError);
    EXPECT_EQ(Count(TakeErrors(), "Link Error: "), 2);
    // Both failures are logged, but the screen opens once, since the error flag is still up from
    // the first when the second arrives.
    EXPECT_EQ(LinesStartingWith("Error screen (server)"), 1);
    EXPECT_THAT(answers, IsEmpty());
}

TEST_F(BackendClientTest, BanAndErrorAnswersEndTheExchangeAsTheirKindSays) {
    // 5 + 195 gives 200 characters. An answer of this length is delivered as data although it
    // starts with "error".
    const std::string longError = "error" + std::string(195, 'x');
    // Only the whole word "ban" ends the exchange silently, while "banned" is an ordinary answer.
    // "error:v", with or without more behind it, opens the update screen; the other short errors
    // are server errors.
    const struct {
        std::string answer;
        bool delivered;
        bool serverError;
        bool updateScreen;
    } cases[] = {
        {"ban", false, false, false},    {"error:v", false, false, true}, {"error:v:7", false, false, true},
        {"error", false, true, false},   {"error:x", false, true, false}, {"error:", false, true, false},
        {longError, true, false, false}, {"banned", true, false, false},
    };
    ScriptedBackend backend;
    PointAt(backend.address());
    for (const auto& [answer, delivered, serverError, updateScreen] : cases) {
        // Cleared for each case, or the flag of an earlier server error would be taken for this
        // one's.
        holder->isError = false;
        // The count of log lines keeps growing over the cases, so the test compares it with its
        // value before the request. The errors need no such difference because TakeErrors empties
        // their list.
        int updates = LinesStartingWith("Error screen (update)");
        backend.Script({{200, answer}});
        std::vector<std::string> heard;
        server->Request(14, {}, Into(heard), false);
        RunSeconds(0.3);
        // Keeps the failure message short for the answer of 200 characters.
        const std::string what = answer.substr(0, 12);
        EXPECT_EQ(heard.size(), delivered ? 1u : 0u) << what;
        // EXPECT_EQ does not stop the test, so the vector is checked again before its first entry
        // is read.
        if (delivered && !heard.empty()) EXPECT_EQ(heard[0], answer) << what;
        EXPECT_EQ(holder->isError, serverError) << what;
        std::vector<std::string> errors = TakeErrors();
        EXPECT_EQ(Count(errors, "Server Error: server_error " + backend.address() + "mainScript.php:" + answer),
                  serverError ? 1 : 0)
            << what;
        EXPECT_EQ(LinesStartingWith("Error screen (update)") - updates, updateScreen ? 1 : 0) << what;
    }
}

TEST_F(BackendClientTest, AnswersReachTheirCallbackAsJsonOrBytesAndAFailingCallbackStopsNothingElse) {
    ScriptedBackend backend;
    backend.Script({{200, R"({"a": 1})"}, {200, "not json"}, {200, "boom"}, {200, "after"}});
    PointAt(backend.address());
    engine::Value json;
    std::vector<std::string> heard;
    // The answers are scripted in the order of these calls, so the first JSON callback gets the
    // valid object and the second the text that does not parse.
    server->Request(14, {}, JSONServerCallback([&](const engine::Value& value) { json = value; }));
    server->Request(14, {}, JSONServerCallback([&](const engine::Value&) { heard.push_back("unparsable"); }));
    // Throws the answer's own text, which lets the test recognise the exception in the error log
    // by "boom".
    server->Request(14, {}, ServerCallback([](const std::string& text) { throw std::runtime_error(text); }), false);
    server->RequestAuto(
        14, {}, ServerCallbackBytes([&](engine::ByteView bytes) { heard.emplace_back(engine::AsText(bytes)); }), false);
    RunSeconds(1.5);
    EXPECT_EQ(json["a"].AsInt(), 1);
    // "unparsable" is absent, so a JSON callback is not called with text that fails to parse.
    // "after" is there, so the exchange behind the throwing callback still ran.
    EXPECT_THAT(heard, ElementsAre("after"));
    std::vector<std::string> errors = TakeErrors();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors, Contains(HasSubstr("is no JSON")));
    EXPECT_THAT(errors, Contains(HasSubstr("boom")));
}

/// A routine that waits for one request sent at once.
struct Waiter : engine::Component {
    static void Describe(engine::Type<Waiter>& type) { type.Base<engine::Component>(); }

    // Leaves its result in outcome: still "waiting" before the request is done, then "failed" or
    // the text of the answer. The parsed form goes to json only when there was an answer.
    engine::Routine Await(int code) {
        // The routine's own shared pointer keeps the request alive while the routine is suspended.
        std::shared_ptr<CoRequestPrecess> request = Velk::SS->CoRequest(code, {});
        co_await request;
        // The request resumes its waiter on failure too, so this has to be asked before ans is
        // dereferenced.
        if (request->failed) {
            outcome = "failed";
            co_return;
        }
        outcome = *request->ans;
        json = request->jdata;
    }

    std::string outcome = "waiting";
    engine::Value json;
};

TEST_F(BackendClientTest, ARoutineWaitingOnACoRequestGetsItsAnswerOrEndsAsFailed) {
    ScriptedBackend backend;
    // A routine sees ban, error and update answers alike as "failed". They differ only in the log,
    // where plain "error" alone leaves a server error.
    const struct {
        std::string answer;
        std::string outcome;
        int serverErrors;
    } cases[] = {
        {R"({"m": [1, 2]})", R"({"m": [1, 2]})", 0},
        {"plain", "plain", 0},
        {"ban", "failed", 0},
        {"error", "failed", 1},
        {"error:v", "failed", 0},
    };
    PointAt(backend.address());
    for (const auto& [answer, outcome, serverErrors] : cases) {
        holder->isError = false;
        backend.Script({{200, answer}});
        // Each case gets a fresh Waiter, since outcome and json would otherwise still hold the
        // values of the case before.
        engine::Ref<Waiter> waiter = app->Add<Waiter>();
        engine::RoutineHandle waiting = waiter->StartRoutine(waiter->Await(1401));
        EXPECT_TRUE(waiting.running()) << answer;
        RunSeconds(0.3);
        EXPECT_FALSE(waiting.running()) << answer;
        EXPECT_EQ(waiter->outcome, outcome) << answer;
        EXPECT_EQ(Count(TakeErrors(), "Server Error: "), serverErrors) << answer;
        engine::Destroy(waiter.As<engine::Component>());
        RunFrames(1);
    }

    // The parsed answer, and a request that never got one.
    engine::Ref<Waiter> waiter = app->Add<Waiter>();
    backend.Script({{200, R"({"m": [1, 2]})"}});
    waiter->StartRoutine(waiter->Await(838));
    RunSeconds(0.3);
    EXPECT_EQ(waiter->json["m"][1].AsInt(), 2);

    DroppingPort down;
    PointAt(down.address());
    engine::RoutineHandle waiting = waiter->StartRoutine(waiter->Await(838));
    RunSeconds(0.5);
    EXPECT_FALSE(waiting.running());
    EXPECT_EQ(waiter->outcome, "failed");
    EXPECT_EQ(Count(TakeErrors(), "Link Error: "), 1);

    // A backend client switched off under way answers nobody any more.
    PointAt(backend.address());
    // The link error above left "failed" here. Without this reset the last check would pass even
    // if the routine never resumed.
    waiter->outcome = "waiting";
    waiting = waiter->StartRoutine(waiter->Await(838));
    // No frame has run since the request was made, so it is still open when the client goes off.
    // The routine must end all the same and not stay suspended.
    server->SetEnabled(false);
    RunFrames(2);
    EXPECT_FALSE(waiting.running());
    EXPECT_EQ(waiter->outcome, "failed");
}

TEST_F(BackendClientTest, ThePingGoesAfterTenSecondsThenEveryFiveMinutesAndOnFocus) {
    ScriptedBackend backend;
    PointAt(backend.address());
    profile->playerId = 42;
    server->secret_token = "tok";
    server->Configure();
    // The pings are due at 10 s and 310 s. The checks stand close on both sides of them: at 9.9
    // and 10.1 s, then at 309.8 and 310.1 s.
    RunSeconds(9.9);
    EXPECT_EQ(backend.gets().size(), 0u);
    RunSeconds(0.2);
    EXPECT_EQ(backend.gets().size(), 1u);
    RunSeconds(299.7);
    EXPECT_EQ(backend.gets().size(), 1u);
    RunSeconds(0.3);
    EXPECT_EQ(backend.gets().size(), 2u);

    engine::Window& window = engine::Window::Instance();
    // Two rounds of losing and gaining focus add two pings to the two timed ones, which makes
    // four.
    for (int focus = 0; focus < 2; ++focus) {
        window.Handle(engine::Window::Event::FocusLost);
        window.Handle(engine::Window::Event::FocusGained);
        RunFrames(2);
    }
    std::vector<httplib::Params> pings = backend.gets();
    ASSERT_EQ(pings.size(), 4u);
    for (const httplib::Params& ping : pings) {
        // The signature has to be among the fields that the check below receives, so it is the
        // third beside the id and the request code. A ping thus carries neither token nor number,
        // although a token is set.
        EXPECT_EQ(FieldsOf(ping).size(), 3u);
        EXPECT_EQ(Field(ping, "id"), "42");
        EXPECT_EQ(Field(ping, "requestCode"), "32");
        EXPECT_TRUE(wire::HasValidSignature(FieldsOf(ping), kClientKey));
    }
    EXPECT_TRUE(backend.posts().empty());

    // Before a login nothing goes, not even on focus.
    profile->playerId = 0;
    window.Handle(engine::Window::Event::FocusLost);
    window.Handle(engine::Window::Event::FocusGained);
    // As long as the pause between two timed pings, so the timer gets its chance as well.
    RunSeconds(300);
    EXPECT_EQ(backend.gets().size(), 4u);
}

TEST_F(BackendClientTest, AFailedPingIsSentAgainAfterEachWaitAndOnlyWhenAllFailTheLinkErrorShows) {
    DroppingPort down;
    PointAt(down.address());
    profile->playerId = 42;
    server->ImHere();
    RunFrames(2);
    EXPECT_EQ(down.connections(), 1);
    RunSeconds(89);
    // One first send and five more within about 89 s, and still no screen. The seventh and last
    // send comes in the next two seconds, and only its failure raises the link error.
    EXPECT_EQ(down.connections(), 6);
    EXPECT_FALSE(holder->isError);
    RunSeconds(2);
    EXPECT_EQ(down.connections(), 7);
    EXPECT_TRUE(holder->isError);
    EXPECT_EQ(Count(TakeErrors(), "Link Error: "), 1);

    // A ping that gets through on a later send shows nothing.
    holder->isError = false;
    ScriptedBackend backend;
    // A ping is sent again after a status error too, unlike a request, for which a status counts
    // as an answer.
    backend.Script({{500, ""}, {503, ""}, {200, "1"}});
    PointAt(backend.address());
    server->ImHere();
    // Well past the 90 s or so that a full run of sends takes, so a send after the successful
    // third would be counted.
    RunSeconds(200);
    EXPECT_EQ(backend.gets().size(), 3u);
    EXPECT_FALSE(holder->isError);
}

TEST_F(BackendClientTest, TheServerClockRunsOnFromTheLastReportedTime) {
    server->SetServerTime(1000, static_cast<float>(engine::Time::unscaledNow()));
    RunSeconds(10.7);
    // 1000 + 10.7 is cut down to 1010, not rounded up to 1011.
    EXPECT_EQ(server->UnixTime(), 1010);
    // The offset is in seconds: 10800 / 3600 gives the three hours expected below.
    server->offsetServetTime = 10800;
    EXPECT_EQ(server->localServerTime() - server->getUTC(), std::chrono::hours(3));
}

TEST_F(BackendClientTest, TheSigningKeyIsASettingInItsOneFormAndNothingGoesWithoutIt) {
    // Empty, too short at 16 digits, the right length of 32 but ending in a letter that is no hex
    // digit, and plain words. Each refusal logs one error.
    for (std::string_view bad : {"", "0123456789abcdef", "0123456789abcdef0123456789abcdeg", "secret words"}) {
        EXPECT_FALSE(server->SetSigningKey(bad)) << bad;
    }
    EXPECT_EQ(TakeErrors().size(), 4u);
    EXPECT_TRUE(server->hasSigningKey());  // the earlier key stays

    // A refused key leaves the earlier one in place, so this client cannot be made keyless. It is
    // replaced by a new one that never had a key.
    engine::Destroy(server.As<engine::Component>());
    RunFrames(1);
    engine::Ref<ServerScript> keyless = app->Add<ServerScript>();
    ScriptedBackend backend;
    keyless->phpServer = backend.address();
    std::vector<std::string> failures;
    keyless->RequestAuto(8, {}, {}, true, Into(failures));
    profile->playerId = 42;
    keyless->ImHere();
    RunSeconds(0.5);
    // The request reports through its failure callback, whereas the ping has no caller to tell.
    // Both show up in the two errors below.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(backend.posts().empty());
    EXPECT_TRUE(backend.gets().empty());
    EXPECT_EQ(TakeErrors().size(), 2u);
    // The refused text is searched for as well: the error about a bad key must not quote it.
    EXPECT_THAT(LinesHolding({std::string(kClientKey), "secret words"}), IsEmpty());
}

}  // namespace
}  // namespace velk
