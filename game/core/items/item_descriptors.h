#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/type.h"
#include "game/core/items/fast_inventar.h"

namespace engine {
class Texture;
}

/// The descriptions of what a player can own: items, characters and their skins, clothes, weapon skins and
/// modifications, avatars and titles, reward records and map entries. Content files fill them; a catalogue holds
/// them in lists, and a descriptor's `id` is its place in its list, given when the catalogue wakes.
namespace velk {

enum class ShopItemType { None = 0, Damage = 1, Health = 2, Cases = 3, Keys = 4 };
enum class MarketCaseType {
    None = 0,
    FirstCollection = 1,
    SecondCollection = 2,
    ResonCollection = 3,
    EagleCollection = 4,
    ScullCollection = 5,
    FreeCollection = 6,
    ToysCollection = 7,
    PrismCollection = 8,
    GauntletCollection = 9,
    SpeedCollection = 10,
};
enum class BpCaseType { None = 0, Season0 = 1, BreloqueBp = 2 };
enum class RareType { Standart = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Mythic = 5, Secret = 9 };
enum class CaseType {
    None = 0,
    LegacyCase = 1,
    WeaponRentBox = 8,
    StandartBox = 18,
    LegendaryBox = 19,
    MarketCase = 20
};
/// How close a look is to a known one; the profile's language decides which may be shown unowned.
enum class CopyLevel { None = 0, Looklike = 1, Special = 7 };
/// The weapon type of a grenade's damage.
inline constexpr int kGrenadeDamage = -3;

struct CharDescObj;

struct ItemDescObj {
    static void Describe(engine::Type<ItemDescObj>& type);
    virtual ~ItemDescObj() = default;

    /// The kind of a case, 0 for any other item.
    virtual int cachedCaseType() const { return 0; }

    int id = 0;
    std::string desc;
    int page = 0;  // items of one page unlock in order
    std::shared_ptr<engine::Texture> r;
    engine::Ref<engine::Object> go;  // its object in battle
    int needLevel = 0;
    std::vector<int> values;
    ShopItemType itemType = ShopItemType::None;
    bool hidden = false;
    std::vector<int> maxUseCnt{2, 6};  // per battle, by mode
    int price = 0;
    int goldPrice = 0;
    MarketCaseType marketCaseType = MarketCaseType::None;
    BpCaseType bpCaseType = BpCaseType::None;
    int order = 0;
    RareType rareType = RareType::Standart;
    std::shared_ptr<CharDescObj> specificChar;
};

struct GrenadeItemDesc : ItemDescObj {
    static void Describe(engine::Type<GrenadeItemDesc>& type);

    float damage = 260;
    float explosionRadius = 10;
    int damageType = kGrenadeDamage;
};

struct FlashItemDesc : GrenadeItemDesc {
    static void Describe(engine::Type<FlashItemDesc>& type);

    float fullflashtime = 6;  // seconds
    float aplhaDetractor = 0.005f;
    float flash_alpha = 1;
    std::uint32_t layer = 0;  // mask
};

struct MolotovItemDesc : GrenadeItemDesc {
    static void Describe(engine::Type<MolotovItemDesc>& type);

    int fireDamage = 1;
    float fireDelay = 0.1f;
    float fireDurationRoot = 15;
    float fireDuration = 5;
};

/// A special item that is rented by the day: gold for 1, 7 and 30 days, beside the single price `goldPrice`.
struct SpecialItemThreePrices : ItemDescObj {
    static void Describe(engine::Type<SpecialItemThreePrices>& type);

    int goldPrice1 = 0;
    int goldPrice7 = 0;
    int goldPrice30 = 0;
};

/// The battle pass: its price in gold, for a price list that has none.
struct SpecialItemBPPrice : ItemDescObj {
    static void Describe(engine::Type<SpecialItemBPPrice>& type);

    int bpPrice = 0;
};

/// The clothes groups, and the slots of a dressed character.
enum class DressGroup { Head = 0, Hand = 1, Shoulder = 3, Foot = 5, Spine = 7, Body = 8, Forearm = 9, Nimb = 11 };

struct InventoryDressDesc {
    static constexpr std::array<DressGroup, 7> drawItemsOrder{
        DressGroup::Head,    DressGroup::Body,     DressGroup::Foot, DressGroup::Spine,
        DressGroup::Forearm, DressGroup::Shoulder, DressGroup::Nimb};
};

struct WSkinDescObj;

struct DressDescObj {
    static void Describe(engine::Type<DressDescObj>& type);
    virtual ~DressDescObj() = default;

