/*
 * Carries the game's calls to the publisher's SDK and brings its answers back to the callbacks
 * waiting for them. A call passes through PubSDKApi to the shared PubInvoker, which files the
 * callback under a fresh id and hands the record's JSON to the client. PubSDKClient puts the SDK's
 * answers into the Pending queue; Deliver sends them by object name and method to
 * PubCallbackHolder, which returns them to the invoker to be matched by id. The holder is
 * installed by the first PubSDK::invoke, so calls that want an answer go through there. Payment
 * notices, role logs and small web helpers sit on the same layer.
 */
#include "game/platform/pub_sdk.h"

#include <deque>

#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/credentials.h"
#include "engine/host/http.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"
#include "services/publisher/simulated_sdk.h"

namespace velk {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;  // from the year 1
constexpr int kIdDigitsBase = 1'000'000;
// Used both to register the message in Describe and to tell the SDK where answers go, so the two
// cannot drift apart.
constexpr std::string_view kCallbackMethod = "OnCallbackPub";

// A missing value reads as false, as does any text other than "1" or "true" in any letter case.
bool ReadsTrue(const std::optional<std::string>& text) {
    return text && (*text == "1" || engine::ToLower(*text) == "true");
}

/// Answers that the SDK posted, waiting for the next Network phase.
struct Delivery {
    std::string object;
    std::string method;
    std::string answer;
};
// A function-local static is built on first use, so the queue exists no matter which file's
// statics are initialised first.
std::deque<Delivery>& Pending() {
    static std::deque<Delivery> pending;
    return pending;
}

void Deliver() {
    // One at a time, and only those that were there when the phase began: a receiver may cause new answers.
    for (std::size_t count = Pending().size(); count > 0 && !Pending().empty(); --count) {
        // Moved out and popped before sending, because the receiver may add to the queue or,
        // through Restart, clear it. The empty check in the loop covers the second case: with
        // three answers counted and the queue cleared by the first, the loop ends there.
        Delivery delivery = std::move(Pending().front());
        Pending().pop_front();
        engine::Ref<engine::Object> target = engine::FindObject(delivery.object);
        if (!target || !target->Send(delivery.method, delivery.answer)) {
            engine::LogWarning("pubsdk: an answer found no {} to take it", delivery.object);
        }
    }
}

const engine::FrameHook delivering(engine::FramePhase::Network, &Deliver);
// Answers still queued at a reset are dropped, so that none from before it is delivered after it.
const engine::FrameHook forgetting(engine::FramePhase::Reset, [] { Pending().clear(); });

std::unique_ptr<PubInvoker>& Invoker() {
    static std::unique_ptr<PubInvoker> invoker;
    return invoker;
}

}  // namespace

// The invoker.

PubInvoker::PubInvoker(std::unique_ptr<PubClient> client)
    : client_(std::move(client)),
      random(static_cast<std::uint64_t>(engine::Clock::Wall() * kTicksPerSecond) ^
             static_cast<std::uint64_t>(engine::Clock::Monotonic() * kTicksPerSecond)) {
    // Done in the body, when every member is built, since the client receives a reference to this
    // invoker.
    if (client_) client_->setInvoker(*this);
}

bool PubInvoker::isSupport(std::string_view apiName) {
    return !apiName.empty() && client_ && client_->isSupport(apiName);
}

std::optional<std::string> PubInvoker::invoke(std::string_view apiName, std::shared_ptr<PubParam> param,
                                              PubBack callback) {
    if (apiName.empty()) return std::nullopt;
    // From here on there is always a record to stamp and serialise, so a call without parameters
    // sends an empty one.
    if (!param) param = std::make_shared<PubParam>();
    if (callback) {
        // Callbacks that stay for many answers would pile up if registered again. API names are
        // compared without regard to case, so a new "setCallbackX" also replaces one kept as
        // "SETCALLBACKX".
        if (engine::ToLower(apiName).starts_with("setcallback") || ReadsTrue(param->get("_keep_"))) {
            std::erase_if(backs_, [&](const auto& entry) {
                return engine::ToLower(entry.second.ApiName) == engine::ToLower(apiName);
            });
        }
        std::string id = CreateCallbackId();
        // Filed before the client is called, so an answer that arrives during that call already
        // finds its callback.
        backs_[id] = InvokeItem{std::string(apiName), std::move(callback)};
        // The id goes into the caller's own record, not a copy, and remains there after the call.
        param->put("_id_", id);
    }
    if (!client_) return std::nullopt;
    return client_->invoke(apiName, param->toJson());
}

