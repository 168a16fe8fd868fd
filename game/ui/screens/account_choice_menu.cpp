/*
 * Mirrors the SDK's pending account choice into a panel of buttons. Update asks the SDK for its
 * state on each call and keeps no copy, while the click handlers pass the answer back; the panel
 * then closes on a later Update, once the SDK no longer waits.
 */
#include "game/ui/screens/account_choice_menu.h"

#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "game/platform/pub_sdk.h"
#include "services/publisher/simulated_sdk.h"

namespace velk {
namespace {

// Points into the client, which keeps ownership, so callers fetch it anew each time; null when
// there is no client.
services::publisher::SimulatedSdk* Sdk() {
    PubSDKClient* client = PubSDKApi::client();
    return client ? &client->sdk() : nullptr;
}

}  // namespace

void AccountChoiceMenu::Describe(engine::Type<AccountChoiceMenu>& type) {
    type.Field("panel", &AccountChoiceMenu::panel)
        .Field("accounts", &AccountChoiceMenu::accounts)
        .Message("onAccountClick", &AccountChoiceMenu::onAccountClick)
        .Message("onCancelClick", &AccountChoiceMenu::onCancelClick);
}

void AccountChoiceMenu::Update() {
    services::publisher::SimulatedSdk* sdk = Sdk();
    bool choosing = sdk && sdk->choosingAccount();
    if (panel && panel->activeSelf() != choosing) panel->SetActive(choosing);
    if (!choosing) return;
    std::vector<std::string> offered = sdk->offeredAccounts();
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (!accounts[i]) continue;
        // With three buttons and two accounts, buttons 0 and 1 show and button 2 is hidden.
        accounts[i]->SetActive(i < offered.size());
        engine::Ref<engine::Object> label = accounts[i]->FindDescendant("label");
        engine::Ref<engine::Label> text = label ? label->Get<engine::Label>() : nullptr;
        if (text && i < offered.size()) text->SetText(offered[i]);
    }
}

void AccountChoiceMenu::onAccountClick(int index) {
    if (services::publisher::SimulatedSdk* sdk = Sdk()) sdk->ChooseAccount(index);
}

void AccountChoiceMenu::onCancelClick() {
    if (services::publisher::SimulatedSdk* sdk = Sdk()) sdk->CancelChoice();
}

}  // namespace velk
