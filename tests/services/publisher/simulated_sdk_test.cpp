#include "services/publisher/simulated_sdk.h"

#include <gmock/gmock.h>

#include <map>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "tests/services/backend/backend_fixture.h"

namespace services::publisher {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A device's protected store that lasts for as long as the test.
struct MemoryStore : AccountStore {
    std::optional<std::string> Get(std::string_view key) override {
        auto found = values.find(std::string(key));
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    void Set(std::string_view key, std::string_view value) override { values[std::string(key)] = value; }

    std::map<std::string, std::string> values;
};

/// The SDK over one device, with its answers collected, and the backend whose channel check it talks to.
class SimulatedSdkTest : public BackendTest {
protected:
    SimulatedSdkTest() {
        listening = engine::ListenToLog([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        StartSdk();
    }

    /// The program starts again on the same device.
    void StartSdk() {
        sdk = std::make_unique<SimulatedSdk>(store, [this](std::string answer) { answers.push_back(answer); });
        sdk->SetCallbackDefault("OnCallbackPub", "PubBackObj");
        sdk->Invoke("setCallbackLoginState", R"({"_id_":"state"})");
    }

    /// The answers since the last call, parsed.
    std::vector<engine::Value> Take() {
        std::vector<engine::Value> parsed;
        for (const std::string& answer : answers) parsed.push_back(engine::ParseJson(answer).value_or(nullptr));
        answers.clear();
        return parsed;
    }

    engine::Value SignInAnswer() {
        sdk->Invoke("login", "{}");
        std::vector<engine::Value> taken = Take();
        EXPECT_EQ(taken.size(), 1u);
        return taken.empty() ? engine::Value() : taken[0];
    }

    engine::Value Check(const engine::Value& data) {
        wire::RequestFields query;
        for (std::string_view key : {"name", "uid", "ext"}) {
            if (data.Has(key)) query[std::string(key)] = data[key].AsText();
        }
        return engine::ParseJson(ChannelCheck(query).body).value_or(nullptr);
    }

    MemoryStore store;
    std::vector<std::string> answers;
    std::unique_ptr<SimulatedSdk> sdk;
    std::vector<std::string> log;
    engine::Subscription listening;
};

TEST_F(SimulatedSdkTest, EachCallGetsItsAnswer) {
    struct Case {
        std::string_view api;
        std::string_view parameters;
        bool signedIn;
        std::optional<int> code;  // none: no answer
        std::string_view message;
    };
    const Case cases[] = {
        {"setCallbackInitState", R"({"_id_":"1"})", false, 1, "initialised"},
        {"checkUpdate", R"({"_id_":"2"})", false, 1, "no update"},
        {"pay", R"({"productId":"gold_1","price":"1","_id_":"3"})", true, std::nullopt, ""},  // the screen asks
        {"pay", R"({"price":"0.99","_id_":"4"})", true, -1, "no product"},
        {"pay", R"({"productId":"gold_1","_id_":"5"})", false, -1, "nobody is signed in"},
        {"setCallbackInitState", "{}", false, std::nullopt, ""},  // no callback, so no answer
        {"setOauthData", R"({"oauthData":"{\"secret\":\"s\"}"})", true, std::nullopt, ""},
        {"func_logPayFinish", R"({"param_pay_productinfo":{"productId":"gold_1"}})", true, std::nullopt, ""},
        {"logEnterGame", R"({"roleId":"u-v1","roleLevel":"116","serverId":"2"})", true, std::nullopt, ""},
        {"logLoginFinish", R"({"uid":"u"})", true, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.api) + " " + std::string(c.parameters));
        StartSdk();
        if (c.signedIn) SignInAnswer();
        EXPECT_TRUE(sdk->IsSupport(c.api));
        EXPECT_EQ(sdk->Invoke(c.api, c.parameters), "");
        std::vector<engine::Value> taken = Take();
        if (!c.code) {
            EXPECT_TRUE(taken.empty());
            continue;
        }
        ASSERT_EQ(taken.size(), 1u);
        const engine::Value& answer = taken[0];
        EXPECT_EQ(answer["code"].AsInt(), *c.code);
        EXPECT_THAT(answer["msg"].AsText(), HasSubstr(c.message));
        EXPECT_EQ(answer["_id_"], engine::ParseJson(c.parameters).value()["_id_"]);
        EXPECT_EQ(answer["_api_"].AsText(), c.api);
        EXPECT_FALSE(answer.Has("_keep_"));
        EXPECT_FALSE(answer.Has("data"));
    }
    // An unknown API is answered by nothing.
    for (std::string_view api : {"switchUser", ""}) EXPECT_FALSE(sdk->IsSupport(api)) << api;
    sdk->Invoke("switchUser", R"({"_id_":"9"})");
    EXPECT_TRUE(Take().empty());
}

TEST_F(SimulatedSdkTest, TheVideoIsAlwaysLoadedAndPaysOnlyWhenItRanToItsEnd) {
    StartSdk();
    auto answer = [&](std::string_view api, std::string_view id) {
        sdk->Invoke(api, fmt::format(R"({{"_id_":"{}"}})", id));
        std::vector<engine::Value> taken = Take();
        return taken.empty() ? engine::Value() : taken[0];
    };
    EXPECT_EQ(answer("pubadv_hasLoadedVideo", "1")["code"].AsInt(), 1);
    EXPECT_TRUE(answer("pubadv_showVideoAD", "2").isNull()) << "the clip answered before it ended";
    ASSERT_TRUE(sdk->playingVideo());
    EXPECT_EQ(answer("pubadv_hasLoadedVideo", "3")["code"].AsInt(), -1) << "a second clip is ready while one plays";
    EXPECT_EQ(answer("pubadv_showVideoAD", "4")["code"].AsInt(), -1) << "a second clip started over the first";
    sdk->FinishVideo();
    std::vector<engine::Value> finished = Take();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["_id_"].AsText(), "2");
    EXPECT_EQ(finished[0]["code"].AsInt(), 1);
    EXPECT_EQ(finished[0]["data"]["isAdClicked"].AsText(), "false") << "the placeholder has nothing to click";
    EXPECT_FALSE(sdk->playingVideo());

