#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/core/fast_inventar.h"
#include "game/core/item_descriptors.h"

/// The item catalogue service: the descriptor catalogues and the weapon table, look-ups by id and kind, and the
/// rarity colours. A descriptor's id is its place in its catalogue, given when the service wakes, which is before
/// the profile wakes: the profile sizes its holdings from these catalogues.
namespace velk {

struct WeaponParamsObj;

class InventoryScript : public engine::Component {
public:
    struct rareColors {
        RareType rareType = RareType::Standart;
        engine::Color rareColor;
        std::string weaponItemSprite;
    };
    static constexpr std::string_view DEFAULT_RARE_COLOR = "rare_color_001";

    static void Describe(engine::Type<InventoryScript>& type);

    // Life cycle.

    /// Takes the slot and numbers the catalogues.
    void Wake() override;
    void Destroy() override;
    /// Once per run: the runtime indices and first values of every weapon row.
    void Init();

    // Catalogues.

    std::vector<std::shared_ptr<ItemDescObj>> itemDesc;
    std::vector<std::shared_ptr<ItemDescObj>> specItemDesc;
    std::vector<std::shared_ptr<CharDescObj>> chars;
    std::vector<std::shared_ptr<SkinDescObj>> skins;
    std::vector<std::shared_ptr<DressDescObj>> dressItems;
    std::vector<std::shared_ptr<WSkinDescObj>> weaponSkins;
    std::vector<std::shared_ptr<ProfileItemDescObj>> avatars;  // avatars and titles
    std::vector<std::shared_ptr<WeaponParamsObj>> weaponParams;
    int defaultAva = 0;     // owned by every player
    int defaultTitul = 24;  // likewise

    // Look-ups.

    /// The first weapon whose upgrade list holds that skin; -1 when none.
    int GetWeaponBySkinId(int skinId) const;
    /// The first character that lists it; 0 when none.
    int FindCharFromSkin(int skinId) const;
    int FindCharFromDress(int dressId) const;
    /// The localized name of a weapon or an item; empty for other kinds and negative numbers.
    std::string getLocaleByFI(FastInventar fi) const;
    /// Not for a negative id, melee or special weapons.
    bool CanDropWeapon(int weaponId) const;

    // Rarity colours.

    std::vector<rareColors> rareColorsConfig;
    /// White when the rarity has no record.
    engine::Color getRareColor(int rare) const;
    std::string getRareSprite(int rare) const;
    int getRareIndex(int rare) const;

    // Economy.

    int needLevelPrice(int needLevel) const { return needLevel * _needLevelPrice; }
    std::vector<int> craftPrice;

    bool initialized = false;
    bool isReady = false;

private:
    int _needLevelPrice = 1000;  // gold per level skipped
};

}  // namespace velk
