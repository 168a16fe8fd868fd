#pragma once

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/widgets/label.h"

/// "dialog_notenoughmoney": the shared answer of a purchase that the balance cannot cover. The opener writes the
/// message with the amount missing and the action of its confirm button, as a rule the store's page of that currency.
namespace velk {

class DialogNotEnoughMoney : public engine::Component {
public:
    static void Describe(engine::Type<DialogNotEnoughMoney>& type);

    engine::Action cb;  // may be empty
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> label2;  // the editor's own text

    /// Runs the action, then closes as the cancel button does.
    void onClickOK();
    /// Forgets the action and closes.
    void onClickNO();

    /// Opens the dialog for a shortfall in gold or silver, whose confirmation opens the store on that currency.
    static engine::Ref<DialogNotEnoughMoney> OpenFor(bool gold, double missing);
};

/// "dialog_confirm_buy": a yes or no to a purchase, with the opener's question and the action that its yes runs.
/// It behaves as the shortfall dialog does.
class DialogConfirmBuy : public DialogNotEnoughMoney {
public:
    static void Describe(engine::Type<DialogConfirmBuy>& type);

    static constexpr std::string_view kName = "dialog_confirm_buy";

    static engine::Ref<DialogConfirmBuy> Open(std::string question, engine::Action action);
};

}  // namespace velk
