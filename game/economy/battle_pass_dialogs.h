#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The two dialogs of the battle pass screen that spend gold: "dialog_battlepassBuy" buys the pass of the running
/// season, "dialog_battlepasslvlup" buys pass experience in steps of 100, and says how much and which level it reaches.
namespace velk {

class IncDecButton;

class BattlepassDialog : public engine::Component {
public:
    static void Describe(engine::Type<BattlepassDialog>& type);

    engine::Ref<engine::Button> _BuyForGoldButton;
    engine::Ref<engine::Label> _priceLabel;

    /// The pass's price in gold, from the special-item price table.
    static int Price();
    void OnBuyClick();

    void Enable() override;
};

class BattlepassLvlUpDialog : public engine::Component {
public:
    static void Describe(engine::Type<BattlepassLvlUpDialog>& type);

    static constexpr int kLevelExperience = 100;

    engine::Ref<engine::Label> _lvlLabel;
    engine::Ref<engine::Sprite> _fillSprite;
    engine::Ref<engine::Label> _expLabel;
    engine::Ref<engine::Label> _priceLabel;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<IncDecButton> _lvlCounter;
    engine::Ref<engine::Label> _boughtLabel;  // the experience that the steps counted buy
    int _additionalLevels = 1;
    float _currentPrice = 0;

    /// Gold for a number of levels at the season's multiplier.
    static float LevelsPrice(int levels, float multiplier);
    /// The level purchase answer "experience;gold" into the profile; false, and nothing changed, when the
    /// experience does not read. A gold field that does not read keeps the balance.
    static bool ApplyAnswer(std::string_view answer);

    void RedrawLine();
    /// The experience inside the level over the level's span, and the level reached.
    void RedrawLvl(float currentExp, float needExp);
    void RecountLevels();
    void RecountPrice();
    void OnLevelUpClick();
    /// The broadcast "ItemsCubesUpdate": the dialog closes and takes clicks again.
    void ItemsCubesUpdate();

    void Enable() override;
    void Disable() override;
};

}  // namespace velk
