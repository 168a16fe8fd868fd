#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "game/platform/mobile_base.h"
#include "game/platform/pub_records.h"

/// The publisher-channel login. The publisher's SDK signs the player in and hands over its account's "uid", "name"
/// and "ext"; the backend's channel check at "pubapi.php" confirms them and gives the game account "chn@" + uid a new
/// login secret, which the login request then proves. Logout, and the SDK's own account switch, run through here too.
namespace velk {

/// What the SDK knows of the player: its account, the role that its logs and payment see, and whether the last
/// channel login was accepted.
struct User {
    static PubUser& pubUser();
    static PubRole& pubRole();
    static inline bool IsLoginSuccess = false;
};

/// The SDK's side of the login: its start, update check, login-state callback, sign-in and logout. What happens on
/// each outcome is in its action lists.
class loginManager : public engine::Referent {
public:
    void PubsdkInit();
    void DoCheckUpdate();
    void DoSetCallbackLoginState();
    void DoLogin();
    void Logout();
    void DoSetOauthData(const std::string& oauthStr);
    /// A login that failed, was cancelled or could not start: the service check runs with no success.
    void DoLoginFail();

    PubParam data;  // the SDK's login data, with at least "uid", "name" and "ext"
    std::string secret;
    std::vector<engine::Action> loginAction;
    std::vector<engine::Action> sericeCheckAtion;
    std::vector<engine::Action> switchUserAction;
    std::vector<engine::Action> onLogoutAction;

private:
    void OnLoginState(int code, const std::string& msg, const std::optional<std::string>& answer);
    void DoLoginSucc(const std::optional<std::string>& answer);
};

class XChannelLogin : public MobileBase {
public:
    /// Makes the owner's kind the publisher channel. The check runs as a routine on `host`; `phpServer` is the
    /// backend's address, ending in "/". The check is signed with `signingKey`, without one with the backend
    /// client's.
    XChannelLogin(IPlatform* owner, engine::Ref<engine::Component> host, std::string phpServer,
                  std::string signingKey = {});

    /// The first call starts the SDK and its login; a later one only asks the SDK to sign in again.
    void Init(AuthCallback cbAuth, engine::Action switchAction, engine::Action logoutAction) override;
    void Logout() override;

private:
    void PostLoginAction();
    void DoOauthResult(const std::optional<std::string>& answer);
    void SericeCheckFinshAction();
    void InternalAuth(bool success);
    void LogEnterGame();

    std::string phpServer;
    std::string signingKey;
    AuthCallback _cbAuth;
    std::optional<loginManager> login;
};

}  // namespace velk
