#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/backend/game_params_script.h"
#include "game/inventory_ui/character/info_armor.h"

/// The character screens of the menu: the list of characters ("char_menu") and the skins of one character
/// ("customizechar_menu"), both showing the character that stands in the menu room. They keep no state of their own:
/// what is owned, worn and chosen lives in the profile, every change is a profile request, and "UpdateChar" redraws.
namespace velk {

class CharItem;
class HomeMenu;

/// A screen whose list entries are character items: a click on one reaches the nearest such parent.
class ICharItemContainer {
public:
    virtual ~ICharItemContainer() = default;
    virtual void onItemSelect(const engine::Ref<CharItem>& item) = 0;
};

/// What the character screens share: they dress the room character and turn it towards a target yaw.
class CharRoomMenu : public engine::Component {
public:
    static void Describe(engine::Type<CharRoomMenu>& type);

    static constexpr float kRestYaw = -20;     // degrees the character faces when a screen opens or closes
    static constexpr float kTurnStep = 45;     // degrees of the left and right buttons
    static constexpr float kDragTurn = -1.2f;  // degrees per unit of drag, as on the home tab
    static constexpr float kTurnFollow = 5;    // the share of the way covered each second

    /// The stand of the menu room; the main menu's when none is set.
    engine::Ref<engine::Object> roomCharacter;
    float newCharRotation = kRestYaw;

    /// Dresses the room character with the skin and clothes; empty places take the skin's default dress.
    void ApplyDress(int playerSkin, const std::vector<int>& tempClothes);

    void CharRight() { newCharRotation -= kTurnStep; }
    void CharLeft() { newCharRotation += kTurnStep; }
    void TurnBy(float horizontalDelta) { newCharRotation += kDragTurn * horizontalDelta; }

    void Update() override;

protected:
    engine::Ref<engine::Object> Stand() const;
    /// Selects the entry and clears the mark of the one selected before.
    void Select(const engine::Ref<CharItem>& item);

    engine::Ref<CharItem> _selectedItem;
};

/// The area over the room character on a character screen: a drag turns it.
class CharDragArea : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<CharDragArea>& type);

    bool WantsDrag() const override { return true; }
    void OnDrag(engine::Vec2 delta) override;
};

/// One entry of a character or skin list: a skin (type 0) or a piece of clothes of one character.
class CharItem : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<CharItem>& type);

    engine::Ref<engine::Widget> isSetSprite;  // "in use"
    engine::Ref<engine::Sprite> checkmark;    // selected
    engine::Ref<engine::Sprite> rareSprite;
    engine::Ref<engine::Object> lockSprite;
    engine::Ref<engine::Object> bucksSprite, keysSprite;  // a silver price, a gold price
    int itemId = -1;
    int type = 0;
    int idCustom = 0;  // the character

    bool isSet() const { return _isSet; }
    void SetIsSet(bool set);
    bool selected() const { return _selected; }
    void SetSelected(bool selected);

    virtual void Rebuild();
    void OnClick() override;
    void Start() override;
    void Enable() override;

protected:
    bool _isSet = false;
    bool _selected = false;
};

/// An entry that shows a character by one of its skins: its name, icon and rarity.
class PersItem : public CharItem {
public:
    static void Describe(engine::Type<PersItem>& type);

    engine::Ref<engine::Label> persNameLabel;
    engine::Ref<engine::UiTexture> persIcon;

    void Rebuild() override;
    void UpdateChar() { Rebuild(); }
};

/// The character list, the tab "char_menu". An entry sells or puts on its character with its own buttons.
class CharMenu : public CharRoomMenu, public ICharItemContainer {
public:
    static void Describe(engine::Type<CharMenu>& type);

    engine::Ref<engine::Object> itemTemplate;
    engine::Ref<engine::Grid> container;
    engine::Ref<InfoArmor> _infoArmor;
    int currentChar = 0;
    int playerSkin = 0;
    int __charid = 0;

    void Invalidate();
    void onItemSelect(const engine::Ref<CharItem>& item) override;
    /// Buys the skin of the entry whose button was pressed; too little of its currency opens the store instead.
    void onBuyClick();
    /// Makes the entry whose button was pressed the character played.
    void onApplyClick();
    void UpdateChar();
    void onAssetsLoaded(int id);

    void Wake() override;
    void Enable() override;
    void Disable() override;

private:
    void Dress();
    /// The buttons of an entry: the price of a character that is for sale, Use for one owned and not in use.
    void ShowOffer(CharItem& entry);
};

/// The skins of one character, the tab "customizechar_menu" (also named "CUSTOMIZECHAR_QD").
class CustomCharMenu : public CharRoomMenu, public ICharItemContainer {
public:
    static void Describe(engine::Type<CustomCharMenu>& type);

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Object> itemInfo;
    engine::Ref<engine::Object> itemTemplate;
    engine::Ref<engine::Grid> grid;
    int _currentChar = -1;
    engine::Ref<engine::Object> price;      // the silver price button
    engine::Ref<engine::Object> keyButton;  // the gold price button
    engine::Ref<engine::Label> priceLabel, keyLabel;
    engine::Ref<engine::Object> apply;
    engine::Ref<engine::Object> inUse;  // the note that the chosen skin is worn
    engine::Ref<engine::Label> countLabel;
    engine::Ref<engine::Label> rareLabel, _nameLabel;
    engine::Ref<engine::Label> levelLabel;  // the level from which a garment is sold
    engine::Ref<engine::Object> findCase;   // to the case that drops a case-only skin, with the case's picture
    engine::Ref<engine::Object> findBP;     // to the battle pass that rewards the skin
    engine::Ref<HomeMenu> homeMenu;
    engine::Ref<engine::Object> SkinPosition;  // where the home camera stands while the screen is open
    /// The list kinds: skins, then clothes.
    std::vector<engine::Ref<engine::Toggle>> filters;
    int clothesTypeNum = 0;  // 0 lists skins, any other value clothes
    std::vector<int> tempClothes;
    int playerSkin = -1;

    /// Shows the skins of that character; the character list and the home tab call it right after opening the tab.
    void SendSelectItemId(int id);
    void Invalidate();
    void onItemSelect(const engine::Ref<CharItem>& item) override;
    void onBuyClick();
    void onApplyClick();
    /// Opens the case that drops the chosen skin.
    void onFindClick();
    /// Opens the battle pass.
    void onFindInBPClick();
    void onFilter();
    void UpdateChar();
    void onAssetsLoaded(int id);

    void Start() override;
    void Enable() override;
    void Disable() override;

    /// The character whose skins are listed: the chosen one, else the profile's.
    int Character() const;
    /// The currency and amount that a balance lacks for the price, none when it is enough.
    struct Shortfall {
        bool gold = false;
        double amount = 0;
    };
    static std::optional<Shortfall> ShortOf(int price, bool gold, int silver, double goldBalance);

private:
    /// The ways to the battle pass and to the case, in place of a price.
    void ShowFinds(bool pass, bool box);
    void MoveCamera();
    void CopyLook(int character);
    void Dress();
    void ListSkins(int character);
    /// The garment `kept` stays chosen when it is listed, else the first.
    void ListClothes(int character, int kept);
    void SelectClothes(const engine::Ref<CharItem>& item);
    void ShowOffer(bool priced, PriceValue cost, bool owned, bool inUse);
};

}  // namespace velk
