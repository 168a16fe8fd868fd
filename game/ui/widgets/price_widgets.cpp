/*
 * Shows prices on buttons and the player's balances in counters. SetIsGold picks a price button's
 * face, the gold sprite or the platform's money icon, and that choice decides whether SetValue or
 * SetFi has an effect, so it comes first. MoneyCounter watches its balance in every frame, while
 * RubyCounter rewrites its label when the ItemsCubesUpdate message arrives.
 */
#include "game/ui/widgets/price_widgets.h"

#include "engine/widgets/button.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

void BasePriceButton::Describe(engine::Type<BasePriceButton>& type) { type.Base<engine::Component>(); }

void KeyButton::Describe(engine::Type<KeyButton>& type) {
    type.Base<BasePriceButton>().Field("costKeysLabel", &KeyButton::costKeysLabel);
}

void PriceButton::Describe(engine::Type<PriceButton>& type) {
    type.Base<BasePriceButton>()
        .Field("gold", &PriceButton::gold)
        .Field("tx", &PriceButton::tx)
        .Field("text", &PriceButton::text)
        .Message("collect", &PriceButton::collect)
        .Message("Reposition", &PriceButton::Reposition);
}

void PriceButton::SetIsGold(bool value) {
    _ismoney = value;
    if (gold) gold->object()->SetActive(value);
    if (!tx) return;
    tx->object()->SetActive(!value);
    if (value || !Velk::SN) return;
    // The platform keeps its icon for the whole run; the widget only borrows it.
    const engine::Texture* icon = Velk::SN->moneyIconTx();
    // The pointer is built on an empty owner: it carries the address without a reference count, so
    // dropping it does not free the texture.
    tx->texture =
        std::shared_ptr<engine::Texture>(std::shared_ptr<engine::Texture>(), const_cast<engine::Texture*>(icon));
}

// Ignored while the platform's icon shows; SetFi writes the label then.
void PriceButton::SetValue(int value) {
    if (_ismoney && text) text->SetText(std::to_string(value));
}

void PriceButton::SetFi(FastInventar fi) {
    if (!_ismoney && text && Velk::SN) text->SetText(Velk::SN->MoneyNameItem(fi));
}

// Writes the amount whichever face is showing.
void PriceButton::SetNonRealValue(PriceValue price) {
    if (text) text->SetText(std::to_string(price.amount));
}

// An object without a Button counts as disabled.
bool PriceButton::isEnabled() const {
    engine::Ref<engine::Button> button = object()->Get<engine::Button>();
    return button && button->isEnabled();
}

void PriceButton::SetIsEnabled(bool value) {
    if (engine::Ref<engine::Button> button = object()->Get<engine::Button>()) button->SetIsEnabled(value);
}

void PriceButton::Reposition() {
    if (!text || !gold) return;
    float wS = gold->size.x;
    float wL = text->size.x;
    // Centres sprite, gap and text as one row around x 0. If kGap were 10, a sprite of 20 and a
    // text of 50 would start at -40, with their centres at -30 and 15.
    float left = -(wS + wL + kGap) / 2;
    gold->object()->SetLocalPosition({left + wS / 2, 0, 0});
    text->object()->SetLocalPosition({left + wS + kGap + wL / 2, 0, 0});
}

void PriceButton::collect() {
    text = object()->GetInChildren<engine::Label>(engine::Search::All);
    gold = object()->GetInChildren<engine::Sprite>(engine::Search::All);
}

void MoneyCounter::Describe(engine::Type<MoneyCounter>& type) {
    type.Field("label", &MoneyCounter::label).Message("onAddClick", &MoneyCounter::onAddClick);
}

void MoneyCounter::onAddClick() { MainMenu::ShowSilver(); }

void MoneyCounter::Enable() {
    // Fills the label on the first enabling, before an Update has run; later changes are left to
    // Update.
    if (!shown && Velk::GPS) Show(Velk::GPS->playerMoney);
}

void MoneyCounter::Update() {
    if (!Velk::GPS) return;
    // The text is rebuilt only when the balance differs from the one last shown. The flag covers
    // the first time, when there is no number to compare with.
    if (!shown || Velk::GPS->playerMoney != _playerMoney1) Show(Velk::GPS->playerMoney);
}

void MoneyCounter::Show(int money) {
    _playerMoney1 = money;
    shown = true;
    if (label) label->SetText(std::to_string(money));
}

void RubyCounter::Describe(engine::Type<RubyCounter>& type) {
    type.Field("label", &RubyCounter::label)
        .Message("onAddRubyClick", &RubyCounter::onAddRubyClick)
        .Message("ItemsCubesUpdate", &RubyCounter::ItemsCubesUpdate);
}

void RubyCounter::onAddRubyClick() { MainMenu::ShowGold(); }

void RubyCounter::ItemsCubesUpdate() {
    if (label && Velk::GPS) label->SetText(data::TryConvert::ToStringMarketPrice(Velk::GPS->playerMoney3));
}

}  // namespace velk
