#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/items/weapon_skins.h"
#include "game/economy/pack_box.h"
#include "game/weapons/weapon_table.h"

namespace engine {
class AnimationClip;
}

/// The item catalogue service: the descriptor catalogues and the weapon table, look-ups by id and kind, and the
/// rarity colours. A descriptor's id is its place in its catalogue, given when the service wakes, which is before
/// the profile wakes: the profile sizes its holdings from these catalogues. It also applies the backend's purchase
/// and reward answers to the profile and decides what the player may use or buy.
namespace velk {

struct ExpCardObj;
struct RareCaseConfigObj;

/// One catalogue file: usually one of the lists is set. The service appends the files' lists in the order it names
/// the files, so a descriptor's place, and so its id, is fixed by its file.
struct Catalogues {
    static void Describe(engine::Type<Catalogues>& type);

    std::vector<std::shared_ptr<ItemDescObj>> itemDesc;
    std::vector<std::shared_ptr<ItemDescObj>> specItemDesc;
    std::vector<std::shared_ptr<CharDescObj>> chars;
    std::vector<std::shared_ptr<SkinDescObj>> skins;
    std::vector<std::shared_ptr<DressDescObj>> dressItems;
    std::vector<std::shared_ptr<WSkinDescObj>> weaponSkins;
    std::vector<std::shared_ptr<ProfileItemDescObj>> avatars;
    std::shared_ptr<WeaponTable> weaponTable;  // the rows of the weapons themselves
};

class InventoryScript : public engine::Component {
public:
    struct rareColors {
        static void Describe(engine::Type<rareColors>& type);
        RareType rareType = RareType::Standart;
        engine::Color rareColor;
        std::string weaponItemSprite;
    };
    static constexpr std::string_view DEFAULT_RARE_COLOR = "rare_color_001";

    static void Describe(engine::Type<InventoryScript>& type);

    // Life cycle.

    /// Takes the slot, gathers and numbers the catalogues and makes the skin registry, which item texts then use.
    void Wake() override;
    void Destroy() override;

    // Catalogues.

    std::vector<std::shared_ptr<Catalogues>> catalogueFiles;  // gathered into the lists below when it wakes
    std::vector<std::shared_ptr<ItemDescObj>> itemDesc;
    std::vector<std::shared_ptr<ItemDescObj>> specItemDesc;
    std::vector<std::shared_ptr<CharDescObj>> chars;
    std::vector<std::shared_ptr<SkinDescObj>> skins;
    std::vector<std::shared_ptr<DressDescObj>> dressItems;
    std::vector<std::shared_ptr<WSkinDescObj>> weaponSkins;
    std::vector<std::shared_ptr<ProfileItemDescObj>> avatars;  // avatars and titles
    std::vector<std::shared_ptr<WeaponParamsObj>> weaponParams;
    std::vector<std::shared_ptr<ExpCardObj>> expCards;  // the experience cards among the items, in order
    std::shared_ptr<RareCaseConfigObj> rareCaseConfig;  // the chances of the case kinds
    int defaultAva = 0;                                 // owned by every player
    int chosenSkin = -1;                                // the character skin that the skin screen is buying
    int defaultTitul = 24;                              // likewise
    int needLevelPricePerLevel = 0;                     // silver per level that an early unlock skips

    /// Null before it wakes.
    data::WeaponSkins* allWeaponSkins() const { return registry.get(); }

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
    /// The weapon rows that are not hidden, in table order.
    const std::vector<std::shared_ptr<WeaponParamsObj>>& AvailableWeapons();
    /// The character's current skin as the profile chooses it; null without a profile or a skin.
    std::shared_ptr<SkinDescObj> GetCharSkinDesc(int character, bool onlyAvail) const;

    // Rarity colours.