    std::shared_ptr<WSkinDescObj> skinDescObj;  // whose colour mode animates the clothes in previews
    int id = 0;
    std::string title;
    std::shared_ptr<engine::Texture> r;
    engine::Ref<engine::Object> go;
    int needLevel = 0;
    DressGroup group = DressGroup::Head;
    bool hidden = false;
    int price = 0;
    CaseType caseType = CaseType::None;
    int order = 0;
    RareType rareType = RareType::Standart;
    CopyLevel copy = CopyLevel::None;
};

/// Clothes that protect.
struct ArmorDescObj : DressDescObj {
    enum class SetKind { None = 0, Set1 = 1, Set2 = 2, Set3 = 3, Set4 = 4, Set5 = 5 };
    enum class SetPerk { None = 0, Pistol = 1, Shotgun = 2, Assault = 3, Machinegun = 4, Tactical = 5 };
    static void Describe(engine::Type<ArmorDescObj>& type);

    float armor = 0;
    SetKind setKind = SetKind::None;
    SetPerk setPerk = SetPerk::None;
    float perkAmmount = 0;
};

struct SkinDescObj {
    static void Describe(engine::Type<SkinDescObj>& type);

    /// One clothes id or -1 for each slot of InventoryDressDesc::drawItemsOrder, and -1 in the last.
    const std::array<int, 8>& defaultDressArray();

    int id = 0;
    std::string title;
    std::shared_ptr<engine::Texture> r;
    engine::Ref<engine::Object> model;
    bool shaderColor = false;
    int needLevel = 0;
    engine::Vec3 headScale{1};
    int price = 0;
    int needKeyCount = 0;
    int needRubyCount = 0;
    bool hidden = false;
    bool inBattlePass = false;
    CaseType caseType = CaseType::None;
    CopyLevel copy = CopyLevel::None;
    int needCount = 1;  // pieces to own before it counts as owned
    RareType rareType = RareType::Standart;
    std::vector<std::shared_ptr<DressDescObj>> defaultDress;
    int order = 0;

private:
    std::optional<std::array<int, 8>> dressArray;
};

struct CharDescObj {
    enum class CharPerk {
        None = 0,
        Explosion = 1,
        Regeneration = 2,
        Headarmor = 3,
        MoneyBonus = 4,
        Additems = 5,
        Addclipandfalldamage = 6,
        Hitdamage = 7,
        WeaponBottle = 8,
        Ghost = 9,
        DoubleJump = 10,
        MedzoneItem = 11,
        TurrelItem = 12,
        SmallBuff = 13,
    };
    static void Describe(engine::Type<CharDescObj>& type);
    virtual ~CharDescObj() = default;

    /// The localized name of its first skin.
    std::string localizedName() const;
    virtual bool canUsePecific(int itemId) const;

    int id = 0;
    std::string title;
    int order = 0;
    std::vector<std::shared_ptr<SkinDescObj>> skins;  // the first is the default
    std::vector<std::shared_ptr<DressDescObj>> dress;
    float armor = 0;  // percent of the damage taken off
    CharPerk setPerk = CharPerk::None;
    float perkAmmount = 0;
};

/// A character that comes with items of its own.
struct EquipCharDescObj : CharDescObj {
    static void Describe(engine::Type<EquipCharDescObj>& type);

    /// Only its first equipment item.
    bool canUsePecific(int itemId) const override;

    std::vector<std::shared_ptr<ItemDescObj>> equipItems;
};

enum class WeaponUpgradeGroup {
    None = -1,
    Skin = 0,
    Pricel = 1,
    Dulo = 2,
    Light = 3,
    Ammo = 4,
    Dec = 5,
    Stat = 6,
    Gloves = 7
};
enum class WeaponUpgradeType {
    None = 0,
    Accuracy = 1,
    Damage = 2,
    Rateoffire = 3,
    Clipsize = 4,
    Fastclip = 5,
    Noaimaccuracy = 6,
    RecoilY = 7,
    RecoilX = 8,
    AimingSpeed = 9,
    Weight = 10,
};

/// A weapon skin, or a modification of a weapon: a sight, muzzle, light, ammunition, charm or stattrack counter.
struct WSkinDescObj {
    enum class SpecialColorMode {
        None = 0,
        Transfusion = 1,
        Switcher = 2,
        TextureMover = 3,
        DetailMapMover = 4,
        AlphaAccumulator = 5
    };
    struct WeaponUpgradeRecord {
        static void Describe(engine::Type<WeaponUpgradeRecord>& type);

        WeaponUpgradeType upgradeType = WeaponUpgradeType::None;
        float value = 0;
    };
    static void Describe(engine::Type<WSkinDescObj>& type);
    virtual ~WSkinDescObj() = default;

