/*
 * Shows the publisher SDK's pending payment by polling: every Update asks the simulated SDK for
 * its offer, and the panel, product and price follow the answer. The clicks and Escape go straight
 * to the SDK and change nothing here; the panel closes at the next Update that finds no offer.
 */
#include "game/platform/simulated_payment_menu.h"

#include "engine/scene/object.h"
#include "game/core/text/localize.h"
#include "game/platform/pub_sdk.h"
#include "services/publisher/simulated_sdk.h"

namespace velk {
namespace {

// Null while there is no publisher client; Update then treats that as no offer, and the clicks do
// nothing.
services::publisher::SimulatedSdk* Sdk() {
    PubSDKClient* client = PubSDKApi::client();
    return client ? &client->sdk() : nullptr;
}

}  // namespace

void SimulatedPaymentMenu::Describe(engine::Type<SimulatedPaymentMenu>& type) {
    type.Field("panel", &SimulatedPaymentMenu::panel)
        .Field("product", &SimulatedPaymentMenu::product)
        .Field("price", &SimulatedPaymentMenu::price)
        .Message("onPayClick", &SimulatedPaymentMenu::onPayClick)
        .Message("onCancelClick", &SimulatedPaymentMenu::onCancelClick);
}

void SimulatedPaymentMenu::Update() {
    services::publisher::SimulatedSdk* sdk = Sdk();
    std::optional<services::publisher::OfferedPayment> offer = sdk ? sdk->offeredPayment() : std::nullopt;
    // SetActive is called on a change alone, not on every frame.
    if (panel && panel->activeSelf() != offer.has_value()) panel->SetActive(offer.has_value());
    if (!offer) return;
    if (product) product->SetText(offer->product);
    if (price) price->SetText(Localize::Format("ui_payment_price", offer->price));
}

void SimulatedPaymentMenu::onPayClick() {
    if (services::publisher::SimulatedSdk* sdk = Sdk()) sdk->ConfirmPayment();
}

void SimulatedPaymentMenu::onCancelClick() {
    if (services::publisher::SimulatedSdk* sdk = Sdk()) sdk->CancelPayment();
}

bool SimulatedPaymentMenu::OnEscape() {
    if (!panel || !panel->activeSelf()) return false;
    onCancelClick();
    return true;
}

}  // namespace velk
