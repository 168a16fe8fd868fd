/*
 * Puts the weapon models on the rack and dresses them, with one routine per weapon.
 * LocalUpdateWeapons and UpdateStand each turn their source into a setup of seven numbers per
 * weapon and hand it to UpdateWeapon. Its routine waits for the packs and the template, makes the
 * model if there is none yet, dresses it and shows or hides it by level. Models are kept by weapon
 * id, so a later update dresses the same one again. Because the routines wait, the rack may still
 * look as before when an update call returns.
 */
#include "game/inventory_ui/menu_weapon_stand.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/objects_holder_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/ui/widgets/cell_items.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

engine::Ref<MenuWeaponStand> liveStand;

constexpr std::string_view kRoomLayer = "MenuRoom";
constexpr int kDefaultSight = -2;  // shown while no sight is mounted
constexpr int kSightSlot = 1;
constexpr float kBreloqueMul = 10;  // how much livelier a charm swings on the stand than in hands

}  // namespace

void MenuWeaponStand::Describe(engine::Type<MenuWeaponStand>& type) { type.Base<engine::Component>(); }

engine::Ref<MenuWeaponStand> MenuWeaponStand::Instance() { return liveStand; }

void MenuWeaponStand::Wake() { liveStand = this; }

void MenuWeaponStand::Destroy() {
    // A newer stand may have woken before this one goes; the pointer is cleared only while it
    // still names this one, so the newer stand stays reachable.
    if (liveStand.get() == this) liveStand = {};
}

// The children are read once, on the first call, and markers added later are not seen. A child
// without an IndexItem leaves an empty entry, which is why InstantiateWeapon tests each marker
// before reading its index.
const std::vector<engine::Ref<IndexItem>>& MenuWeaponStand::positions() {
    if (!positionsFound) {
        positionsFound = true;
        for (engine::Object* child : object()->childList()) _positions.push_back(child->Get<IndexItem>());
    }
    return _positions;
}

void MenuWeaponStand::LocalUpdateWeapons() {
    const GameParamsScript* profile = Velk::GPS.get();
    const InventoryScript* catalogue = Velk::IS.get();
    if (!profile || !catalogue) return;
    for (int w = 0; w < std::ssize(catalogue->weaponParams); ++w) {
        std::array<int, kSetupSlots> setup;
        setup.fill(-1);
        // The profile's list may be shorter than the catalogue; a weapon past its end keeps -1 in
        // every slot, the plain weapon. A row that is there must hold at least kSetupSlots values,
        // since that many are copied unchecked.
        if (w < std::ssize(profile->weaponsCurrentSkin)) {
            std::copy_n(profile->weaponsCurrentSkin[w].begin(), kSetupSlots, setup.begin());
        }
        UpdateWeapon(w, setup, profile->playerLevel());
    }
}

void MenuWeaponStand::UpdateWeapon(int weaponId, std::array<int, kSetupSlots> setup, int playerLevel) {
    // The setup goes in by value, so the routine has its own copy that outlives the caller's array
    // while it waits.
    StartRoutine(CUpdateWeapon(weaponId, setup, playerLevel));
}

void MenuWeaponStand::UpdateStand(std::span<const std::string> str, int playerLevel) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue) return;
    for (int w = 0; w < std::ssize(catalogue->weaponParams); ++w) {
        std::string_view text = w < std::ssize(str) ? std::string_view(str[static_cast<std::size_t>(w)]) : "";
        UpdateWeapon(w, ReadSetupText(text), playerLevel);
    }
}

