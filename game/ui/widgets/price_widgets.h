#pragma once

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/fast_inventar.h"

/// The price and balance widgets that shop screens put on their buttons and headers.
namespace velk {

/// The face of a price widget. A screen sets the mode first, then the item and then the amount: the mode decides
/// which of the two later calls writes the label, so it may always make all three.
class BasePriceButton : public engine::Component {
public:
    static void Describe(engine::Type<BasePriceButton>& type);

    virtual engine::Ref<engine::Label> textLabel() const { return {}; }
    virtual void SetIsGold(bool value) { static_cast<void>(value); }
    virtual bool isGold() const { return false; }
    virtual void SetValue(int value) { static_cast<void>(value); }
    virtual void SetFi(FastInventar fi) { static_cast<void>(fi); }
};

/// A price in keys: every price text that a screen writes into the button's text label shows as the key price.
class KeyButton : public BasePriceButton {
public:
    static void Describe(engine::Type<KeyButton>& type);

    engine::Ref<engine::Label> costKeysLabel;

    engine::Ref<engine::Label> textLabel() const override { return costKeysLabel; }
};

/// An in-game price, an amount beside a currency sprite, or in platform mode the platform's price text of the pack
/// that sells the item, beside the platform's money icon.
class PriceButton : public BasePriceButton {
public:
    static void Describe(engine::Type<PriceButton>& type);

    static constexpr float kGap = 8;  // units between the sprite and the label

    engine::Ref<engine::Sprite> gold;  // the currency that it pictures is the widget's own choice
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> text;

    engine::Ref<engine::Label> textLabel() const override { return text; }
    /// True for in-game mode, false for platform mode.
    void SetIsGold(bool value) override;
    bool isGold() const override { return _ismoney; }
    /// Only in in-game mode.
    void SetValue(int value) override;
    /// Only in platform mode.
    void SetFi(FastInventar fi) override;
    /// The amount in either mode; the flag is not shown.
    void SetNonRealValue(PriceValue price);
    /// Whether the button on its object takes clicks.
    bool isEnabled() const;
    void SetIsEnabled(bool value);
    /// Centres the sprite and the label side by side about the widget's origin.
    void Reposition();
    /// Takes the first label and sprite at or below its object.
    void collect();

private:
    bool _ismoney = false;
};

/// The silver balance of a header. It follows every change of the profile's silver within a frame.
class MoneyCounter : public engine::Component {
public:
    static void Describe(engine::Type<MoneyCounter>& type);

    engine::Ref<engine::Label> label;

    void onAddClick();

    void Enable() override;
    void Update() override;

private:
    void Show(int money);
    int _playerMoney1 = 0;
    bool shown = false;
};

/// The gold balance of a header, redrawn when it is enabled and when the holdings change.
class RubyCounter : public engine::Component {
public:
    static void Describe(engine::Type<RubyCounter>& type);

    engine::Ref<engine::Label> label;

    void onAddRubyClick();
    void ItemsCubesUpdate();

    void Enable() override { ItemsCubesUpdate(); }
};

}  // namespace velk