bool PubInvoker::setCallbackDefault(std::string_view callbackFuncName, std::string_view callbackObjectName) {
    if (callbackFuncName.empty() || callbackObjectName.empty() || !client_) return false;
    return client_->setCallbackDefault(callbackFuncName, callbackObjectName);
}

void PubInvoker::onCallbackDefault(std::string_view jsonStr) {
    if (jsonStr.empty()) return;
    PubResult result(jsonStr);
    std::optional<std::string> id = result.get("_id_");
    if (!id) return;
    auto found = backs_.find(*id);
    // Copied out of the map, since the entry may be erased below and the callback may itself make
    // calls that change the map.
    PubBack callback = found != backs_.end() ? found->second.Callback : PubBack();
    std::optional<std::string> keep = result.get("_keep_");
    // Without "_keep_" a callback serves one answer. Here only "true", in any letter case, keeps
    // it.
    if (!keep || engine::ToLower(*keep) != "true") RemoveBack(*id);
    if (!callback) return;
    // Stays none when the answer has no data, which the callback can tell apart from an empty
    // object's text.
    std::optional<std::string> data;
    if (result.data) data = result.data->toJson();
    callback(result.code, result.msg.value_or(""), data);
}

void PubInvoker::RemoveBack(const std::string& id) { backs_.erase(id); }

std::string PubInvoker::CreateCallbackId() {
    // One second after the Unix epoch, for example, gives 10000000 + 621355968000000000 =
    // 621355968010000000.
    auto ticks = static_cast<std::int64_t>(engine::Clock::Unix() * kTicksPerSecond) + kTicksAtUnixEpoch;
    // Adding the base keeps the random part seven digits wide: a draw of 42 gives "1000042".
    return std::to_string(ticks) + "_" + std::to_string(kIdDigitsBase + random.Range(0, kIdDigitsBase));
}

// The transport.

struct PubSDKClient::Store : services::publisher::AccountStore {
    std::optional<std::string> Get(std::string_view key) override { return engine::Credentials::Get(key); }
    void Set(std::string_view key, std::string_view value) override { engine::Credentials::Set(key, value); }

    // The receiver of the answers, set by setCallbackDefault and read whenever the SDK posts one.
    std::string object;
    std::string method;
};