    std::vector<rareColors> rareColorsConfig;
    /// White when the rarity has no record.
    engine::Color getRareColor(int rare) const;
    std::string getRareSprite(int rare) const;
    int getRareIndex(int rare) const;
    /// The colour of a value's rarity: a character's by its current skin, a weapon's by its row, raised by its current
    /// skin with `useSkin` when that is rarer; standard for every other kind.
    engine::Color getRareColorByFI(FastInventar fi, bool useSkin) const;

    // Answers of the backend, applied to the profile. Each number names a place in a catalogue or a profile table;
    // one beyond it is logged and skipped, and the rest of the answer still applies.

    /// Absolute counts, "i6;3;$0;1500".
    void ParseCXAnswer(std::string_view list);
    /// Additions. A weapon is granted without end, whatever its count; with `instantUseItem` a case among them is
    /// opened at once.
    void giveMultiple(std::span<const FastInventarCnt> items, bool instantUseItem);
    /// An item is added and, when it is a case, opened at once.
    void GiveItem(FastInventar fi, int cnt);
    /// Opens a case that the player holds: a box into its prize cards, any other case on its roulette screen. Nothing
    /// for an item that is no case, or a count below 1.
    void CheckAndOpenCase(int num, int cnt);
    /// Signed: "status^tag^silver^gold^counts^digest^time". A wrong digest or status "1" changes nothing.
    void BuyItemDone(const std::string& answer);
    /// Signed: "status^tag^silver^gold^counts^digest^time".
    void BuySkinDone(const std::string& answer);
    /// Signed: "status^tag^silver^gold^counts^digest^time"; then "UpdateChar".
    void BuyClothesDone(const std::string& answer);
    /// Signed: "status^tag^silver^keys^expiries^digest^time", expiries in server seconds with 1 for no end.
    void BuyWeaponDone(const std::string& answer);
    /// "status^tag^silver^gold^ends" and a digest of the player id and all of that; status "1" changes nothing.
    void BuySpecItemDone(const std::string& answer);
    /// A JSON object: "t" server time, "m1" silver, "m3" gold, "i" item counts and "w" weapon expiries (each only
    /// with the other), "s" skin and "c" clothes counts (only with both), "cx" an absolute list.
    void CbBuyPackDone(const std::string& json);
    /// Signed: "status^tag^keys^vipEnd^digest^time", the end in server seconds; then "EventBuyVIPDone".
    void onBuyVIP(const std::string& answer);
    /// "status^tag^silver".
    void GoldToMoneyDone(const std::string& answer);

    // The results of real-money purchases, which the platform sends once the backend has counted them.

    /// Bank gold: the message, the payment count, and the balances asked for again.
    void PaymentAnswer();
    /// A pack: the backend is asked for its contents (request 1001), whose answer is applied as a pack answer.
    void PackAnswer(data::PackInfo pack);
    /// A VIP offer: the backend is asked for the VIP state (request 23 without an option).
    void BuyVIPDone();
    void PaymentMoneyDone(const std::string& answer);
    /// "status^tag^counts"; applied only for status 0.
    void AddItemDone(const std::string& answer);

    // The unlock report: noted before a purchase goes, told to analytics once its answer opened the thing.

    struct ItemUnlockStruct {
        FastInventar fi = FastInventar::NONE;
        std::string unlockType;  // "buy", "buy_for_bucks", "buy_for_key", "buy_for_gold", "video_reward"
        int cnt = 0;             // held before
        int weaponIdForSkin = -1;
    };
    void SetUpItemUnlockStruct(FastInventar fi, std::string unlockType, int cnt, int weaponIdForSkin);
    /// Reports the pending unlock when it happened, then forgets it.
    void CheckItemUnlockStruct();
    void SendUnlockSkin(const WeaponParamsObj& weapon, std::string_view unlockType) const;
    /// Modifications and charms only when the weapon index lies outside the table.
    void SendUnlockSkin(const WSkinDescObj& skin, int weaponIndex, std::string_view unlockType) const;
    void SendUnlockSkin(const DressDescObj& dress, std::string_view unlockType) const;
    void SendUnlockSkin(const SkinDescObj& skin, std::string_view unlockType) const;
    /// Every weapon that the all-guns unlock opens.
    void CheckAndSendUnlockAll() const;
    const ItemUnlockStruct& itemUnlockStruct() const { return _itemUnlockStruct; }
    /// "WeaponsUpdate" and "NotifyUpdate" after a skin was put on.
    void UseWeaponSkinDone();

