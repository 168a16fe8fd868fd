/*
 * Builds the bank's tiles from the gold exchange table and starts a payment when one is clicked.
 * Wake() makes the tiles once, in reverse row order, and onBuy() turns a position back into its
 * row by the same rule, so the two must change together. Refresh() rewrites the tiles' texts
 * whenever the bank opens or the player's money changes.
 */
#include "game/economy/bank_menu.h"

#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/offer_box.h"
#include "game/platform/i_platform.h"
#include "game/platform/velk_analytics.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

// Places within a row of exchangeSpec: the gold before any bonus, and the gold really offered.
constexpr int kGoldColumn = 1;
constexpr int kTotalColumn = 3;
constexpr float kOfferShare = 0.5f;  // of the total, the amount struck out beside a bank offer's row

// Without the profile the table counts as empty, so no tiles are made.
int Rows() { return Velk::GPS ? static_cast<int>(Velk::GPS->exchangeSpec.size()) : 0; }

// As the balances write gold: 12.50, and a whole 80.
std::string GoldText(float value) { return data::TryConvert::ToStringMarketPrice(value); }

}  // namespace

void BankButtonItem::Describe(engine::Type<BankButtonItem>& type) {
    type.Field("index", &BankButtonItem::index)
        .Field("money1", &BankButtonItem::money1)
        .Field("money2", &BankButtonItem::money2)
        .Field("moneyold", &BankButtonItem::moneyold)
        .Field("moneyName", &BankButtonItem::moneyName)
        .Field("tx", &BankButtonItem::tx)
        .Field("txBucks", &BankButtonItem::txBucks);
}

void BankButtonItem::Invalidate() {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || index < 0 || index >= Rows()) return;
    // The currency is shown either as an icon or by name: the platform's icon hides the name
    // label, and its absence hides the icon.
    const engine::Texture* icon = Velk::SN && Velk::SN->hasMoneyIcon() ? Velk::SN->moneyIconTx() : nullptr;
    if (tx) tx->object()->SetActive(icon != nullptr);
    if (moneyName) {
        moneyName->object()->SetActive(icon == nullptr);
        moneyName->SetText(Velk::SN ? Velk::SN->moneyName() : std::string());
    }
    if (txBucks) txBucks->texture = picture;
    if (money1) money1->SetText(Velk::SN ? Velk::SN->MoneyValueStr(index) : std::string());
    const std::array<float, 4>& row = profile->exchangeSpec[index];
    float amount = row[kTotalColumn];
    // For a total of 80, a bank offer strikes out 40; without an offer the row's own gold column
    // is the old amount. Where that equals the total, the label is hidden below.
    float old = data::OfferBox::InBank(index) ? amount * kOfferShare : row[kGoldColumn];
    if (money2) money2->SetText(GoldText(amount));
    if (moneyold) {
        moneyold->SetText(GoldText(old));
        moneyold->object()->SetActive(old != amount);
    }
}

void StrikeOut::Describe(engine::Type<StrikeOut>& type) { type.Field("line", &StrikeOut::line); }

void StrikeOut::LateUpdate() {
    engine::Ref<engine::Label> label = object()->Get<engine::Label>();
    // Laying out text costs work, so the line is measured again only when the text differs from
    // the one last measured.
    if (!label || !line || label->text() == struck) return;
    constexpr float kOverhang = 4;  // units on both ends
    struck = label->text();
    // Measured in units, as the line is sized; a frame that is not drawn lays nothing out.
    line->size.x = label->LayoutNow(1).size.x + kOverhang;
}

void BankMenu::Describe(engine::Type<BankMenu>& type) {
    type.Field("bankitem", &BankMenu::bankitem)
        .Field("panel", &BankMenu::panel)
        .Field("firstTwice", &BankMenu::firstTwice)
        .Field("pictures", &BankMenu::pictures)
        .Message("EventUpdatePlayerMoney", &BankMenu::EventUpdatePlayerMoney)
        .Message("onBuy", &BankMenu::onBuy);
}

void BankMenu::Wake() {
    if (!bankitem || !panel) return;
    int count = Rows();
    for (int i = 0; i < count; ++i) {
        engine::Ref<engine::Object> made = engine::Instantiate(bankitem, panel);
        made->SetName("row" + std::to_string(i));
        made->SetActive(true);
        engine::Ref<engine::Button> button = made->Get<engine::Button>();
        if (engine::Ref<BankButtonItem> item = made->Get<BankButtonItem>()) {
            // With six rows, tile 0 gets row 5 and tile 5 gets row 0.
            item->index = count - 1 - i;
            // A row beyond the end of the pictures keeps an empty picture.
            if (item->index < std::ssize(pictures)) item->picture = pictures[item->index];
        }
        // Pushed even when the tile has no button, so that places in the list still match tile
        // positions and its size still equals the row count, as onBuy() needs.
        buttons.push_back(button);
        if (button) button->click.Add(this, [this, i] { onBuy(i); });
    }
    if (engine::Ref<engine::Grid> grid = panel->Get<engine::Grid>()) grid->Reposition();
}

void BankMenu::Enable() {
    Lox2UI::CloseAllDialogs();
    Refresh();
}

void BankMenu::Start() { Refresh(); }

// The money refresh follows a payment's success message, which stays open over the redrawn bank.
void BankMenu::EventUpdatePlayerMoney() { Refresh(); }

void BankMenu::Refresh() {
    // A money message may come while the bank is closed; Enable() refreshes it on opening.
    if (!object()->active()) return;
    for (const engine::Ref<engine::Button>& button : buttons) {
        if (engine::Ref<BankButtonItem> item = button ? button->object()->Get<BankButtonItem>() : nullptr) {
            item->Invalidate();
        }
    }
    if (firstTwice) firstTwice->SetActive(Velk::GPS && Velk::GPS->playerVoices < 1);
}

void BankMenu::onBuy(int position) {
    // The reverse of the numbering in Wake(): with six tiles, position 0 buys row 5.
    int row = static_cast<int>(buttons.size()) - 1 - position;
    if (row < 0 || row >= std::ssize(buttons) || !Velk::SN) return;
    // The outcome is addressed to "PaymentAnswer" on the inventory's object, not to this menu.
    Velk::SN->ShowPayment(row, Velk::IS ? Velk::IS->object() : nullptr, "PaymentAnswer");
    VelkAnalytics::SendStat("monet" + std::to_string(row));
}

}  // namespace velk
