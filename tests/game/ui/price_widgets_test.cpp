/*
 * Checks a price widget, whose mode picks the call that may write its label, and an item icon with
 * a name and a count. The fixture gives the price widget a sprite and a label but no button, which
 * the enabling test relies on. Results are read straight after the calls, with no frames run in
 * between.
 */
#include "game/ui/widgets/price_widgets.h"

#include "engine/widgets/button.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/ui/widgets/item_desc_icon.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class PriceWidgetsTest : public SceneTest {
protected:
    PriceWidgetsTest() {
        engine::Ref<engine::Object> widget = engine::Object::Create("price");
        price = widget->Add<PriceButton>();
        price->gold = engine::Object::Create("gold", widget)->Add<engine::Sprite>();
        price->text = engine::Object::Create("text", widget)->Add<engine::Label>();
    }

    engine::Ref<PriceButton> price;
};

TEST_F(PriceWidgetsTest, TheModeDecidesWhichCallWritesTheLabel) {
    price->SetIsGold(true);
    EXPECT_TRUE(price->gold->object()->activeSelf());
    price->SetFi({InventarType::Items, 3});
    price->SetValue(150);
    EXPECT_EQ(price->text->text(), "150") << "in-game mode ignores the item";

    // Changing the mode switches the sprite but leaves the text: the item set earlier is not
    // written now, so the label still reads 150.
    price->SetIsGold(false);
    EXPECT_FALSE(price->gold->object()->activeSelf());
    price->SetValue(99);
    EXPECT_EQ(price->text->text(), "150") << "platform mode ignores the amount";
    price->SetNonRealValue(PriceValue{70, true});
    EXPECT_EQ(price->text->text(), "70");
}

TEST_F(PriceWidgetsTest, EnablingGoesToTheButtonOnTheWidget) {
    EXPECT_FALSE(price->isEnabled());
    // The button is added after the first query and is found all the same, so it is not looked up
    // just once.
    engine::Ref<engine::Button> button = price->object()->Add<engine::Button>();
    EXPECT_TRUE(price->isEnabled());
    price->SetIsEnabled(false);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(PriceWidgetsTest, RepositionCentresTheSpriteAndTheLabelSideBySide) {
    // The row is 20 + 8 + 60 = 88 wide and starts at -44. The sprite's middle is at -44 + 10 =
    // -34, the label's at -44 + 28 + 30 = 14.
    price->gold->size = {20, 20};
    price->text->size = {60, 20};
    price->Reposition();
    EXPECT_FLOAT_EQ(price->gold->object()->localPosition().x, -34);  // left edge -44, 8 units of gap
    EXPECT_FLOAT_EQ(price->text->object()->localPosition().x, 14);
}

TEST_F(PriceWidgetsTest, TheItemIconNamesTheItemAndCountsOnlyItems) {
    engine::Ref<ItemDescIcon> icon = engine::Object::Create("icon")->Add<ItemDescIcon>();
    icon->countLabel = engine::Object::Create("count", icon->object())->Add<engine::Label>();
    icon->nameLabel = engine::Object::Create("name", icon->object())->Add<engine::Label>();
    icon->SetFi({InventarType::Items, 6});
    icon->SetCount(5);
    EXPECT_EQ(icon->countLabel->text(), "5");
    icon->SetFi({InventarType::Weapons, 0});
    icon->SetCount(5);
    EXPECT_EQ(icon->countLabel->text(), "");
    icon->SetFi({InventarType::WeaponSkin, 4000});
    EXPECT_EQ(icon->nameLabel->text(), "Skin") << "a skin past the named ones";
    // With this flag the count label takes the name in place of a number; it is set before SetFi,
    // which writes the label.
    icon->countAsTitle = true;
    icon->SetFi({InventarType::Money, 0});
    EXPECT_EQ(icon->countLabel->text(), "Skin") << "a kind without names keeps the name it had";
}

}  // namespace
}  // namespace velk