    // Availability and quick slots.

    static constexpr int kStarterWeapons[] = {0, 5, 16, 18};
    bool IsWeaponAvailable(int weaponId) const;
    /// Owns, for this weapon, one of its skins of the skin group.
    bool IsWeaponHasSkin(int weaponId) const;
    /// Items by the profile's level; special items likewise. Unknown numbers cannot be bought.
    bool canBuy(FastInventar fi) const;
    /// Some visible item with a smaller id on its shop page cannot be bought yet (for special items, hidden ones too).
    bool needUnlock(FastInventar fi) const;
    /// 0 for an unknown number.
    int needLevel(FastInventar fi) const;
    /// With `noDup`, slots 4 and 5 lose values that slot 3 (or 4) holds; weapons no longer available in slots 0 to 2
    /// become the starter weapons 5, 0 and 16.
    std::vector<FastInventar>& ScanClearFI(std::vector<FastInventar>& slots, bool noDup) const;
    /// Empties the first of slots 0 to 9 that holds it and gives false; true when none does.
    static bool clearDublicate(FastInventar fi, std::vector<FastInventar>& slots);
    /// Spends one owned item in a battle whose mode spends items (`modeSpends`) and tells the backend; the last one
    /// also leaves the profile's quick slots 0 to 9. False unless an item is left.
    bool UseItem(int itemNum, bool modeSpends);
    /// Gives the grenade of every grenade item's battle object the damage of its item, before a battle begins.
    void PrepareItems() const;

    // The menu's body.

    engine::Ref<engine::Object> playerModel;     // the battle's player template
    std::shared_ptr<engine::AnimationClip> rta;  // the body's pose in the menu room
    /// A menu copy of the battle body under `parent`, for a room: no pawn, network view, controller, colliders or
    /// camera, and no name plate; it stands in the menu pose and dresses itself as the battle body does. The parts it
    /// loses go at the end of the frame, so the copy sleeps under an inactive `parent` until then; none without the
    /// template.
    engine::Ref<engine::Object> GetPlayerModel(const engine::Ref<engine::Object>& parent) const;

    // Economy.

    /// The silver that opening something of that required level early costs.
    int needLevelPrice(int needLevel) const { return needLevel * needLevelPricePerLevel; }
    std::vector<int> craftPrice;

    bool initialized = false;
    bool isReady = false;

    /// The key item's place in `itemDesc`; -1 when there is none.
    int keyItemId() const;

private:
    void LinkUpgrades();
    /// "wskin id flag": the weapon skin of that id takes its picture from the player's file "w<id>.jpg".
    void CMD_wskin(const std::vector<std::string>& words);

    template <class Table>
    static bool Names(const Table& table, int number, std::string_view what);
    void ApplyAbsolute(const FastInventarCnt& item, std::string_view list);
    void ApplyAddition(const FastInventarCnt& item);
    /// The fields of a signed answer whose digest matches; nothing, logged, otherwise.
    std::optional<std::vector<std::string>> SignedFields(std::string_view answer) const;

    static std::string_view UpgradeClassName(const WSkinDescObj& skin);

    ItemUnlockStruct _itemUnlockStruct;
    std::unique_ptr<data::WeaponSkins> registry;
    std::vector<std::shared_ptr<WeaponParamsObj>> _availableWeapons;
    bool availableWeaponsMade = false;
};

}  // namespace velk
