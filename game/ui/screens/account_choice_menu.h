#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

/// The publisher SDK's own account choice, which its first sign-in after a logout offers: a button for each account
/// that it offers, and cancel. It shows while the SDK waits for the choice.
namespace velk {

class AccountChoiceMenu : public engine::Component {
public:
    static void Describe(engine::Type<AccountChoiceMenu>& type);

    void Update() override;

    void onAccountClick(int index);
    void onCancelClick();

    /// Shown while the SDK asks.
    engine::Ref<engine::Object> panel;
    /// One button per offered account, in the SDK's order; its descendant "label" shows the account's name.
    std::vector<engine::Ref<engine::Object>> accounts;
};

}  // namespace velk
