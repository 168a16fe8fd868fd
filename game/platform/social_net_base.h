#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/platform/i_platform.h"

/// The base of the social-network adapters: the object to which a platform hands what depends on the network the
/// player came from, that is the login, the player's id and secret there, friends, missions and the network's pages.
/// An operation that an adapter does not support either does nothing or fails with a not-implemented error; which
/// one is fixed per operation.
namespace engine {
template <class T>
class Type;
}

namespace velk {

/// The configuration of a social adapter, a content file of its network (`config/sn/base` for the phone's).
struct SNViral {
    static void Describe(engine::Type<SNViral>& type);

    std::string group_url = "https://velk.example/community";  // the game's group page
};

class SocialNetBase : public engine::Referent {
public:
    using AuthCallback = engine::Callback<void(bool success)>;

    /// `owner` is the platform that made it, `host` the component that runs its routines.
    SocialNetBase(IPlatform* owner, engine::Ref<engine::Component> host);
    ~SocialNetBase() override = default;

    /// Starts the network's login; `cbAuth` gets its outcome.
    virtual void Init(AuthCallback cbAuth, engine::Action switchAction, engine::Action logoutAction) = 0;
    /// Sends the method to the object with a list of the player's friends who play the game.
    virtual void FillFriendsRating(engine::Ref<engine::Object> go, std::string method) = 0;
    /// The network's missions; the phone's adapters have none.
    virtual std::vector<SnMissionDesc> getMissions() = 0;
    virtual void Logout();
    /// Asks the operating system to open the address.
    virtual void OpenURL(std::string_view url);

    /// A callback that sends the message, without argument, to the object.
    static engine::Action messageToDelegate(engine::Ref<engine::Object> object, std::string message);

    // What the login fills in.

    std::optional<std::string> playerUID;
    std::optional<std::string> secret;
    std::optional<std::string> defaultNickname;  // proposed by the network
    std::optional<std::string> public_url;       // the game's public page
    std::optional<std::string> sn_url;           // the network's page
    /// The last sign-in failed for want of an answer from the game's server, not by a refusal.
    bool serverUnreachable = false;

protected:
    IPlatform* _owner;  // may be none where no platform made it
    engine::Ref<engine::Component> host;
};

}  // namespace velk
