#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

/// The login screen "LogIn": one button per login channel, of which only the second, the publisher channel, shows.
/// The phone platform opens it when the player has to choose a login; a press shows the wait and starts that login.
namespace velk {

class LoginMenu : public engine::Component {
public:
    static void Describe(engine::Type<LoginMenu>& type);

    void Wake() override;

    void onLoginVkClick();
    void onLoginPlatformDefaultClick();
    void onLoginGoogleClick();
    void onLoginGuestClick();
    void onLoginIosClick();
    void onLoginAppleClick();

    /// The channels' buttons, in the order vk, publisher, guest, Apple.
    std::vector<engine::Ref<engine::Object>> logins;

    static constexpr std::size_t kShownLogin = 1;
};

}  // namespace velk
