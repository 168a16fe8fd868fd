/*
 * Turns a press on a login button into a login on the phone platform. Each click handler hands a
 * different PlatformMobile member function to one shared helper, which raises the loading overlay
 * and then calls that function on the platform. Waking settles beforehand which of the buttons the
 * player can see.
 */
#include "game/ui/screens/login_menu.h"

#include "engine/scene/object.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/platform_mobile.h"

namespace velk {
namespace {

/// Shows the wait, then starts the login on the phone platform.
void StartLogin(void (PlatformMobile::*login)()) {
    if (Velk::OH) Velk::OH->BeginLoading(Localize::T("ui_loading_profile"));
    // The cast gives an empty reference when the platform is of another kind, and then no login is
    // called.
    if (engine::Ref<PlatformMobile> platform = Velk::SN.As<PlatformMobile>()) ((*platform).*login)();
}

}  // namespace

void LoginMenu::Describe(engine::Type<LoginMenu>& type) {
    type.Field("logins", &LoginMenu::logins)
        .Message("onLoginVkClick", &LoginMenu::onLoginVkClick)
        .Message("onLoginPlatformDefaultClick", &LoginMenu::onLoginPlatformDefaultClick)
        .Message("onLoginGoogleClick", &LoginMenu::onLoginGoogleClick)
        .Message("onLoginGuestClick", &LoginMenu::onLoginGuestClick)
        .Message("onLoginIosClick", &LoginMenu::onLoginIosClick)
        .Message("onLoginAppleClick", &LoginMenu::onLoginAppleClick);
}

void LoginMenu::Wake() {
    for (std::size_t i = 0; i < logins.size(); ++i) {
        // Empty slots are skipped but still counted, so positions keep their meaning: with four
        // entries, index 1 stays on and 0, 2 and 3 go off.
        if (logins[i]) logins[i]->SetActive(i == kShownLogin);
    }
}

void LoginMenu::onLoginVkClick() { StartLogin(&PlatformMobile::InitAsVK); }

void LoginMenu::onLoginPlatformDefaultClick() { StartLogin(&PlatformMobile::InitAsPlatformSpecific); }

void LoginMenu::onLoginGoogleClick() { StartLogin(&PlatformMobile::InitAsGoogle); }

void LoginMenu::onLoginGuestClick() { StartLogin(&PlatformMobile::InitAsGuest); }

void LoginMenu::onLoginIosClick() { StartLogin(&PlatformMobile::InitAsGameCenter); }

void LoginMenu::onLoginAppleClick() { StartLogin(&PlatformMobile::InitAsApple); }

}  // namespace velk
