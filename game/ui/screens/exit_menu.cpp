#include "game/ui/screens/exit_menu.h"

#include "engine/scene/object.h"
#include "game/platform/i_platform.h"

namespace velk {

void ExitMenu::Describe(engine::Type<ExitMenu>& type) {
    // TODO(battle): OnExitButton, which leaves a battle for the menu scene, once the battle controller exists.
    type.Message("OnAppExitButton", &ExitMenu::OnAppExitButton).Message("OnCancelButton", &ExitMenu::OnCancelButton);
}

void ExitMenu::OnAppExitButton() { QuitApplication(); }

void ExitMenu::OnCancelButton() { object()->SetActive(false); }

}  // namespace velk
