#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The VIP dialog: VIP option 2 for keys, and how long the player's VIP still runs. Its real-money button stays
/// hidden, as the store sells no VIP. Beside it the key balance, and the small price widget of real-money prices.
namespace velk {

class VIPDialog30 : public engine::Component {
public:
    static void Describe(engine::Type<VIPDialog30>& type);

    static constexpr int kOption = 2;  // the offer that the dialog sells

    engine::Ref<engine::Object> activate;   // while VIP does not run
    engine::Ref<engine::Object> vipactive;  // while it runs
    engine::Ref<engine::Label> givesLabel;  // the share more that VIP pays in every battle
    engine::Ref<engine::Label> expireLabel;
    engine::Ref<engine::Object> buttonBuy;  // real money; holds a RealPriceButton
    engine::Ref<engine::Object> buttonKey;  // keys; carries a KeyButton

    void Enable() override;
    void EventBuyVIPDone();
    /// `store`: the real-money button, else the key button.
    void onBuyClick(bool store);

    /// The time left until `end` on the game clock: empty for 1 (without end), the unlimited text beyond 30 days,
    /// else the days, or the hours and minutes, left.
    static std::string ExpriteTime(float end);
    /// Whether VIP runs now.
    static bool Running();

private:
    void Redraw();
};

/// The player's keys: the count of the catalogue's key item.
class KeyCounter : public engine::Component {
public:
    static void Describe(engine::Type<KeyCounter>& type);

    engine::Ref<engine::Label> label;

    void Wake() override;
    void Enable() override { Invalidate(); }
    void ItemsCubesUpdate() { Invalidate(); }
    void Invalidate();

private:
    int _itemId = -1;
};

/// A price in the store's money, with the platform's currency icon or, without one, its currency name.
class RealPriceButton : public engine::Component {
public:
    static void Describe(engine::Type<RealPriceButton>& type);

    std::string str = "{0}";  // the format, {0} the price
    engine::Ref<engine::UiTexture> gold;
    engine::Ref<engine::Label> text;
    bool center = false;  // text and icon centred as one group

    void Start() override;
    void Update() override;
    void SetValue(int value);
    void SetValueStr(std::string value);
    void Reposition();
};

}  // namespace velk
