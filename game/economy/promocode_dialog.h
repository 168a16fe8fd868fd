#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_input.h"

/// "dialog_code", from the options: sends a promo code as typed (request 3100). The profile applies the answer: the
/// things it gives, or the error message.
namespace velk {

class PromocodeDialog : public engine::Component {
public:
    static void Describe(engine::Type<PromocodeDialog>& type);

    engine::Ref<engine::TextInput> input;
    engine::Ref<engine::Button> button;

    /// Sends the code and closes at once.
    void onClickOk();

    void Enable() override;
};

}  // namespace velk
