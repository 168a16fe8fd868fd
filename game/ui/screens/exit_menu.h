#pragma once

#include "engine/scene/component.h"

/// The exit dialog "dialog_exit" that Escape toggles on the menus: leave the application, or stay.
namespace velk {

class ExitMenu : public engine::Component {
public:
    static void Describe(engine::Type<ExitMenu>& type);

    void OnAppExitButton();
    void OnCancelButton();
};

}  // namespace velk
