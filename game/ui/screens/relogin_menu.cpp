/*
 * Decides when the scene starts whether a stored login is used again or the player has to choose.
 * A stored kind goes straight on to the start-up loader; otherwise the loading overlay is taken
 * down.
 */
#include "game/ui/screens/relogin_menu.h"

#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/backend/load_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"

namespace velk {

void ReloginMenu::LoginDone() {
    if (Velk::GPS) Velk::GPS->LoginDone();
}

void ReloginMenu::Describe(engine::Type<ReloginMenu>& type) { type.Base<engine::Component>(); }

void ReloginMenu::Start() {
    if (engine::Preferences::Has("socialmenu.sn2")) {
        engine::Log("Only Restar");
        LoginDone();
        // The overlay is left alone on this path, because the profile loads next.
        return;
    }
    engine::Log("UID:{}", Velk::SN ? Velk::SN->playerUID() : "");
    if (Velk::OH) Velk::OH->EndLoading();
}

}  // namespace velk
