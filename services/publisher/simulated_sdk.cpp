/*
 * Answers the game's SDK calls locally, with simulated sign-in, payments and video ads. Invoke
 * routes each call by name and returns an empty text; results go out later as JSON through post,
 * marked with the id of the call they belong to. Sign-in results go to the callback stored by
 * setCallbackLoginState instead of to the login call. A payment or video stays pending, one of
 * each at a time, until the player's choice ends it. SetCallbackDefault must have named a receiver
 * first, or answers are dropped with a warning.
 */
#include "services/publisher/simulated_sdk.h"

#include <array>
#include <utility>

#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/value.h"

namespace services::publisher {
namespace {

constexpr std::string_view kUidKey = "publisher.uid";
constexpr std::string_view kExtKey = "publisher.ext";
constexpr std::size_t kUidBytes = 8;
constexpr std::size_t kExtBytes = 16;
constexpr std::size_t kNameDigits = 4;

// The APIs that this SDK answers.
constexpr std::array kSupported = {
    std::string_view("setCallbackInitState"),
    std::string_view("checkUpdate"),
    std::string_view("setCallbackLoginState"),
    std::string_view("login"),
    std::string_view("logout"),
    std::string_view("setOauthData"),
    std::string_view("pay"),
    std::string_view("func_logPayFinish"),
    std::string_view("logLoginFinish"),
    std::string_view("logSelectServer"),
    std::string_view("logCreateRole"),
    std::string_view("logEnterGame"),
    std::string_view("logRoleLevel"),
    std::string_view("pubadv_hasLoadedVideo"),
    std::string_view("pubadv_showVideoAD"),
};

// Malformed text and JSON that is no object both become an empty table, so callers can look up
// fields without a check and find them missing.
engine::Value ParseObject(std::string_view text) {
    std::optional<engine::Value> parsed = engine::ParseJson(text);
    return parsed && parsed->isTable() ? *parsed : engine::Value(engine::Table{});
}

std::string TextOf(const engine::Value& value) { return value.isNull() ? std::string() : value.ToString(); }

// The clip advertises nothing, so nothing in it can be clicked.
std::string IsAdClicked() { return engine::WriteJson(engine::Table{{"isAdClicked", engine::Value("false")}}); }

}  // namespace

std::string SimulatedSdk::Invoke(std::string_view api, std::string_view parameters) {
    engine::Value fields = ParseObject(parameters);
    // A call without "_id_" gets an empty id, and Answer then stays silent for it.
    Call call{std::string(api), TextOf(fields["_id_"])};
    if (api == "setCallbackInitState") {
        Answer(call, kSucceeded, "initialised");
    } else if (api == "checkUpdate") {
        Answer(call, kNoUpdate, "no update");
    } else if (api == "setCallbackLoginState") {
        // Kept, not answered: each later sign-in or sign-out result is sent to this call's id. A
        // new registration replaces the old one.
        loginState = call;
    } else if (api == "login") {
        Login();
    } else if (api == "logout") {
        Logout();
    } else if (api == "pay") {
        Pay(call, parameters);
    } else if (api == "pubadv_hasLoadedVideo") {
        HasLoadedVideo(call);
    } else if (api == "pubadv_showVideoAD") {
        ShowVideo(call);
    } else if (!IsSupport(api)) {
        engine::LogWarning("pubsdk: {} is not supported", api);
    }
    // The role logs, the payment report and the login check's answer need no answer, and what they carry is not
    // kept: the login check's answer holds the game's login secret.
    return {};
}

bool SimulatedSdk::IsSupport(std::string_view api) const {
    for (std::string_view supported : kSupported) {
        if (supported == api) return true;
    }
    return false;
}

bool SimulatedSdk::SetCallbackDefault(std::string_view method, std::string_view object) {
    // Both names must be given; an empty one turns answering off again.
    answering = !method.empty() && !object.empty();
    return answering;
}

std::vector<std::string> SimulatedSdk::offeredAccounts() const {
    // Only a signed-in account can have been logged out, so it has been read.
    if (!choosing || !account) return {};
    return {account->name};
}

void SimulatedSdk::ChooseAccount(int index) {
    // One account at most is on offer, so 0 is the only valid index. A choice made when none is
    // open is ignored.
    if (!choosing || index != 0) return;
    choosing = false;
    SignIn();
}

void SimulatedSdk::CancelChoice() {
    if (!choosing) return;
    choosing = false;
    AnswerLoginState(kLoginCancelled, "the player cancelled the sign-in", false);
}

void SimulatedSdk::Login() {
    if (signedIn) {
        AnswerLoginState(kLoginSucceeded, "signed in", true);
    } else if (loggedOut) {
        // Nothing is answered yet: the result waits for ChooseAccount or CancelChoice. Before the
        // first sign-out, a login goes through without this choice.
        choosing = true;
    } else {
        SignIn();
    }
}

void SimulatedSdk::Logout() {
    if (!signedIn) {
        AnswerLoginState(kLogoutFailed, "nobody is signed in", false);
        return;
    }
    signedIn = false;
    loggedOut = true;
    AnswerLoginState(kLogoutSucceeded, "signed out", false);
}

// Checks run from the session to the product to a payment already pending, and a refusal answers
// at once. An accepted payment is only stored, and its answer comes from Paid or CancelPayment.
void SimulatedSdk::Pay(const Call& call, std::string_view parameters) {
    engine::Value product = ParseObject(parameters);
    if (!signedIn) {
        Answer(call, kFailed, "nobody is signed in");
    } else if (TextOf(product["productId"]).empty()) {
        Answer(call, kFailed, "the payment names no product");
    } else if (payment) {
        Answer(call, kFailed, "another payment is under way");
    } else {
        payment = Payment{.call = call,
                          .offer = {.product = TextOf(product["productName"]),
                                    .price = TextOf(product["price"]),
                                    .coinName = TextOf(product["coinName"])},
                          .order = TextOf(product["callbackInfo"])};
    }
}

std::optional<OfferedPayment> SimulatedSdk::offeredPayment() const {
    // A confirmed payment is no longer offered, though it stays pending and blocks another until
    // its result arrives.
    if (!payment || payment->confirmed) return std::nullopt;
    return payment->offer;
}

void SimulatedSdk::ConfirmPayment() {
    if (!payment || payment->confirmed) return;
    // The player may have signed out since the payment was opened, so the session is checked again
    // here.
    if (!notify || !signedIn) {
        Paid(false);
        return;
    }
    // Set before notify runs, so that a second confirmation or a cancel cannot act while the
    // result is awaited. After the call the payment is not touched, because an immediate result
    // would already have removed it.
    payment->confirmed = true;
    Account paying = TheAccount();
    notify({.order = payment->order, .uid = paying.uid, .ext = paying.ext, .price = payment->offer.price},
           [this, living = std::weak_ptr<int>(alive)](bool taken) {
               // The result may arrive after this object is gone. The weak pointer shows that, and
               // no member is used before the check.
               if (!living.expired()) Paid(taken);
           });
}

void SimulatedSdk::CancelPayment() {
    if (!payment || payment->confirmed) return;
    Call call = payment->call;
    payment.reset();
    Answer(call, kFailed, "the player cancelled the payment");
}

void SimulatedSdk::Paid(bool taken) {
    if (!payment) return;
    // Copied because the reset destroys the original. Clearing first also means that code run by
    // the answer finds no payment pending and may open the next.
    Call call = payment->call;
    payment.reset();
    if (taken) {
        Answer(call, kSucceeded, "simulated payment: nothing was charged");
    } else {
        Answer(call, kFailed, "the payment service could not confirm the payment");
    }
}

void SimulatedSdk::FinishVideo() { EndVideo(kSucceeded, "the simulated video was watched to the end"); }

void SimulatedSdk::CloseVideo() { EndVideo(kFailed, "the simulated video was closed before its end"); }

void SimulatedSdk::HasLoadedVideo(const Call& call) {
    // A video counts as loaded whenever none is playing; there is no loading step.
    if (video) {
        Answer(call, kFailed, "a simulated video is playing");
    } else {
        Answer(call, kSucceeded, "a simulated video is loaded");
    }
}

void SimulatedSdk::ShowVideo(const Call& call) {
    if (video) {
        Answer(call, kFailed, "a simulated video is playing", IsAdClicked());
        return;
    }
    // The call is kept without an answer until FinishVideo or CloseVideo ends the video.
    video = call;
}

void SimulatedSdk::EndVideo(int code, std::string_view message) {
    // A second end, such as a close after the finish, finds no video and sends nothing, so each
    // shown video is answered once.
    if (!video) return;
    Call call = *video;
    video.reset();
    Answer(call, code, message, IsAdClicked());
}

void SimulatedSdk::SignIn() {
    signedIn = true;
    AnswerLoginState(kLoginSucceeded, "signed in", true);
}

void SimulatedSdk::AnswerLoginState(int code, std::string_view message, bool withAccount) {
    if (loginState.id.empty()) {
        engine::LogWarning("pubsdk: no login-state callback is registered");
        return;
    }
    std::string data;
    if (withAccount) {
        Account account = TheAccount();
        // Account data goes along only with a successful sign-in; the other results leave the text
        // empty, and Answer then writes no "data".
        data = engine::WriteJson(engine::Table{{"uid", engine::Value(account.uid)},
                                               {"name", engine::Value(account.name)},
                                               {"ext", engine::Value(account.ext)}});
    }
    Answer(loginState, code, message, data, true);
}

// Builds the one message form that all results share: code, message, optional data, then the id
// and name of the call. AnswerLoginState passes keep, since its callback is answered many times.
void SimulatedSdk::Answer(const Call& call, int code, std::string_view message, std::string_view dataJson, bool keep) {
    if (call.id.empty()) return;
    if (!answering) {
        engine::LogWarning("pubsdk: the answer to {} has nowhere to go", call.api);
        return;
    }
    engine::Table answer{{"code", code}, {"msg", engine::Value(message)}};
    // Parsed again so that the data is nested as an object and not as quoted text.
    if (!dataJson.empty()) answer.Set("data", ParseObject(dataJson));
    answer.Set("_id_", engine::Value(call.id));
    answer.Set("_api_", engine::Value(call.api));
    if (keep) answer.Set("_keep_", "true");
    post(engine::WriteJson(engine::Value(std::move(answer))));
}

// Reads the account from the store on first use and keeps it in memory from then on.
SimulatedSdk::Account SimulatedSdk::TheAccount() {
    if (account) return *account;
    std::optional<std::string> uid = store.Get(kUidKey);
    std::optional<std::string> ext = store.Get(kExtKey);
    // The two values belong together: if either is missing or empty, both are made anew, so an old
    // uid is never paired with a new ext.
    if (!uid || uid->empty() || !ext || ext->empty()) {
        uid = engine::ToHex(engine::RandomBytes(kUidBytes));
        ext = engine::ToHex(engine::RandomBytes(kExtBytes));
        store.Set(kUidKey, *uid);
        store.Set(kExtKey, *ext);
    }
    // The name comes from the uid and needs no storing: a uid that starts with "3fa2" gives
    // "Player 3FA2".
    account = Account{*uid, "Player " + engine::ToUpper(uid->substr(0, kNameDigits)), *ext};
    return *account;
}

}  // namespace services::publisher
