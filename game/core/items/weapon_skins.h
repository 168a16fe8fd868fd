#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/item_descriptors.h"

namespace velk {
struct WeaponParamsObj;
struct WSkinDesc;
}  // namespace velk

/// The registry of weapon skins and modifications: the catalogue's skins, whose id is their place, followed by the
/// pieces that the backend names by a skin code (a stattrack skin with its own counter, a skin with a serial
/// number), each made into a copy of its catalogue skin with an id of its own the first time its code is met. It
/// also holds how many of each the player owns, so that the owned counts always cover every id it has given out.
/// Item texts read and write skins through it (it is their ItemTextContext).
namespace velk::data {

class WeaponSkins final : public ItemTextContext {
public:
    /// The catalogue part; every entry's id becomes its place. `weapons` is the weapon table: each catalogue skin
    /// that names a row is added to that row's upgrade list, unless the list already holds it.
    explicit WeaponSkins(std::vector<std::shared_ptr<WSkinDescObj>> catalogue,
                         std::vector<std::shared_ptr<WeaponParamsObj>> weapons = {});

    const std::vector<std::shared_ptr<WSkinDescObj>>& all() const { return skins; }
    int Count() const { return static_cast<int>(skins.size()); }
    int catalogueCount() const { return catalogueLength; }
    bool Contains(int skinId) const { return skinId >= 0 && skinId < Count(); }

    /// A decimal text is a plain id, read tolerantly; anything else is a code. Nothing, logged, for a code that is
    /// no numeral.
    std::optional<int> Intern(std::string_view code);
    /// False for ids below 1 and, logged, for ids beyond the registry.
    bool IsStattrackSkin(int skinId) const;
    /// A copy's catalogue skin; any other id itself.
    int GetBaseSkinid(int skinId) const;
    /// The stattrack copy of a catalogue skin, made on first use.
    std::optional<int> GetStattrackSkinId(int skinId);
    /// A copy's code, any other id in decimal.
    std::string GetCustomCodeById(int skinId) const;
    /// The weapon row it belongs to; -1 for charms and unknown ids.
    int weaponId(int skinId) const;
    /// The weapon's name when the entry belongs to a weapon, else the entry's own name; empty when unnamed.
    std::string GetName(int skinId) const;
    /// The number of a weapon's catalogue upgrades; 0 for a weapon the table lacks.
    int Count(int weaponId) const;
    /// The descriptors of the weapon's run-time upgrade list (its catalogue list with the copies made for its
    /// skins), else of its catalogue list, in list order.
    std::vector<std::shared_ptr<WSkinDescObj>> collectAllUpgrades(int weaponId) const;
    /// A weapon's skins for the menus: first a fresh entry with id -1 that stands for no skin, then a fresh entry
    /// per skin of that weapon that the player owns, or, unless `onlyAwail`, that is not hidden.
    std::vector<std::shared_ptr<WSkinDescObj>> select(int weaponId, bool onlyAwail) const;

    // Owned counts, per skin and per skin and weapon. Reading an unknown id gives 0; setting one is logged and
    // refused.

    int Owned(int skinId) const;
    bool SetOwned(int skinId, int count);
    int OwnedFor(int skinId, int weapon) const;
    bool SetOwnedFor(int skinId, int weapon, int count);

    /// The profile's weapon-skin object: a key "s" skin sets the owned count of that skin, "s" skin ":" weapon its
    /// count for that weapon; the skin is a decimal id or a code. Keys for skins that are no number or code, and
    /// counts that are no numbers, are logged and skipped.
    void Parse(const engine::Value& wpu);

    // ItemTextContext.

    std::optional<int> InternSkinCode(std::string_view code) override { return Intern(code); }
    std::optional<std::string> StattrackCode(int skinId) override;
    std::optional<int> StattrackSkinId(int skinId) override;
    double SpecItemEnd(int specItemId) override;
    double ServerTime() override;
    std::optional<std::int64_t> ReadNumeral(std::string_view text) override;

private:
    int Copy(std::string_view code, int value);
    const WeaponParamsObj* Weapon(int weaponId) const;

    std::vector<std::shared_ptr<WSkinDescObj>> skins;
    std::vector<std::shared_ptr<WeaponParamsObj>> weapons;
    int catalogueLength = 0;
    std::map<std::string, int, std::less<>> copies;  // code text to the id of its copy
    std::vector<int> owned;                          // as long as `skins`
    std::map<std::pair<int, int>, int> ownedFor;     // (skin, weapon) marks
};

}  // namespace velk::data