    EXPECT_TRUE(answer("pubadv_showVideoAD", "5").isNull());
    sdk->CloseVideo();
    std::vector<engine::Value> closed = Take();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["code"].AsInt(), -1);
    sdk->FinishVideo();
    EXPECT_TRUE(Take().empty()) << "a closed clip was finished after all";
}

TEST_F(SimulatedSdkTest, AFreshDeviceIsSignedInWithoutAskingAndTheNextStartKeepsItsAccount) {
    engine::Value first = SignInAnswer();
    EXPECT_EQ(first["code"].AsInt(), kLoginSucceeded);
    EXPECT_EQ(first["_id_"].AsText(), "state");
    EXPECT_EQ(first["_keep_"].AsText(), "true");
    const engine::Value& data = first["data"];
    EXPECT_EQ(data["uid"].AsText().size(), 16u);
    EXPECT_THAT(data["name"].AsText(), testing::StartsWith("Player "));
    EXPECT_EQ(data["ext"].AsText().size(), 32u);
    EXPECT_FALSE(sdk->choosingAccount());

    engine::Value accepted = Check(data);
    EXPECT_EQ(accepted["code"].AsInt(), 1);
    EXPECT_EQ(accepted["content"]["uid"], data["uid"]);
    EXPECT_EQ(accepted["content"]["name"], data["name"]);

    StartSdk();
    engine::Value second = SignInAnswer();
    EXPECT_EQ(second["data"], data);
    EXPECT_EQ(Check(second["data"])["code"].AsInt(), 1);

    // Another device is another account.
    MemoryStore otherDevice;
    SimulatedSdk other(otherDevice, [this](std::string answer) { answers.push_back(answer); });
    other.SetCallbackDefault("OnCallbackPub", "PubBackObj");
    other.Invoke("setCallbackLoginState", R"({"_id_":"state"})");
    other.Invoke("login", "{}");
    EXPECT_NE(Take().at(0)["data"]["uid"], data["uid"]);
}

TEST_F(SimulatedSdkTest, AfterALogoutTheSignInOffersTheAccountOrCancel) {
    engine::Value signedIn = SignInAnswer();
    sdk->Invoke("logout", "{}");
    std::vector<engine::Value> logout = Take();
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0]["code"].AsInt(), kLogoutSucceeded);
    EXPECT_EQ(logout[0]["_id_"].AsText(), "state");

    sdk->Invoke("login", "{}");
    EXPECT_TRUE(Take().empty());
    ASSERT_TRUE(sdk->choosingAccount());
    EXPECT_THAT(sdk->offeredAccounts(), ElementsAre(signedIn["data"]["name"].AsText()));
    sdk->CancelChoice();
    std::vector<engine::Value> cancelled = Take();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0]["code"].AsInt(), kLoginCancelled);
    EXPECT_FALSE(cancelled[0].Has("data"));
    EXPECT_FALSE(sdk->choosingAccount());

    sdk->Invoke("login", "{}");
    sdk->ChooseAccount(1);  // not on offer
    EXPECT_TRUE(sdk->choosingAccount());
    sdk->ChooseAccount(0);
    std::vector<engine::Value> chosen = Take();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]["code"].AsInt(), kLoginSucceeded);
    EXPECT_EQ(chosen[0]["data"], signedIn["data"]);

    // Logging out twice: the second finds nobody signed in.
    sdk->Invoke("logout", "{}");
    sdk->Invoke("logout", "{}");
    std::vector<engine::Value> twice = Take();
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[1]["code"].AsInt(), kLogoutFailed);
}

