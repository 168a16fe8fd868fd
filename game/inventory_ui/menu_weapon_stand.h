#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

/// The weapon rack of the menu room: its children are numbered places (an `IndexItem` each, whose index is a weapon
/// id), on which it puts a model of each of the player's weapons that his level has reached. Melee and special
/// weapons have no place on it.
namespace velk {

class IndexItem;

class MenuWeaponStand : public engine::Component {
public:
    static constexpr int kSetupSlots = 7;
    /// How long a weapon's template may take to load before the stand gives up on it, in frames.
    static constexpr int kTemplateWaitFrames = 300;

    static void Describe(engine::Type<MenuWeaponStand>& type);
    static engine::Ref<MenuWeaponStand> Instance();

    /// Every weapon with the local player's applied setup and level.
    void LocalUpdateWeapons();
    void UpdateWeapon(int weaponId, std::array<int, kSetupSlots> setup, int playerLevel);
    /// Every weapon from another player's setup texts, by weapon id; a missing or empty text is the plain weapon.
    void UpdateStand(std::span<const std::string> str, int playerLevel);
    /// A setup text: the skin's code, then the six modification slots as registry ids, joined by ";"; "-1" is an
    /// empty slot, and so is a part that is missing or does not read.
    static std::array<int, kSetupSlots> ReadSetupText(std::string_view text);

    void Wake() override;
    void Destroy() override;

private:
    engine::Routine CUpdateWeapon(int weaponId, std::array<int, kSetupSlots> setup, int playerLevel);
    void InstantiateWeapon(int weaponId);
    void SetUpgrades(const std::array<int, kSetupSlots>& setup);
    void ChangeWeaponSkin(int weaponId, const std::array<int, kSetupSlots>& setup);
    const std::vector<engine::Ref<IndexItem>>& positions();

    std::vector<engine::Ref<IndexItem>> _positions;
    bool positionsFound = false;
    std::map<int, engine::Ref<engine::Object>> _weaponsArray;
    std::array<int, kSetupSlots> _setup{-2, -2, -2, -2, -2, -2, -2};
};

}  // namespace velk
