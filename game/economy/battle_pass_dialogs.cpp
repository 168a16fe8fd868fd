/*
 * Runs two dialogs that spend gold, one for the pass and one for pass experience. Each writes its
 * price on opening; a click compares the price with playerMoney3 and either sends the purchase or
 * opens the not-enough-money dialog with the shortfall. In the experience dialog the counter
 * drives RecountLevels, which sets _additionalLevels and then _currentPrice, and the click relies
 * on both being up to date. The server's answer to an experience purchase goes through the static
 * ApplyAnswer into the profile, and the "ItemsCubesUpdate" broadcast then closes the dialog.
 */
#include "game/economy/battle_pass_dialogs.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/economy/not_enough_money_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/widgets/selectors.h"

namespace velk {
namespace {

constexpr int kPassItem = BattlePass::kPassItem;
// Column of the pass's row in the price table. Price() reads it and OnBuyClick sends it, so the
// price shown and the tariff bought stay the same one.
constexpr int kPassTariff = 4;

/// Tells how much gold is missing, with the way to the store's gold page; nothing is sent.
void NotEnoughGold(float missing) { DialogNotEnoughMoney::OpenFor(true, missing); }

void Close(engine::Component& dialog) { dialog.object()->SetActive(false); }

}  // namespace

// The pass.

void BattlepassDialog::Describe(engine::Type<BattlepassDialog>& type) {
    type.Field("_BuyForGoldButton", &BattlepassDialog::_BuyForGoldButton)
        .Field("_priceLabel", &BattlepassDialog::_priceLabel)
        .Message("OnBuyClick", &BattlepassDialog::OnBuyClick);
}

// A missing profile, row or tariff gives 0, which OnBuyClick takes as no price.
int BattlepassDialog::Price() {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || kPassItem >= std::ssize(profile->specItemsPrice1)) return 0;
    const auto& tariffs = profile->specItemsPrice1[kPassItem];
    return kPassTariff < std::ssize(tariffs) ? tariffs[kPassTariff].amount : 0;
}

void BattlepassDialog::Enable() {
    if (Velk::GPS && _priceLabel) _priceLabel->SetText(std::to_string(Price()));
}

void BattlepassDialog::OnBuyClick() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    int price = Price();
    // Without this stop a price of 0 would pass the balance test below and send a purchase for
    // nothing.
    if (price <= 0) {
        engine::LogError("The battle pass has no price");
        return;
    }
    if (profile->playerMoney3 >= static_cast<float>(price)) {
        profile->BuySpecItem(kPassItem, kPassTariff, Velk::IS ? Velk::IS->object() : nullptr, "BuySpecItemDone");
        Close(*this);
    } else {
        // At a price of 500 and a balance of 320 the dialog is told that 180 is missing.
        NotEnoughGold(static_cast<float>(price) - profile->playerMoney3);
    }
}

// The levels.

void BattlepassLvlUpDialog::Describe(engine::Type<BattlepassLvlUpDialog>& type) {
    type.Field("_lvlLabel", &BattlepassLvlUpDialog::_lvlLabel)
        .Field("_fillSprite", &BattlepassLvlUpDialog::_fillSprite)
        .Field("_expLabel", &BattlepassLvlUpDialog::_expLabel)
        .Field("_priceLabel", &BattlepassLvlUpDialog::_priceLabel)
        .Field("_buyButton", &BattlepassLvlUpDialog::_buyButton)
        .Field("_lvlCounter", &BattlepassLvlUpDialog::_lvlCounter)
        .Field("_boughtLabel", &BattlepassLvlUpDialog::_boughtLabel)
        .Message("OnLevelUpClick", &BattlepassLvlUpDialog::OnLevelUpClick)
        .Message("ItemsCubesUpdate", &BattlepassLvlUpDialog::ItemsCubesUpdate);
}

// Rounds up to whole gold: one level at a multiplier of 0.333 comes to 33.3, so 34 is asked.
float BattlepassLvlUpDialog::LevelsPrice(int levels, float multiplier) {
    return std::ceil(multiplier * static_cast<float>(levels * kLevelExperience));
}

void BattlepassLvlUpDialog::Enable() {
    if (!Velk::GPS) return;
    RedrawLine();
    BattlePass pass(*Velk::GPS.get());
    std::shared_ptr<SeasonConfigObj> season = pass.CurrentSeason();
    int cards = season ? static_cast<int>(season->cards.size()) : 0;
    if (_lvlCounter) {
        _lvlCounter->SetMinCount(1);
        // With 30 cards and next at 12 the counter goes up to 18. The floor of 1 keeps the range
        // from turning over when there is no season or the last card is reached.
        _lvlCounter->SetMaxCount(std::max(1, cards - pass.GetNextBattlepassCard(false)));
        _lvlCounter->SetCount(1);
        // Added after the count is set, so RecountLevels is called by hand at the end. Disable
        // removes it; otherwise each opening would add another handler.
        _lvlCounter->OnCountChanged.Add(this, &BattlepassLvlUpDialog::RecountLevels);
    }
    if (_buyButton) _buyButton->SetIsEnabled(true);
    RecountLevels();
}

