/*
 * Signs the player in through two parties in turn: loginManager drives the publisher's SDK, and
 * XChannelLogin has the backend confirm the account that the SDK reports. They are joined by the
 * action lists that Init fills: an SDK login runs loginAction, which sends the backend check, and
 * both the check's result and an SDK failure end in sericeCheckAtion. That list carries no
 * argument, so the outcome travels in User::IsLoginSuccess, which must be set before it runs. The
 * last step calls the callback given to Init, again for each later sign-in or account switch.
 */
#include "game/platform/x_channel_login.h"

#include "engine/base/log.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/platform/pub_sdk.h"
#include "services/wire/signature.h"

namespace velk {
namespace {

// What the role logs send for role fields that nobody set.
constexpr std::string_view kDefaultServerId = "2";
constexpr std::string_view kDefaultRoleId = "123";
constexpr std::string_view kDefaultRoleLevel = "116";
constexpr std::string_view kDefaultRoleName = "Velk player";
constexpr std::string_view kDefaultServerName = "Velk";

// Absent and empty count alike. Afterwards the field holds a value, so callers may dereference it.
void FillIfEmpty(std::optional<std::string>& field, std::string_view fallback) {
    if (!field || field->empty()) field = std::string(fallback);
}

void RunAll(const std::vector<engine::Action>& actions) {
    // A copy, because an action may end the login that holds the list.
    std::vector<engine::Action> running = actions;
    for (const engine::Action& action : running) action();
}

}  // namespace

// One record for the whole process, made at the first call.
PubUser& User::pubUser() {
    static PubUser user;
    return user;
}

PubRole& User::pubRole() {
    static PubRole role;
    return role;
}

// The SDK's side.

void loginManager::PubsdkInit() {
    PubSDK::invoke("setCallbackInitState", std::make_shared<PubParam>(),
                   {this, [this](int code, const std::string& msg, const std::optional<std::string>&) {
                        if (!PubCode::isSucc(code)) {
                            // Without a login the loading screen would wait for ever: the player is sent to the
                            // login menu instead.
                            engine::LogWarning("pubsdk: the SDK failed to start ({}: {})", code, msg);
                            DoLoginFail();
                            return;
                        }
                        DoCheckUpdate();
                        engine::Log("init success");
                        // The state callback must be in place before DoLogin, which passes none of
                        // its own: OnLoginState is where the outcome arrives.
                        DoSetCallbackLoginState();
                        DoLogin();
                    }});
}

// The login does not depend on the answer. It is logged, and a refused forced update closes the
// application.
void loginManager::DoCheckUpdate() {
    PubSDK::invoke("checkUpdate", std::make_shared<PubParam>(),
                   {this, [](int code, const std::string& msg, const std::optional<std::string>& data) {
                        engine::Log("checkUpdate {} {} {}", code, msg, data.value_or(""));
                        if (code == UpdateStateCode::CANCEL_FORCE_UPDATE) {
                            engine::Log("updata Quit");
                            QuitApplication();
                        }
                    }});
}

void loginManager::DoSetCallbackLoginState() {
    PubSDK::invoke("setCallbackLoginState", std::make_shared<PubParam>(), {this, &loginManager::OnLoginState});
}

void loginManager::DoLogin() { PubSDKApi::invoke("login"); }

void loginManager::Logout() { PubSDKApi::invoke("logout"); }

// The backend's answer goes to the SDK as it came, unparsed.
void loginManager::DoSetOauthData(const std::string& oauthStr) {
    auto param = std::make_shared<PubParam>();
    param->put("oauthData", oauthStr);
    PubSDKApi::invoke("setOauthData", param);
}

void loginManager::OnLoginState(int code, const std::string&, const std::optional<std::string>& answer) {
    switch (code) {
        case LoginStateCode::LOGIN_SUCC: DoLoginSucc(answer); break;
        case LoginStateCode::SWITCH_SUCC:
            engine::Log("SWITCH_SUCC");
            // The switch actions run before DoLoginSucc replaces the login data, so the previous
            // account's data is still there while they run.
            RunAll(switchUserAction);
            DoLoginSucc(answer);
            break;
        case LoginStateCode::LOGOUT_SUCC:
            engine::Log("LOGOUT_SUCC");
            RunAll(onLogoutAction);
            // The SDK offers its account choice, which AccountChoiceMenu shows.
            DoLogin();
            break;
        // A failed logout leaves the session as it was: no action runs.
        case LoginStateCode::LOGOUT_FAIL: engine::Log("LOGOUT_FAIL"); break;
        case LoginStateCode::LOGIN_CANCEL:
        case LoginStateCode::LOGIN_FAIL:
            engine::Log("{}", code == LoginStateCode::LOGIN_CANCEL ? "LOGIN_CANCEL" : "LOGIN_FAIL");
            DoLoginFail();
            break;
        default: engine::Log("OTHER {}", code); break;
    }
}

void loginManager::DoLoginSucc(const std::optional<std::string>& answer) {
    engine::Log("Signing in for authentication...");
    // Stored before the actions run, because PostLoginAction reads the account from here. A
    // missing answer is parsed as empty text.
    data = PubParam(answer.value_or(""));
    RunAll(loginAction);
}

void loginManager::DoLoginFail() {
    // Cleared first: SericeCheckFinshAction, run from the list, reads this flag, and a success
    // left from an earlier login would be reported again.
    User::IsLoginSuccess = false;
    RunAll(sericeCheckAtion);
}

// The backend's side.

XChannelLogin::XChannelLogin(IPlatform* owner, engine::Ref<engine::Component> host, std::string phpServer,
                             std::string signingKey)
    : MobileBase(owner, std::move(host)), phpServer(std::move(phpServer)), signingKey(std::move(signingKey)) {
    // There may be no owner where no platform made this login.
    if (_owner) _owner->SetSn(snType::gpg);
}

void XChannelLogin::Init(AuthCallback cbAuth, engine::Action switchAction, engine::Action logoutAction) {
    // A second pass through the setup would add the actions again, and each outcome would then run
    // them twice. The callbacks of the first call stay in force.
    if (login) {
        login->DoLogin();
        return;
    }
    _cbAuth = std::move(cbAuth);
    login.emplace();
    // The lists are filled before PubsdkInit, since even a failed start of the SDK reports through
    // them.
    login->loginAction.push_back({this, &XChannelLogin::PostLoginAction});
    login->sericeCheckAtion.push_back({this, &XChannelLogin::SericeCheckFinshAction});
    login->switchUserAction.push_back(std::move(switchAction));
    login->onLogoutAction.push_back(std::move(logoutAction));
    login->PubsdkInit();
}

void XChannelLogin::Logout() {
    if (login) login->Logout();
    engine::Log("platfrom logout");
}

// Sends the SDK's account to the backend's check. The key is this login's own; when that is empty,
// the backend client's, if there is one. Fields that the SDK left out are sent as empty text.
void XChannelLogin::PostLoginAction() {
    PubParam& data = login->data;
    services::wire::RequestFields fields{{"name", data.get("name").value_or("")},
                                         {"uid", data.get("uid").value_or("")},
                                         {"ext", data.get("ext").value_or("")}};
    // Signed as every form is, so that only the game's own clients have accounts made.
    std::string key = signingKey.empty() && Velk::SS ? Velk::SS->signingKey() : signingKey;
    // The address carries the values URL-encoded, but the signature is made over the plain ones,
    // so the two must not be mixed up.
    std::string url = phpServer + "pubapi.php?name=" + DemoUtil::UrlEncode(fields["name"]) +
                      "&uid=" + DemoUtil::UrlEncode(fields["uid"]) + "&ext=" + DemoUtil::UrlEncode(fields["ext"]) +
                      "&sig=" + services::wire::SignFields(fields, key);
    // Without a host no routine can run the request, so the login ends at once as if the server
    // had not answered, and the player still gets an outcome.
    if (!host) {
        DoOauthResult(std::nullopt);
        return;
    }
    host->StartRoutine(DemoUtil::HttpGet(url, {this, [this](const std::optional<std::string>& answer) {
                                                   engine::Log("Login verification return");
                                                   DoOauthResult(answer);
                                               }}));
}

// Handles the end of the check, answered or not. On success it keeps the secret, fills in the user
// and role records and sends the role logs; either way it sets the success flag and then runs the
// service check.
void XChannelLogin::DoOauthResult(const std::optional<std::string>& answer) {
    engine::Log("Server verification complete");
    // A failed request has no answer, which the check then rejects like any unusable one.
    serverUnreachable = !answer;
    if (answer) login->DoSetOauthData(*answer);
    OauthInfo info(answer.value_or(""));
    if (info.isOauthSucc()) {
        login->secret = info.get("secret").value_or("");
        engine::Log("Validation results -> success: {}", info.content->toJson());
        FLog::logLoginFinish(info.content->uid.value_or(""));
        User::pubUser().uid = info.content->uid;
        User::pubUser().name = info.content->name;
        // For uid "42" the role is "42-v1". Set before LogEnterGame, whose default role id then
        // does not apply.
        User::pubRole().roleId = info.content->uid.value_or("") + "-v1";
        // Must come before the logs below: it fills the empty role fields, which they dereference
        // without a test.
        LogEnterGame();
        User::IsLoginSuccess = true;
        PubRole& role = User::pubRole();
        FLog::logSelectServer(*role.roleLevel, *role.roleName, *role.serverId);
        FLog::logCreateRole(*role.roleId, *role.roleName, *role.serverId, *role.serverName);
        FLog::logRoleLevel(*role.roleLevel, *role.serverId);
    } else {
        User::IsLoginSuccess = false;
        engine::Log("Login verification -> Feiled: {}", info.msg.value_or(""));
    }
    // The same list that DoLoginFail runs, so a backend refusal and an SDK failure reach the game
    // by one path.
    RunAll(login->sericeCheckAtion);
}

void XChannelLogin::LogEnterGame() {
    PubRole& role = User::pubRole();
    FillIfEmpty(role.serverId, kDefaultServerId);
    FillIfEmpty(role.roleId, kDefaultRoleId);
    FillIfEmpty(role.roleLevel, kDefaultRoleLevel);
    FillIfEmpty(role.roleName, kDefaultRoleName);
    FillIfEmpty(role.serverName, kDefaultServerName);
    FLog::logEnterGame(*role.roleId, *role.roleName, *role.roleLevel, *role.serverId, *role.serverName);
}

// Turns the flag left by DoOauthResult or DoLoginFail into the argument that the game's callback
// takes.
void XChannelLogin::SericeCheckFinshAction() { InternalAuth(User::IsLoginSuccess); }

void XChannelLogin::InternalAuth(bool success) {
    engine::Log("internalAuth debug log");
    if (success) {
        // For uid "42" the game account is "chn@42". After a failure these three fields keep what
        // they held.
        playerUID = "chn@" + login->data.get("uid").value_or("");
        secret = login->secret;
        defaultNickname = login->data.get("name");
    }
    // Called last, so that the receiver finds the id, secret and nickname already filled in.
    _cbAuth(success);
}

}  // namespace velk
