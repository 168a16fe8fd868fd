/*
 * Answers a purchase the balance cannot cover, or asks for a yes before one, by means of a single
 * pending action. An opener finds and opens the dialog, then stores the action and writes the
 * text. Both buttons hide the dialog and forget the action; the confirm button runs it as well.
 */
#include "game/economy/not_enough_money_dialog.h"

#include "engine/scene/object.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

void DialogNotEnoughMoney::Describe(engine::Type<DialogNotEnoughMoney>& type) {
    type.Field("label", &DialogNotEnoughMoney::label)
        .Field("label2", &DialogNotEnoughMoney::label2)
        .Message("onClickOK", &DialogNotEnoughMoney::onClickOK)
        .Message("onClickNO", &DialogNotEnoughMoney::onClickNO);
}

void DialogNotEnoughMoney::onClickOK() {
    // Taken out first because onClickNO empties cb. Running it after the close lets an action that
    // opens this same dialog again keep its new callback and stay visible.
    engine::Action action = std::move(cb);
    onClickNO();
    if (action) action();
}

void DialogNotEnoughMoney::onClickNO() {
    cb = {};
    object()->SetActive(false);
}

engine::Ref<DialogNotEnoughMoney> DialogNotEnoughMoney::OpenFor(bool gold, double missing) {
    engine::Ref<DialogNotEnoughMoney> dialog = Lox2UI::FindAndOpenDialog<DialogNotEnoughMoney>("dialog_notenoughmoney");
    // Without such a dialog the caller gets an empty reference and no action is stored.
    if (!dialog) return dialog;
    dialog->cb = engine::Action(gold ? &MainMenu::ShowGold : &MainMenu::ShowSilver);
    if (dialog->label) {
        dialog->label->SetText(
            // As the balances write gold: 12.50, and a whole amount without decimals.
            Localize::Format(gold ? "ui_notenoughtrubin" : "ui_notenoughtmoney",
                             data::TryConvert::ToStringMarketPrice(static_cast<float>(missing))));
    }
    return dialog;
}

void DialogConfirmBuy::Describe(engine::Type<DialogConfirmBuy>& type) { type.Base<DialogNotEnoughMoney>(); }

engine::Ref<DialogConfirmBuy> DialogConfirmBuy::Open(std::string question, engine::Action action) {
    engine::Ref<DialogConfirmBuy> dialog = Lox2UI::FindAndOpenDialog<DialogConfirmBuy>(kName);
    if (!dialog) return dialog;
    dialog->cb = std::move(action);
    if (dialog->label) dialog->label->SetText(std::move(question));
    return dialog;
}

}  // namespace velk