void BattlepassLvlUpDialog::Disable() {
    if (_lvlCounter) _lvlCounter->OnCountChanged.Remove(this);
}

void BattlepassLvlUpDialog::RedrawLine() {
    if (!Velk::GPS) return;
    BattlePass pass(*Velk::GPS.get());
    int next = pass.GetNextBattlepassCard(false);
    float lo = static_cast<float>(pass.BPCardExp(next - 1)), hi = static_cast<float>(pass.BPCardExp(next));
    float current = static_cast<float>(Velk::GPS->battlepassExp) - lo, need = hi - lo;
    // Between cards at 300 and 500 experience, 350 gives 50 of 200 and a quarter of the bar. A
    // span of 0 or less fills it, which also avoids the division.
    if (_fillSprite) _fillSprite->fillAmount = need > 0 ? std::clamp(current / need, 0.f, 1.f) : 1;
    RedrawLvl(current, need);
}

void BattlepassLvlUpDialog::RedrawLvl(float currentExp, float needExp) {
    if (_expLabel) _expLabel->SetText(fmt::format("{}/{}", currentExp, needExp));
    int next = Velk::GPS ? BattlePass(*Velk::GPS.get()).GetNextBattlepassCard(false) : 0;
    if (_lvlLabel) _lvlLabel->SetText(std::to_string(next));
}

void BattlepassLvlUpDialog::RecountLevels() {
    _additionalLevels = _lvlCounter ? _lvlCounter->Count() : 1;
    int bought = _additionalLevels * kLevelExperience;
    // A step is 100 experience, not a card: the cards lie ever further apart, so the dialog names the level that
    // the experience reaches.
    int next = 0, reached = 0;
    if (Velk::GPS) {
        BattlePass pass(*Velk::GPS.get());
        next = pass.GetNextBattlepassCard(false);
        reached = pass.NextCardAt(Velk::GPS->battlepassExp + bought);
    }
    if (_lvlLabel) _lvlLabel->SetText(fmt::format("{0} [33cc33]> {1}[-]", next, reached));
    if (_boughtLabel) _boughtLabel->SetText(Localize::Format("ui_bp_exptobuy", bought));
    RecountPrice();
}

void BattlepassLvlUpDialog::RecountPrice() {
    std::shared_ptr<SeasonConfigObj> season = Velk::GPS ? BattlePass(*Velk::GPS.get()).CurrentSeason() : nullptr;
    _currentPrice = LevelsPrice(_additionalLevels, season ? season->ExpPriceMultiplier() : 1);
    if (_priceLabel) _priceLabel->SetText(fmt::format("{}", static_cast<long long>(_currentPrice)));
}

void BattlepassLvlUpDialog::OnLevelUpClick() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    if (_currentPrice > profile->playerMoney3) {
        NotEnoughGold(_currentPrice - profile->playerMoney3);
        return;
    }
    // Off while the request is under way, so a second click can't buy twice; ItemsCubesUpdate or
    // the next Enable turns it on.
    if (_buyButton) _buyButton->SetIsEnabled(false);
    services::wire::RequestFields fields{
        {"deltaexp", fmt::format("{}", static_cast<float>(_additionalLevels * kLevelExperience))}};
    // The callback holds no pointer to the dialog: it writes the profile, refreshes the cards and
    // only then broadcasts, so listeners redraw from the new state.
    profile->Request(ServerRequestCode::LvlUpBattlepass, fields,
                     ServerCallback(profile,
                                    [](const std::string& answer) {
                                        if (!ApplyAnswer(answer) || !Velk::GPS) return;
                                        BattlePass(*Velk::GPS.get()).RefreshBattlepassCards();
                                        Velk::SendMonoMessage("ItemsCubesUpdate");
                                    }),
                     false);
}

// An answer of "1450;320" sets 1450 experience and 320 gold. The experience is checked before
// anything is written, so a bad one leaves the profile as it was.
bool BattlepassLvlUpDialog::ApplyAnswer(std::string_view answer) {
    GameParamsScript* profile = Velk::GPS.get();
    std::vector<std::string> fields = engine::Split(answer, ';');
    std::optional<int> experience = fields.empty() ? std::nullopt : engine::ParseInt(fields[0]);
    if (!profile || !experience) {
        engine::LogError("The level purchase answer \"{}\" is malformed", answer);
        return false;
    }
    profile->battlepassExp = *experience;
    std::optional<double> gold = fields.size() > 1 ? engine::ParseDouble(fields[1]) : std::nullopt;
    if (gold) {
        profile->playerMoney3 = static_cast<float>(*gold);
    } else {
        engine::LogError("The level purchase answer \"{}\" has no gold balance; the balance is kept", answer);
    }
    return true;
}

void BattlepassLvlUpDialog::ItemsCubesUpdate() {
    if (_buyButton) _buyButton->SetIsEnabled(true);
    if (object()->activeSelf()) Close(*this);
}

}  // namespace velk