namespace {

/// The payment goes to the publisher's payment service, whose answer is the notice's signature; the signed notice
/// then tells the game's backend that the order is paid.
engine::Routine SendPayment(std::string payUrl, std::string noticeUrl, std::function<void(bool)> done) {
    // The addresses and `done` are parameters by value, so they live in the coroutine across both
    // waits. Each path calls `done` exactly once.
    std::shared_ptr<engine::HttpRequest> paying = engine::HttpGet(payUrl);
    co_await paying;
    if (!paying->answer().ok() || paying->answer().body.empty()) {
        DemoUtil::Log("the publisher's payment service did not sign the payment");
        done(false);
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> notice =
        engine::HttpGet(noticeUrl + DemoUtil::UrlEncode(paying->answer().body));
    co_await notice;
    // The backend confirms with a body of exactly "1"; any other text counts as a failure, even
    // when the request itself succeeded.
    done(notice->answer().ok() && notice->answer().body == "1");
}

void NoticePayment(const services::publisher::PaymentNotice& notice, std::function<void(bool)> done) {
    // The backend's record supplies the address and the holder runs the routine. Lacking either,
    // `done` is called at once, before this function returns.
    if (!Velk::SS || !PubCallbackHolder::Instance) {
        DemoUtil::Log("the payment notice has no backend to go to");
        done(false);
        return;
    }
    // These views point into the notice and are used only during this call; the routine gets
    // finished strings.
    const std::pair<std::string_view, std::string_view> fields[] = {
        {"order", notice.order}, {"uid", notice.uid}, {"ext", notice.ext}, {"price", notice.price}};
    std::string query;
    // Each field ends in "&", so "sig=" can follow directly: a price of "6" adds "price=%36&".
    for (const auto& [key, value] : fields) query += std::string(key) + "=" + DemoUtil::UrlEncode(value) + "&";
    // The publisher's service is served beside the backend, at the same address.
    std::string payUrl = Velk::SS->phpServer + std::string(services::publisher::kPaymentServicePath) + "?" + query;
    std::string noticeUrl = Velk::SS->phpServer + "pubpay.php?" + query + "sig=";
    PubCallbackHolder::Instance->StartRoutine(SendPayment(std::move(payUrl), std::move(noticeUrl), std::move(done)));
}

}  // namespace

PubSDKClient::PubSDKClient()
    : store(std::make_unique<Store>()),
      sdk_(std::make_unique<services::publisher::SimulatedSdk>(*store, [this](std::string answer) {
          // The receiver's names are copied as the answer is posted, so a later setCallbackDefault
          // does not redirect answers already queued. The lambda holds `this`, so the client must
          // stay at its address.
          Pending().push_back({store->object, store->method, std::move(answer)});
      })) {
    sdk_->SetNotify(&NoticePayment);
}

// Defined here, where Store and SimulatedSdk are complete types, as their unique_ptr members
// require. The SDK is destroyed before the store it refers to, being declared after it.
PubSDKClient::~PubSDKClient() = default;

std::optional<std::string> PubSDKClient::invoke(std::string_view apiName, std::string_view jsonStr) {
    return sdk_->Invoke(apiName, jsonStr);
}

bool PubSDKClient::isSupport(std::string_view apiName) { return sdk_->IsSupport(apiName); }

bool PubSDKClient::setCallbackDefault(std::string_view callbackFuncName, std::string_view callbackObjectName) {
    store->object = callbackObjectName;
    store->method = callbackFuncName;
    return sdk_->SetCallbackDefault(callbackFuncName, callbackObjectName);
}

// The static facades.

PubInvoker& PubSDKApi::invoker() {
    // Created on first use, and again after a Restart that was given no transport.
    if (!Invoker()) Invoker() = std::make_unique<PubInvoker>(std::make_unique<PubSDKClient>());
    return *Invoker();
}

// The cast gives null when the invoker runs over any other kind of client.
PubSDKClient* PubSDKApi::client() { return dynamic_cast<PubSDKClient*>(invoker().client()); }

void PubSDKApi::Restart(std::unique_ptr<PubClient> client) {
    Invoker().reset();
    if (client) Invoker() = std::make_unique<PubInvoker>(std::move(client));
    // Cleared after the old invoker and its client are gone, so nothing they posted reaches the
    // new run.
    Pending().clear();
    // Together with the cleared holder, this makes the next PubSDK::invoke install a new receiver
    // and name it to the new client.
    PubSDK::hasInit = false;
    if (PubCallbackHolder::Instance) engine::Destroy(PubCallbackHolder::Instance->object());
    PubCallbackHolder::Instance = nullptr;
}

bool PubSDKApi::isSupport(std::string_view apiName) { return invoker().isSupport(apiName); }

std::optional<std::string> PubSDKApi::invoke(std::string_view apiName, std::shared_ptr<PubParam> param,
                                             PubBack callback) {
    return invoker().invoke(apiName, std::move(param), std::move(callback));
}

bool PubSDKApi::setCallbackDefault(std::string_view callbackFuncName, std::string_view callbackObjectName) {
    return invoker().setCallbackDefault(callbackFuncName, callbackObjectName);
}

void PubSDKApi::onCallbackDefault(std::string_view jsonStr) { invoker().onCallbackDefault(jsonStr); }

std::optional<std::string> PubSDK::invoke(std::string_view apiName, std::shared_ptr<PubParam> param, PubBack callback) {
    // A holder that went with a reset world would leave every answer without a receiver.
    if (!hasInit || !PubCallbackHolder::Instance) {
        std::string name = "PubBackObj:velk.PubSDKClient";
        engine::Ref<engine::Object> object = engine::Object::Create(name);
        object->KeepAcrossScenes();
        PubCallbackHolder::Instance = object->Add<PubCallbackHolder>();
        // Deliver looks the object up by this name, so it must be the one the object was created
        // with.
        setCallbackDefault(kCallbackMethod, name);
        hasInit = true;
    }
    return PubSDKApi::invoke(apiName, std::move(param), std::move(callback));
}

void PubCallbackHolder::Describe(engine::Type<PubCallbackHolder>& type) {
    type.Message(kCallbackMethod, &PubCallbackHolder::OnCallbackPub);
}

void PubCallbackHolder::OnCallbackPub(std::string text) { PubSDKApi::onCallbackDefault(text); }

// The role logs.

namespace FLog {
namespace {

// Sent without a callback, so no id is stamped, and through PubSDKApi, so a log does not install
// the answer holder.
void Send(std::string_view api, std::shared_ptr<PubParam> param) { PubSDKApi::invoke(api, std::move(param)); }

}  // namespace

void logLoginFinish(std::string uid) {
    auto param = std::make_shared<PubParam>();
    param->put("uid", std::move(uid));
    Send("logLoginFinish", param);
}

void logSelectServer(std::string roleLevel, std::string userName, std::string serverId) {
    auto param = std::make_shared<PubParam>();
    param->put("roleLevel", std::move(roleLevel)).put("name", std::move(userName)).put("serverId", std::move(serverId));
    Send("logSelectServer", param);
}

void logCreateRole(std::string roleId, std::string roleName, std::string serverId, std::string serverName) {
    auto role = std::make_shared<PubRole>();
    role->roleId = std::move(roleId);
    role->roleName = std::move(roleName);
    // A newly created role has no level to pass in, so a fixed "0" is reported.
    role->roleLevel = "0";
    role->serverId = std::move(serverId);
    role->serverName = std::move(serverName);
    Send("logCreateRole", role);
}

void logEnterGame(std::string roleId, std::string roleName, std::string roleLevel, std::string serverId,
                  std::string serverName) {
    auto role = std::make_shared<PubRole>();
    role->roleId = std::move(roleId);
    role->roleName = std::move(roleName);
    role->roleLevel = std::move(roleLevel);
    role->serverId = std::move(serverId);
    role->serverName = std::move(serverName);
    Send("logEnterGame", role);
}

void logRoleLevel(std::string roleLevel, std::string serverId) {
    auto param = std::make_shared<PubParam>();
    param->put("roleLevel", std::move(roleLevel)).put("serverId", std::move(serverId));
    Send("logRoleLevel", param);
}

}  // namespace FLog

// The web operations.

namespace DemoUtil {

engine::Routine HttpGet(std::string url, HttpAction action) {
    Log("get " + url.substr(0, url.find('?')));
    std::shared_ptr<engine::HttpRequest> request = engine::HttpGet(url);
    co_await request;
    const engine::HttpAnswer& answer = request->answer();
    if (!answer.ok()) {
        // The transport's own error text is preferred; when it is empty, a status of 500 logs "ret
        // err: status 500".
        Log("ret err: " + (answer.error.empty() ? "status " + std::to_string(answer.status) : answer.error));
        action(std::nullopt);
        co_return;
    }
    // An empty body is still an answer and arrives as an empty text, not as none.
    action(answer.body);
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    // Unsigned, so bytes above 0x7f give digit indexes from 0 to 15 instead of negative ones. "A/"
    // becomes "%41%2f", and the byte 0xc3 becomes "%c3".
    for (unsigned char byte : text) {
        encoded += '%';
        encoded += kDigits[byte >> 4];
        encoded += kDigits[byte & 0xf];
    }
    return encoded;
}

void Log(std::string_view text) { engine::Log("pubsdk: {}", text); }

}  // namespace DemoUtil

}  // namespace velk
