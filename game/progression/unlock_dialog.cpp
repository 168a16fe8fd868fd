/*
 * Runs two dialogs that spend playerMoney on an unlock: UnlockDialog derives the price from the
 * level an item needs, UnlockMissionDialog uses a preset amount. Both compare the price with the
 * money, lead elsewhere when it falls short, and otherwise send a LevelUnlock request and close
 * without waiting. UnlockDialog also takes the answer, in onUnlocked.
 */
#include "game/progression/unlock_dialog.h"
#include "game/economy/not_enough_money_dialog.h"

#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/progression/weapon_exp.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {

void UnlockDialog::Describe(engine::Type<UnlockDialog>& type) {
    type.Field("label", &UnlockDialog::label)
        .Field("price", &UnlockDialog::price)
        .Field("needLevel", &UnlockDialog::needLevel)
        .Field("itemCode", &UnlockDialog::itemCode)
        .Message("onUnlock", &UnlockDialog::onUnlock)
        .Message("onUnlocked", &UnlockDialog::onUnlocked);
}

// Call this before the dialog is used: the needLevel set here drives the price shown, the check
// and the amount applied later. Without an inventory, level and price are 0.
void UnlockDialog::SetFi(FastInventar value) {
    _fi = value;
    needLevel = Velk::IS ? Velk::IS->needLevel(value) : 0;
    if (label) label->SetText(Localize::Format("need_level", needLevel));
    if (price) price->SetText(std::to_string(Velk::IS ? Velk::IS->needLevelPrice(needLevel) : 0));
}

void UnlockDialog::onUnlock() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !Velk::IS) return;
    int cost = Velk::IS->needLevelPrice(needLevel);
    // With a cost of 500 and 350 in hand, the shortfall passed on is 150; having exactly the cost
    // is enough.
    if (profile->playerMoney < cost) {
        object()->SetActive(false);
        DialogNotEnoughMoney::OpenFor(false, static_cast<double>(cost - profile->playerMoney));
        return;
    }
    data::LevelUnlock::Send(itemCode, Velk::IS->needLevel(_fi), cost);
    object()->SetActive(false);
}

void UnlockDialog::onUnlocked(const std::string& answer) {
    // The cost is worked out anew from needLevel, which must therefore stay unchanged between
    // request and answer.
    data::LevelUnlock::Apply(answer, Velk::IS ? Velk::IS->needLevelPrice(needLevel) : 0);
}

void UnlockMissionDialog::Describe(engine::Type<UnlockMissionDialog>& type) {
    type.Field("label", &UnlockMissionDialog::label)
        .Field("price", &UnlockMissionDialog::price)
        .Field("needGold", &UnlockMissionDialog::needGold)
        .Field("itemCode", &UnlockMissionDialog::itemCode)
        .Message("onUnlock", &UnlockMissionDialog::onUnlock);
}

// The price text is written only here, so needGold must be set before the dialog is enabled.
void UnlockMissionDialog::Enable() {
    if (label) label->SetText(Localize::T("ms_unlock"));
    if (price) price->SetText(std::to_string(needGold));
}

void UnlockMissionDialog::onUnlock() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    // The amount is weighed against playerMoney, whatever the field's name suggests.
    if (profile->playerMoney < needGold) {
        object()->SetActive(false);
        MainMenu::ShowSilver();
        return;
    }
    data::LevelUnlock::Send(itemCode, needGold, needGold);
    object()->SetActive(false);
}

}  // namespace velk
