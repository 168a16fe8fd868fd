#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/label.h"

/// The publisher SDK's own payment screen, over everything while a payment waits for the player: what is bought, the
/// price that a real store would ask, and the plain statement that nothing is charged; pay or cancel.
namespace velk {

class SimulatedPaymentMenu : public engine::Component {
public:
    static void Describe(engine::Type<SimulatedPaymentMenu>& type);

    void Update() override;

    void onPayClick();
    void onCancelClick();
    /// Escape cancels the payment while the screen shows, before anything below it hears the key; false when hidden.
    bool OnEscape();

    engine::Ref<engine::Object> panel;  // shown while the SDK asks
    engine::Ref<engine::Label> product, price;
};

}  // namespace velk
