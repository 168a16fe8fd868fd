#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The bank: one tile for each of the six rows of the gold exchange table, an amount of gold for a store price, each
/// bought through the platform's payment. The first tile shows the last row, so the largest amount leads.
namespace velk {

/// One bank tile: the row's store price, its gold with the amount it was before a bonus or offer struck out, and the
/// row's picture.
class BankButtonItem : public engine::Component {
public:
    static void Describe(engine::Type<BankButtonItem>& type);

    int index = 0;                             // the row of the exchange table
    std::shared_ptr<engine::Texture> picture;  // of the row, given by the bank
    engine::Ref<engine::Label> money1, money2, moneyold, moneyName;
    engine::Ref<engine::UiTexture> tx, txBucks;

    void Invalidate();
};

/// A line through its label's printed text, as long as the text.
class StrikeOut : public engine::Component {
public:
    static void Describe(engine::Type<StrikeOut>& type);

    engine::Ref<engine::Sprite> line;

    void LateUpdate() override;

private:
    std::string struck;  // the text that the line was measured for
};

class BankMenu : public engine::Component {
public:
    static void Describe(engine::Type<BankMenu>& type);

    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Object> bankitem;  // the tile's template
    engine::Ref<engine::Object> panel;     // where the tiles go
    engine::Ref<engine::Object> firstTwice;
    std::vector<std::shared_ptr<engine::Texture>> pictures;  // one per row, a pile that grows with the row

    void Wake() override;
    void Enable() override;
    void Start() override;
    void EventUpdatePlayerMoney();
    /// The tile at that position was clicked.
    void onBuy(int position);

private:
    void Refresh();
};

}  // namespace velk