// Cuts the text at each ";" and fills the slots from the left. With "abc;12;-1" slot 0 gets the id
// the registry gives for "abc", slot 1 gets 12, slot 2 gets -1, and slots 3 to 6 keep the -1 they
// were filled with. Parts after the seventh are ignored.
std::array<int, MenuWeaponStand::kSetupSlots> MenuWeaponStand::ReadSetupText(std::string_view text) {
    std::array<int, kSetupSlots> setup;
    setup.fill(-1);
    data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    for (int slot = 0; slot < kSetupSlots && !text.empty(); ++slot) {
        std::size_t end = text.find(';');
        std::string_view part = text.substr(0, end);
        if (slot == 0) {
            std::optional<int> skin = part.empty() || !registry ? std::nullopt : registry->Intern(part);
            // An empty code, a missing registry or a code that Intern gives no id for all end as
            // -1, no skin.
            setup[0] = skin.value_or(-1);
        } else {
            setup[slot] = data::TryConvert::ToInt32(part, 0);
        }
        // No further ";" means this was the last part; without the break, npos + 1 would wrap to 0
        // and the same part would be read again for the next slot.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return setup;
}

engine::Routine MenuWeaponStand::CUpdateWeapon(int weaponId, std::array<int, kSetupSlots> setup, int playerLevel) {
    if (Velk::OH) co_await Velk::OH->WaitDownloadingAssets();
    co_await Velk::RM.WaitPrecacheAsset({InventarType::Weapons, weaponId});
    // The skin's pack is waited for only when a skin is set; -1 names none.
    if (setup[0] >= 0) co_await Velk::RM.WaitPrecacheAsset({InventarType::WeaponSkin, setup[0]});
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= std::ssize(catalogue->weaponParams)) co_return;
    const WeaponParamsObj* row = catalogue->weaponParams[weaponId].get();
    if (!row || row->weaponGroup == WeaponGroup::Melee || row->weaponGroup == WeaponGroup::Special) co_return;
    // A template that never comes would hold the routine for good: after a while it is given up, and said so.
    for (int frame = 0; !WeaponsRoom::DisplayModelOf(weaponId); ++frame) {
        // The count goes up once per frame waited, so the routine gives up after 300 frames, about
        // five seconds at 60 frames a second.
        if (frame >= kTemplateWaitFrames) {
            engine::Log("menu weapon stand: weapon {} has no template to show; it stays off the stand", weaponId);
            co_return;
        }
        co_await engine::EndOfFrame();
    }
    // From here to the end the routine does not wait again, so two updates of the same weapon
    // cannot both make a model. The one that gets here last decides the look.
    if (!_weaponsArray[weaponId]) InstantiateWeapon(weaponId);
    engine::Ref<engine::Object> model = _weaponsArray[weaponId];
    if (!model) co_return;
    // On the room's layer before it is dressed, so that its kill counter knows itself for a menu's.
    for (engine::Object* child : model->childList()) child->SetLayerInTree(engine::LayerNamed(kRoomLayer).value_or(0));
    ChangeWeaponSkin(weaponId, setup);
    // The model is made and dressed even below the needed level, and merely hidden: with needLevel
    // 10, level 9 hides it and level 10 shows it.
    model->SetActive(playerLevel >= row->needLevel);
}

void MenuWeaponStand::InstantiateWeapon(int weaponId) {
    engine::Ref<engine::Object> original = WeaponsRoom::DisplayModelOf(weaponId);
    if (!original) return;
    engine::Ref<engine::Object> place;
    for (const engine::Ref<IndexItem>& marker : positions()) {
        if (marker && marker->index == weaponId) {
            place = marker->object();
            break;
        }
    }
    engine::Ref<engine::Object> model = engine::Instantiate(original, place);
    // The local transform is reset so that the model takes the marker's place, turn and size,
    // whatever the template's root carried.
    model->SetLocalPosition(engine::Vec3(0));
    model->SetLocalRotation(engine::Quat());
    model->SetLocalScale(engine::Vec3(1));
    WeaponsRoom::HideMuzzleFlashes(*model);
    _weaponsArray[weaponId] = model;
}

void MenuWeaponStand::SetUpgrades(const std::array<int, kSetupSlots>& setup) {
    // _setup is shared by all the weapons and holds the one dressed last, so it has to be written
    // right before the dressing that reads it.
    _setup = setup;
    if (_setup[kSightSlot] == -1) _setup[kSightSlot] = kDefaultSight;
}

void MenuWeaponStand::ChangeWeaponSkin(int weaponId, const std::array<int, kSetupSlots>& setup) {
    SetUpgrades(setup);
    engine::Ref<engine::Object> model = _weaponsArray[weaponId];
    // The model is dereferenced untested: the caller must have made sure that this weapon has one.
    WeaponsRoom::DressDisplay(*model, weaponId, _setup, kBreloqueMul);
}

}  // namespace velk