TEST_F(SimulatedSdkTest, TheBackendRefusesAForgedOrMissingCredential) {
    engine::Value data = SignInAnswer()["data"];
    ASSERT_EQ(Check(data)["code"].AsInt(), 1);

    engine::Table forged = data.AsTable();
    forged.Set("ext", "0123456789abcdef0123456789abcdef");
    engine::Table missing = data.AsTable();
    missing.Remove("ext");
    engine::Table empty = data.AsTable();
    empty.Set("ext", "");
    for (const engine::Table& attempt : {forged, missing, empty}) {
        engine::Value refused = Check(engine::Value(attempt));
        EXPECT_EQ(refused["code"].AsInt(), 0) << engine::WriteJson(engine::Value(attempt));
        EXPECT_FALSE(refused.Has("secret"));
    }
    EXPECT_EQ(Check(data)["code"].AsInt(), 1);
}

TEST_F(SimulatedSdkTest, NoLogLineHoldsTheCredentialOrTheLoginSecret) {
    engine::Value data = SignInAnswer()["data"];
    engine::Value accepted = Check(data);
    sdk->Invoke("setOauthData", engine::WriteJson(engine::Table{{"oauthData", engine::WriteJson(accepted)}}));
    sdk->Invoke("logout", "{}");
    sdk->Invoke("login", "{}");
    sdk->ChooseAccount(0);
    engine::Table forged = data.AsTable();
    forged.Set("ext", "forged");
    Check(engine::Value(forged));

    std::string ext = data["ext"].AsText();
    std::string secret = accepted["secret"].AsText();
    ASSERT_FALSE(ext.empty());
    ASSERT_FALSE(secret.empty());
    for (const std::string& line : log) {
        EXPECT_THAT(line, testing::Not(HasSubstr(ext)));
        EXPECT_THAT(line, testing::Not(HasSubstr(secret)));
    }
    // The credential is kept in the device's protected store.
    EXPECT_THAT(store.values, testing::Contains(testing::Pair(testing::_, ext)));
}

TEST_F(SimulatedSdkTest, APaymentIsMadeOnlyOnThePlayersWordAndTheBackendsNotice) {
    engine::Value data = SignInAnswer()["data"];
    std::string secret = Check(data)["secret"].AsText();
    std::string account = "chn@" + data["uid"].AsText();
    Login login = SignIn(account, secret);
    auto order = [&] {
        return Get("cn1_order.php", {{"pack", "100.gold.coins"}, {"uid", account}, {"token", secret}}).body;
    };
    auto receipt = [&](const std::string& reference) {
        std::string object = engine::WriteJson(engine::Table{{"TransactionID", engine::Value(reference)}});
        return SendAs(login, 903, {{"object", object}, {"item", "100.gold.coins"}}).body;
    };
    sdk->SetNotify([&](const PaymentNotice& notice, std::function<void(bool)> done) {
        wire::RequestFields query{
            {"order", notice.order}, {"uid", notice.uid}, {"ext", notice.ext}, {"price", notice.price}};
        query["sig"] = Get(kPaymentServicePath, query).body;
        done(Get("pubpay.php", query).body == "1");
    });
    auto pay = [&](const std::string& reference, std::string_view id) {
        engine::Table record{{"productId", "15362"},
                             {"productName", "100 gold"},
                             {"price", "6"},
                             {"coinName", "100 gold"},
                             {"callbackInfo", engine::Value(reference)},
                             {"_id_", engine::Value(id)}};
        sdk->Invoke("pay", engine::WriteJson(engine::Value(std::move(record))));
    };

    std::string cancelled = order();
    pay(cancelled, "p1");
    ASSERT_TRUE(sdk->offeredPayment());
    EXPECT_EQ(sdk->offeredPayment()->price, "6");
    EXPECT_EQ(sdk->offeredPayment()->product, "100 gold");
    EXPECT_TRUE(Take().empty());
    pay(cancelled, "p2");  // one payment at a time
    ASSERT_EQ(Take().at(0)["code"].AsInt(), kFailed);
    sdk->CancelPayment();
    std::vector<engine::Value> answers = Take();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["code"].AsInt(), kFailed);
    EXPECT_EQ(answers[0]["_id_"].AsText(), "p1");
    EXPECT_FALSE(sdk->offeredPayment());
    EXPECT_EQ(receipt(cancelled), "0");

    std::string paid = order();
    pay(paid, "p3");
    sdk->ConfirmPayment();
    answers = Take();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["code"].AsInt(), kSucceeded);
    EXPECT_THAT(answers[0]["msg"].AsText(), HasSubstr("nothing was charged"));
    EXPECT_EQ(receipt(paid), "1");

    // The backend refuses an order paid already: the payment is reported failed.
    pay(paid, "p4");
    sdk->ConfirmPayment();
    EXPECT_EQ(Take().at(0)["code"].AsInt(), kFailed);
}

}  // namespace
}  // namespace services::publisher
