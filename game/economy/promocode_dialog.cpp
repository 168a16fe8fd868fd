/*
 * Hands the typed code to the backend script, starting from an empty field at each enable.
 */
#include "game/economy/promocode_dialog.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/velk.h"

namespace velk {

void PromocodeDialog::Describe(engine::Type<PromocodeDialog>& type) {
    type.Field("input", &PromocodeDialog::input)
        .Field("button", &PromocodeDialog::button)
        .Message("onClickOk", &PromocodeDialog::onClickOk);
}

void PromocodeDialog::Enable() {
    // Closing only deactivates the object, so the last code could otherwise reappear.
    if (input) input->SetValue("");
}

void PromocodeDialog::onClickOk() {
    // Empty input is passed on too; without GPS or the field, the dialog just closes.
    if (Velk::GPS && input) Velk::GPS->SendSupportCode(input->value());
    object()->SetActive(false);
}

}  // namespace velk
