/*
 * Handles the dialog's answers. Leaving takes one of two routes, depending on whether a battle
 * controller exists.
 */
#include "game/ui/screens/exit_menu.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"

namespace velk {

void ExitMenu::Describe(engine::Type<ExitMenu>& type) {
    type.Message("OnAppExitButton", &ExitMenu::OnAppExitButton)
        .Message("OnExitButton", &ExitMenu::OnExitButton)
        .Message("OnCancelButton", &ExitMenu::OnCancelButton);
}

void ExitMenu::OnAppExitButton() { QuitApplication(); }

void ExitMenu::OnExitButton() {
    object()->SetActive(false);
    // A battle ends as an exit, which reports it before it leaves.
    if (Velk::BCS) {
        // The battle controller takes over the whole exit, so the return keeps the room and scene
        // steps below from running as well.
        Velk::BCS->ExitToMainMenu();
        return;
    }
    // Outside a room there is nothing to leave, and the menu scene loads directly.
    if (OrdaneNetwork::inRoom()) OrdaneNetwork::LeaveRoom();
    engine::LoadScene("MainMenu");
}

void ExitMenu::OnCancelButton() { object()->SetActive(false); }

}  // namespace velk