    std::string title;
    int weapon = -1;  // the row of the weapon table it belongs to; -1 for charms
    std::shared_ptr<engine::Texture> icon;
    engine::Ref<engine::Object> go;
    int basePrice = 0;
    int stattrackPrice = 0;
    int needLevel = 0;
    int id = 0;
    bool hidden = false;  // offered only once owned
    CaseType caseType = CaseType::None;
    MarketCaseType marketCaseType = MarketCaseType::None;
    BpCaseType bpCaseType = BpCaseType::None;
    WeaponUpgradeGroup group = WeaponUpgradeGroup::Skin;
    std::vector<WeaponUpgradeRecord> upgradeTypes;
    int order = 0;
    int addLevel = 0;
    bool broken = false;
    RareType rareType = RareType::Standart;
    float fovCamFps = 0;
    float fovMainCamera = 0;
    bool useUserTexture = false;
    SpecialColorMode shaderColorMode = SpecialColorMode::None;
    /// A model that the skin adds to the weapon, mounted where its skinned part is.
    engine::Ref<engine::Object> AdditionalAnimationGO;

    /// The shop's description: a copy answers with its catalogue skin's.
    std::string getShopDesc() const;

    // Of the copies that the skin registry makes.
    bool isStattrak = false;
    std::string customCode;
    std::shared_ptr<WSkinDescObj> baseObj;
};

struct PricelUpgObj : WSkinDescObj {
    enum class Kind { X2 = 0, Holo = 1, Colim1 = 2, Colim2 = 3, Monocle = 4, X5 = 5, Srs = 6, Bravo = 7 };
    static void Describe(engine::Type<PricelUpgObj>& type);
    Kind kind = Kind::X2;
};

struct DuloUpgObj : WSkinDescObj {
    enum class Kind { Silencer = 0, Flashhider = 1, Compens = 2 };
    static void Describe(engine::Type<DuloUpgObj>& type);
    Kind kind = Kind::Silencer;
};

struct LightUpgObj : WSkinDescObj {
    enum class Kind { Laser = 0, Light = 1 };
    static void Describe(engine::Type<LightUpgObj>& type);
    Kind kind = Kind::Laser;
    int visibilityFlags = 0;
    engine::Color laserColor = engine::kWhite;
    float laserLength = 10;
};

struct AmmoUpgObj : WSkinDescObj {
    enum class Kind { Fastammo = 0, Bigammo = 1, Bigfastammo = 2 };
    static void Describe(engine::Type<AmmoUpgObj>& type);
    Kind kind = Kind::Fastammo;
};

struct DecUpgObj : WSkinDescObj {
    enum class Kind { Breloque = 0 };
    static void Describe(engine::Type<DecUpgObj>& type);
    Kind kind = Kind::Breloque;
};

struct StatUpgObj : WSkinDescObj {
    static void Describe(engine::Type<StatUpgObj>& type);
};

/// An avatar or a title.
struct ProfileItemDescObj {
    static void Describe(engine::Type<ProfileItemDescObj>& type);
    virtual ~ProfileItemDescObj() = default;

    /// `isDefault`: it stands at the catalogue's default place for its kind.
    bool hasItem(bool isDefault) const { return owned || isDefault || free; }
    /// A hidden one only once it is owned.
    bool Show(bool isDefault) const { return !hide || hasItem(isDefault); }

    bool owned = false;
    bool unavailableForBot = false;
    bool free = false;
    bool hide = false;
    std::string desc;
};

struct AvatarObj : ProfileItemDescObj {
    static void Describe(engine::Type<AvatarObj>& type);
    int addictedSkin = -1;  // the character skin it goes with
};

struct TitulObj : ProfileItemDescObj {
    static void Describe(engine::Type<TitulObj>& type);
};

/// A reward in a reward table.
struct ItemStruct {
    static void Describe(engine::Type<ItemStruct>& type);

    /// A stattrack reward of a catalogue skin stands for its stattrack copy; for anything else the flag is ignored.
    FastInventarCnt fi() const;

    InventarType typeItem = InventarType::None;
    int indexItem = 0;
    int count = 1;
    bool isStattrack = false;
};

/// An entry of the map catalogue.
struct BuiltInMap {
    static void Describe(engine::Type<BuiltInMap>& type);

    /// From a row of the profile's map list, "name;gameTypes;ratings", the numbers read tolerantly. Nothing, logged,
    /// for a row without a name.
    static std::optional<BuiltInMap> parse(std::span<const std::string> row);
    bool ValidFor(int gameType) const;

    int id = 0;
    std::string sceneName;
    int gameTypesFlags = 0;  // bit g: game type g is played here
    int ratingFlags = 0;     // bit r: offered to rating group r
    bool editor = false;
};

}  // namespace velk
