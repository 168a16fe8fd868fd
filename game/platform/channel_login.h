#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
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

class ChannelLogin : public engine::Referent {
public:
    using AuthCallback = engine::Callback<void(bool success)>;

    /// The check's request runs as a routine on `host`; `phpServer` is the backend's address, ending in "/".
    ChannelLogin(engine::Ref<engine::Component> host, std::string phpServer);

    /// The first call starts the SDK and its login; a later one only asks the SDK to sign in again.
    void Init(AuthCallback cbAuth, engine::Action switchAction, engine::Action logoutAction);
    void Logout();

    // The identity of an accepted login.

    const std::string& playerUID() const { return playerUID_; }
    const std::string& secret() const { return secret_; }
    const std::optional<std::string>& defaultNickname() const { return defaultNickname_; }

private:
    // The SDK's side.
    void PubsdkInit();
    void DoCheckUpdate();
    void DoSetCallbackLoginState();
    void DoLogin();
    void DoSetOauthData(const std::string& oauthStr);
    void OnLoginState(int code, const std::string& msg, const std::optional<std::string>& data);
    void DoLoginSucc(const std::optional<std::string>& data);
    void DoLoginFail();

    // The backend's side.
    void PostLoginAction();
    void DoOauthResult(const std::optional<std::string>& answer);
    void SericeCheckFinshAction();
    void InternalAuth(bool success);

    void LogEnterGame();

    engine::Ref<engine::Component> host;
    std::string phpServer;
    bool started = false;
    AuthCallback cbAuth;
    engine::Action switchUserAction;
    engine::Action onLogoutAction;

    PubParam data;            // the SDK's login data
    std::string checkSecret;  // from the channel check

    std::string playerUID_;
    std::string secret_;
    std::optional<std::string> defaultNickname_;
};

}  // namespace velk
