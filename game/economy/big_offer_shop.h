#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "game/economy/big_pack_shop.h"
#include "game/economy/offer_box.h"

/// The store's offers page: a large tile for each timed offer that the store itself sells, a discounted weapon or a
/// pack offer, counting down to the offer's end.
namespace velk {

class KeyButton;

class BigOfferShop : public BigSpecialEventShop {
public:
    static void Describe(engine::Type<BigOfferShop>& type);

    engine::Ref<engine::Label> oldPriceLabel;  // struck out
    engine::Ref<KeyButton> keyButton;
    engine::Ref<engine::Label> currencyIcon;  // beside the key button's price: keys, or silver for a weapon sold so
    std::shared_ptr<data::Offer> info;        // written by the page that places the tile, before it starts

    /// "H:MM:SS" below a day, else the days, hours and minutes; an ended span counts as zero.
    static std::string FormatExpire(std::int64_t seconds);
    /// Whether the store sells the offer on a tile: a discount on a weapon, or a pack offer.
    static bool OnTile(const data::Offer& offer);

    void PackInit() override;
    void onBuyClick();
    /// The buttons stay shown while the offer may still be taken.
    void WeaponsUpdate();
    void ItemsCubesUpdate() { WeaponsUpdate(); }

    void Update() override;

private:
    int _sec = -1;  // the second last drawn
};

/// The offers page of the store: a large tile for each running offer that a tile sells; an offer taken or ended
/// leaves it, and its note shows once none is left.
class StocksPage : public engine::Component {
public:
    static void Describe(engine::Type<StocksPage>& type);

    engine::Ref<engine::Object> tileTemplate;  // carries a BigOfferShop
    engine::Ref<engine::Object> container;     // the store's table of the page
    engine::Ref<engine::Object> empty;         // shown while no offer is on sale

    void NotifyUpdate();
    void ItemsCubesUpdate() { NotifyUpdate(); }
    void WeaponsUpdate() { NotifyUpdate(); }

    void Start() override;
    void Enable() override { NotifyUpdate(); }

private:
    bool built = false;
};

}  // namespace velk
