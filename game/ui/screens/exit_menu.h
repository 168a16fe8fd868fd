#pragma once

#include "engine/scene/component.h"

/// The exit dialog "dialog_exit" that Escape toggles on the menus: leave the application, or stay. In a battle it is
/// the game menu's question "EXIT_MENU": leave the battle for the menus, or stay.
namespace velk {

class ExitMenu : public engine::Component {
public:
    static void Describe(engine::Type<ExitMenu>& type);

    void OnAppExitButton();
    void OnExitButton();
    void OnCancelButton();
};

}  // namespace velk
