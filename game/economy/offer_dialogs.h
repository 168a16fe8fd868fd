#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/economy/offer_box.h"

/// The timed offers' dialogs, "dialog_offer_" and the offer's type number, and their tiles on the home tab. A plain
/// offer and a drop offer show their own words; a discount lists what it lowers and leads to where it is bought; a
/// bank offer shows its row and leads to the bank; a pack offer lists its pack and buys it for keys.
namespace velk {

class OfferDialog : public engine::Component {
public:
    static void Describe(engine::Type<OfferDialog>& type);

    std::shared_ptr<data::Offer> offer;  // written by the opener

    /// Opens the dialog of the offer's type on it.
    static void ShowOffer(const std::shared_ptr<data::Offer>& offer);

    virtual void OfferInit() {}
    void Close();

    void Enable() override { OfferInit(); }
};

/// The drop offer's dialog: its words say it all.
class OfferDialogX2 : public OfferDialog {
public:
    static void Describe(engine::Type<OfferDialogX2>& type);
};

class OfferDialogBank : public OfferDialog {
public:
    static void Describe(engine::Type<OfferDialogBank>& type);

    int _first_item = 0;                   // the bank row shown
    engine::Ref<engine::Label> snValue;    // the row's price in the store's money
    engine::Ref<engine::Label> goldValue;  // the gold that the row gives, its bonus included
    engine::Ref<engine::UiTexture> snIcon;

    void OfferInit() override;
    void GoldInfo(int row);
    /// Closes and opens the store's gold page, whose bank sells the row.
    void onBank();
};

class OfferDialogDiscount : public OfferDialog {
public:
    static void Describe(engine::Type<OfferDialogDiscount>& type);

    engine::Ref<engine::Object> iconTemplate;  // carries an ItemDescIcon
    engine::Ref<engine::Object> cont;          // laid out by its grid
    bool isWeapon = false;                     // worked out anew at each opening

    void OfferInit() override;
    /// Closes and opens the arsenal for a discount on a weapon, else the items.
    void OnButton();

private:
    std::vector<engine::Ref<engine::Object>> icons;
};

/// The pack offer's dialog: the pack's things, its price in keys beside the old one struck out, and the button that
/// buys it.
class OfferDialogPack : public OfferDialog {
public:
    static void Describe(engine::Type<OfferDialogPack>& type);

    engine::Ref<engine::Object> iconTemplate, cont;
    engine::Ref<engine::Label> priceLabel, oldPriceLabel;
    engine::Ref<engine::Button> btn;

    void OfferInit() override;
    /// Buys the pack for its keys; with too few keys the key shop opens instead.
    void OnBuy();
    /// The purchase of a pack offer for its keys, or the key shop when they are too few; true when it was sent.
    static bool BuyForKeys(const data::OfferPack& pack);

private:
    std::vector<engine::Ref<engine::Object>> icons;
};

/// An offer's tile on the home tab: its icon "ico_offer_" and the type number, its name and, in its last 48 hours,
/// the time left. A press opens the offer's dialog.
class UIOfferItem : public engine::Component {
public:
    static void Describe(engine::Type<UIOfferItem>& type);

    static constexpr int kCountdownBelow = 172800;  // seconds

    engine::Ref<engine::Label> label;   // the time left
    engine::Ref<engine::Label> sprite;  // the icon, a name of the icon font
    engine::Ref<engine::Label> title;
    std::shared_ptr<data::Offer> offer;

    void Bind(std::shared_ptr<data::Offer> shown);
    void UpdateMinutes();
    void OnClick();

    void Update() override;

private:
    float nextSecond = 0;
};

/// The home tab's button that sells the pack of every weapon for the store's money, with its price. It shows while
/// the pack's first weapon is not the player's; a pack that the opener did not name is the catalogue's first weapons
/// pack.
class UnlockGunsOffer : public engine::Component {
public:
    static void Describe(engine::Type<UnlockGunsOffer>& type);

    engine::Ref<engine::Label> priceLabel;
    data::PackInfo info;

    void onBuyClick();
    void NotifyUpdate();
    void ItemsCubesUpdate() { NotifyUpdate(); }

    void Start() override;
};

/// The home tab's link to the store's weapon-pack page.
class UIAllWeaponUnlockPack : public engine::Component {
public:
    static void Describe(engine::Type<UIAllWeaponUnlockPack>& type);

    void OnClick();
};

/// The home tab's row of offer tiles, one for each offer that the player may still take, checked again whenever the
/// holdings change.
class HomeOfferTiles : public engine::Component {
public:
    static void Describe(engine::Type<HomeOfferTiles>& type);

    engine::Ref<engine::Object> tileTemplate;  // carries a UIOfferItem

    void NotifyUpdate();
    void ItemsCubesUpdate() { NotifyUpdate(); }

    void Start() override;
    /// An offer taken in the store while the home tab was hidden has left it when the tab shows again.
    void Enable() override { NotifyUpdate(); }

private:
    bool built = false;
};

}  // namespace velk
