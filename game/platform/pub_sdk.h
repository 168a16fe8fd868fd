#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/random.h"
#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/platform/pub_records.h"

namespace services::publisher {
class SimulatedSdk;
}

/// The only road between the game and the publisher's SDK. A call goes by API name with a parameter record; one that
/// wants an answer is stamped with a call id and its callback kept until the SDK answers, on the main thread, as a
/// message to one persistent callback object. An answer that says "_keep_" leaves its callback for the next one.
namespace velk {

/// The answer's code (1 is success), message, and its data as a JSON object text, none without data.
using PubBack = engine::Callback<void(int code, const std::string& msg, const std::optional<std::string>& dataStr)>;

namespace PubCode {
inline bool isSucc(int code) { return code == 1; }
}  // namespace PubCode

struct InvokeItem {
    std::string ApiName;
    PubBack Callback;
};

class PubInvoker;

/// How calls reach the SDK.
class PubClient {
public:
    virtual ~PubClient() = default;
    /// The SDK's immediate text result.
    virtual std::optional<std::string> invoke(std::string_view apiName, std::string_view jsonStr) = 0;
    virtual bool isSupport(std::string_view apiName) = 0;
    virtual bool setCallbackDefault(std::string_view callbackFuncName, std::string_view callbackObjectName) = 0;
    /// A client that answers by itself is handed the invoker that it answers to.
    virtual void setInvoker(PubInvoker&) {}
};

class PubInvoker {
public:
    explicit PubInvoker(std::unique_ptr<PubClient> client);

    bool isSupport(std::string_view apiName);
    /// Without a name nothing is sent. A callback of a "setCallback..." API, or of a call whose "_keep_" is true,
    /// replaces every one kept for that API.
    std::optional<std::string> invoke(std::string_view apiName, std::shared_ptr<PubParam> param, PubBack callback);
    bool setCallbackDefault(std::string_view callbackFuncName, std::string_view callbackObjectName);
    /// An answer; one that is no JSON object, has no "_id_" or an id not kept is dropped.
    void onCallbackDefault(std::string_view jsonStr);
    void RemoveBack(const std::string& id);
    /// Ticks of 100 ns since the year 1, "_" and seven random digits.
    std::string CreateCallbackId();

    const std::map<std::string, InvokeItem>& backs() const { return backs_; }
    PubClient* client() const { return client_.get(); }

private:
    std::unique_ptr<PubClient> client_;
    std::map<std::string, InvokeItem> backs_;
    engine::Random random;
};

/// The one transport of this game: the publisher's SDK as it runs on this machine, with its account in the data
/// folder's protected store. Its answers are delivered as messages in the next frame's Network phase.
class PubSDKClient : public PubClient {
public:
    PubSDKClient();
    ~PubSDKClient() override;

    std::optional<std::string> invoke(std::string_view apiName, std::string_view jsonStr) override;
    bool isSupport(std::string_view apiName) override;
    bool setCallbackDefault(std::string_view callbackFuncName, std::string_view callbackObjectName) override;

    /// The SDK's own account choice, which the game's interface shows for it.
    services::publisher::SimulatedSdk& sdk() { return *sdk_; }

private:
    struct Store;

    std::unique_ptr<Store> store;
    std::unique_ptr<services::publisher::SimulatedSdk> sdk_;
};

/// The calls that need no answer channel; the invoker and its client live for the whole run.
class PubSDKApi {
public:
    static bool isSupport(std::string_view apiName);
    static std::optional<std::string> invoke(std::string_view apiName, std::shared_ptr<PubParam> param = nullptr,
                                             PubBack callback = {});
    static bool setCallbackDefault(std::string_view callbackFuncName, std::string_view callbackObjectName);
    static void onCallbackDefault(std::string_view jsonStr);

    static PubInvoker& invoker();
    /// None while another transport is in use.
    static PubSDKClient* client();
    /// Starts the SDK afresh, as the next run of the program finds it, over another transport if one is given.
    static void Restart(std::unique_ptr<PubClient> client = nullptr);
};

/// The game's entry: its first call installs the object that the SDK's answers go to.
class PubSDK : public PubSDKApi {
public:
    static std::optional<std::string> invoke(std::string_view apiName, std::shared_ptr<PubParam> param,
                                             PubBack callback);

    static inline bool hasInit = false;
};

/// Receives the SDK's answers, on an object kept across scenes.
class PubCallbackHolder : public engine::Component {
public:
    static void Describe(engine::Type<PubCallbackHolder>& type);

    void OnCallbackPub(std::string text);

    static inline engine::Ref<PubCallbackHolder> Instance;
};

/// The role logs that the SDK reports to the publisher.
namespace FLog {
void logLoginFinish(std::string uid);
void logSelectServer(std::string roleLevel, std::string userName, std::string serverId);
void logCreateRole(std::string roleId, std::string roleName, std::string serverId, std::string serverName);
void logEnterGame(std::string roleId, std::string roleName, std::string roleLevel, std::string serverId,
                  std::string serverName);
void logRoleLevel(std::string roleLevel, std::string serverId);
}  // namespace FLog

/// The two web operations of the SDK layer.
namespace DemoUtil {

using HttpAction = engine::Callback<void(const std::optional<std::string>& answer)>;

/// A routine for the caller to start on one of its components: the answer's text, or none when the request failed.
/// Only the address without its query is logged, and never the answer: both carry login credentials.
engine::Routine HttpGet(std::string url, HttpAction action);
/// Every byte of the UTF-8 text as "%" and two lower-case hexadecimal digits, letters and digits too.
std::string UrlEncode(std::string_view text);
void Log(std::string_view text);

}  // namespace DemoUtil

}  // namespace velk
