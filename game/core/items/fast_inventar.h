#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The item value: one thing a player can own, spend or receive, as a kind and a number, and its text form of a kind
/// letter and the number ("w12", "k3", "$0"). Quick slots, rewards, pack contents, gifts and backend answers are
/// written in it.
namespace velk {

/// The numbers travel on the wire; 0, 5 and 12 name no kind.
enum class InventarType : std::int32_t {
    None = -1,
    Character = 1,  // written "C", which the reader does not know
    Avatar = 2,
    Items = 3,
    Weapons = 4,
    WeaponSkin = 6,
    Spec = 7,  // special items
    Skin = 8,
    Dress = 9,
    Money = 10,  // silver: the number is 0 and the amount travels as the count
    Coin = 11,   // gold, likewise
    Experience = 13,
};

/// The contents of reward boxes, with letters of their own.
enum class BoxInventarType : std::int32_t {
    Money = 0,
    Items = 3,
    Weapons = 4,
    Skin = 8,
    Dress = 9,
    Key = 10,
    WeaponUpgradeSkin = 60,
    WeaponUpgradeTTX = 61,
    WeaponUpgradeBreloque = 65,
};

/// "?" for a number that names no kind.
std::string_view ToShortString(InventarType type);
std::string_view ToShortString(BoxInventarType type);

/// What reading and writing item texts needs of the weapon-skin registry, the profile and the server's clock. Those
/// services install themselves with FastInventar::SetContext for as long as they exist.
class ItemTextContext {
public:
    virtual ~ItemTextContext() = default;
    /// The registry's id for a weapon-skin code; it may make a registry copy.
    virtual std::optional<int> InternSkinCode(std::string_view code) = 0;
    /// The code of a stattrack copy, nothing for any other skin id.
    virtual std::optional<std::string> StattrackCode(int skinId) = 0;
    /// The stattrack copy of a catalogue skin of the skin group; nothing for any other.
    virtual std::optional<int> StattrackSkinId(int skinId) = 0;
    /// Unix seconds.
    virtual double SpecItemEnd(int specItemId) = 0;
    virtual double ServerTime() = 0;
    /// A server-code numeral.
    virtual std::optional<std::int64_t> ReadNumeral(std::string_view text) = 0;
};

struct FastInventarCnt;

struct FastInventar {
    InventarType type = InventarType::None;
    int num = 0;

    constexpr FastInventar() = default;
    constexpr FastInventar(InventarType type, int num) : type(type), num(num) {}
    constexpr FastInventar(int rawType, int num) : type(static_cast<InventarType>(rawType)), num(num) {}

    /// The empty quick slot.
    static const FastInventar NONE;

    static void SetContext(ItemTextContext* context);
    static ItemTextContext* context();

    std::string ToString() const;
    /// An empty text gives NONE. A malformed one is logged and gives nothing.
    static std::optional<FastInventar> Parse(std::string_view text);
    /// ";"-separated item texts, each followed by its count field when `hasCount` is set. Malformed items are logged
    /// and left out, with their counts.
    static std::vector<FastInventarCnt> ParseMultiple(std::string_view text, bool hasCount);
    /// A number for most kinds. For a special item it is an end time in Unix seconds: a numeral, or "+" and days.
    static int GetFICountFromString(FastInventar item, std::string_view count);
    /// Fractional Unix seconds: the later of the item's end and now, plus the days.
    static double GetSpecItemEndTime(int specItemId, std::string_view days);
    /// Item texts joined by ";", stattrack copies by their codes.
    static std::string Serialize(std::span<const FastInventar> items);

    bool operator==(const FastInventar&) const = default;
};

inline constexpr FastInventar FastInventar::NONE{};

/// The weapons of quick slots 0, 1 and 2 that every player owns: a rifle, a pistol and a knife. A slot that holds
/// nothing usable there takes its own.
inline constexpr std::array<int, 3> kSlotStarterWeapons{5, 0, 16};

/// An item value with a count: days or -1 for weapons, an end time for special items, the amount for money, gold and
/// experience, pieces for everything else.
struct FastInventarCnt {
    FastInventar fi;
    int cnt = 0;

    /// "w5;1".
    std::string ToString() const;
    /// One per entry, in order.
    static std::vector<FastInventarCnt> FromBonus(std::span<const std::pair<FastInventar, int>> bonus);

    bool operator==(const FastInventarCnt&) const = default;
};

}  // namespace velk

/// The kind plus ten times the number, wrapping; equality still tells apart the values that collide.
template <>
struct std::hash<velk::FastInventar> {
    std::size_t operator()(const velk::FastInventar& item) const {
        return static_cast<std::uint32_t>(static_cast<std::uint32_t>(item.type) +
                                          10u * static_cast<std::uint32_t>(item.num));
    }
};
