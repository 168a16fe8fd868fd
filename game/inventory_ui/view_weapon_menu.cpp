#include "game/inventory_ui/view_weapon_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/inventory_ui/menu_weapon_stand.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr float kTurnFollow = 5;         // of the way to the aimed yaw, per second
constexpr float kDragTurn = -10;         // degrees per unit of drag and second
constexpr float kCharmYaw = 180;         // a charm faces the camera
constexpr float kCharmFieldOfView = 15;  // degrees: a charm is small
constexpr int kSightSlot = 1, kMuzzleSlot = 2;

const data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

/// Null for a negative or unknown id.
const WSkinDescObj* Descriptor(int skinId) {
    const data::WeaponSkins* registry = Registry();
    if (skinId < 0 || !registry || !registry->Contains(skinId)) return nullptr;
    return registry->all()[skinId].get();
}

const WeaponParamsObj* Row(int weaponId) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= std::ssize(catalogue->weaponParams)) return nullptr;
    return catalogue->weaponParams[weaponId].get();
}

std::string Element(std::string_view table, int index) {
    const std::vector<std::string>& texts = Localize::TT(table);
    return index >= 0 && index < std::ssize(texts) ? texts[index] : std::string();
}

/// The slot of the setup that a skin or modification takes.
int SlotOf(const WSkinDescObj& desc) { return static_cast<int>(desc.group); }

int Applied(int weaponId, int slot);

/// A modification belongs to one weapon, so a copy held at all is held for it; a skin is held per weapon. A charm
/// goes on any gun, one copy on one gun: it is held for this one while a copy is on no other.
bool Held(int skinId, int weaponId) {
    const data::WeaponSkins* registry = Registry();
    const WSkinDescObj* desc = Descriptor(skinId);
    if (!registry || !desc) return false;
    if (desc->group == WeaponUpgradeGroup::Dec && desc->weapon < 0) {
        int elsewhere = Velk::GPS ? Velk::GPS->GetBreloquesUsageCount(skinId) : 0;
        if (Applied(weaponId, SlotOf(*desc)) == skinId) --elsewhere;
        return registry->Owned(skinId) - elsewhere > 0;
    }
    return registry->OwnedFor(skinId, weaponId) > 0 || registry->Owned(skinId) > 0;
}

/// The weapon level that the weapon's record of the modification asks for; 0 when none.
int NeededWeaponLevel(int weaponId, int skinId) {
    const WeaponParamsObj* row = Row(weaponId);
    if (!row) return 0;
    for (const WSkinDesc& upgrade : row->upgrades) {
        if (upgrade.obj && upgrade.obj->id == skinId) return upgrade.needLvl;
    }
    return 0;
}

/// A charm waits for no level: it is on the weapon's list only to show where the weapon's progress offers it.
bool LockedByLevel(int weaponId, int skinId) {
    const WSkinDescObj* desc = Descriptor(skinId);
    if (!desc || desc->group == WeaponUpgradeGroup::Dec) return false;
    int level = Velk::GPS ? Velk::GPS->weaponExp.GetWeaponLevel(weaponId) : 0;
    return level + 1 < NeededWeaponLevel(weaponId, skinId);
}

int Applied(int weaponId, int slot) {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || weaponId < 0 || weaponId >= std::ssize(profile->weaponsCurrentSkin) || slot < 0 ||
        slot >= kWeaponSetupValues) {
        return -1;
    }
    return profile->weaponsCurrentSkin[weaponId][slot];
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void ViewWeaponMenu::Describe(engine::Type<ViewWeaponMenu>& type) {
    using V = ViewWeaponMenu;
    type.Field("camera", &V::camera)
        .Field("weaponName", &V::weaponName)
        .Field("roomWeapon", &V::roomWeapon)
        .Field("DragObj", &V::DragObj)
        .Field("rareLabel", &V::rareLabel)
        .Field("btn", &V::btn)
        .Field("fullNameLabel", &V::fullNameLabel)
        .Field("colectionLabel", &V::colectionLabel)
        .Field("_applyButton", &V::_applyButton)
        .Field("newWpnRotation", &V::newWpnRotation)
        .Field("preview", &V::preview)
        .Message("OnApplyClick", &V::OnApplyClick)
        .Message("UseWeaponSkinDone", &V::UseWeaponSkinDone)
        .Message("CloseTab", &V::CloseTab);
}

void ViewWeaponMenu::Wake() {
    if (!roomWeapon) roomWeapon = WeaponsRoom::Instance();
    if (roomWeapon && !camera) camera = roomWeapon->camera;
    if (camera) _defFieldOfView = camera->fieldOfView;
}

void ViewWeaponMenu::Enable() {
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && camera) root->SetRoomCamera(camera);
    if (preview && roomWeapon) preview->texture = roomWeapon->picture();
    if (roomWeapon && roomWeapon->turntable)
        roomWeapon->turntable->SetLocalRotation(engine::Euler(0, newWpnRotation, 0));
}

void ViewWeaponMenu::Disable() {
    if (!camera) return;
    camera->fieldOfView = _defFieldOfView;
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu()) root->SetRoomCamera({});
    newWpnRotation = 0;
}

void ViewWeaponMenu::Update() {
    if (!roomWeapon || !roomWeapon->turntable) return;
    engine::Object& turntable = *roomWeapon->turntable;
    float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
    float yaw = engine::LerpAngle(engine::EulerAngles(turntable.localRotation()).y, newWpnRotation, share);
    turntable.SetLocalRotation(engine::Euler(0, yaw, 0));
}

void ViewWeaponMenu::OnDrag(engine::Vec2 delta) { newWpnRotation += delta.x * engine::Time::delta() * kDragTurn; }

void ViewWeaponMenu::CloseTab() { Lox2Menu::CloseAndPopTab(); }

void ViewWeaponMenu::ShowSkin(int skinId, bool showApplyBtn) {
    // A negative number names no descriptor: it is looked at only once it is known to be one.
    const WSkinDescObj* desc = Descriptor(skinId);
    const data::WeaponSkins* registry = Registry();
    Show(btn, showApplyBtn);
    float fieldOfView = _defFieldOfView;
    bool apply = showApplyBtn;
    std::string name = desc && registry ? Element("weaponSkinNames", registry->GetBaseSkinid(skinId)) : std::string();
    if (desc && desc->weapon >= 0) {
        bool stattrack = registry->IsStattrackSkin(skinId);
        if (fullNameLabel) {
            fullNameLabel->SetText(fmt::format("{0} \"{1}\" {2}", Element("weaponNames", desc->weapon), name,
                                               stattrack ? "[D9C736]Stattrack[-]" : ""));
        }
        if (weaponName) weaponName->SetText(name);
        if (roomWeapon) roomWeapon->ChangeUpgrade(desc->weapon, 0, skinId);
        // A skin for a weapon that the player cannot dress in it has no button that would do nothing.
        apply = apply && CheckValidity(desc->weapon);
    } else if (desc && desc->group == WeaponUpgradeGroup::Dec) {
        if (fullNameLabel) fullNameLabel->SetText(name);
        if (weaponName) weaponName->SetText(name);
        newWpnRotation = kCharmYaw;
        if (roomWeapon) roomWeapon->OnSelectBreloque(skinId);
        fieldOfView = kCharmFieldOfView;
        apply = false;
    }
    Show(_applyButton, apply);
    int rarity = desc ? static_cast<int>(desc->rareType) : 0;
    if (rareLabel) {
        rareLabel->SetText(Element("ui_rarelabel", rarity));
        if (Velk::IS) rareLabel->color = Velk::IS->getRareColor(rarity);
    }
    int collection = desc ? static_cast<int>(desc->marketCaseType) : 0;
    // The collection is named under the rarity; a piece of none shows nothing there.
    if (colectionLabel) {
        colectionLabel->SetText(collection >= 1 ? Element("ui_colectionlabel", collection) : std::string());
    }
    if (camera) camera->fieldOfView = fieldOfView;
}

bool ViewWeaponMenu::CheckValidity(int weaponId) {
    engine::Ref<WeaponsRoom> room = WeaponsRoom::Instance();
    if (!room || !Velk::GPS || !Velk::GPS->WeaponOwned(weaponId)) return false;
    const std::array<int, 7>& setup = room->setup();
    for (int slot = 0; slot < std::ssize(setup); ++slot) {
        int part = setup[slot];
        if (part < 0 || slot == static_cast<int>(WeaponUpgradeGroup::Stat)) continue;
        if (!Held(part, weaponId)) return false;
        if ((slot == kSightSlot || slot == kMuzzleSlot) &&
            (NeededWeaponLevel(weaponId, part) == 0 || LockedByLevel(weaponId, part))) {
            return false;
        }
    }
    return true;
}

void ViewWeaponMenu::OnApplyClick() {
    int w = roomWeapon ? roomWeapon->CurrentWeaponId() : -1;
    // Weapon 0 is the pistol every player starts with; only a negative number names no weapon.
    if (w < 0 || !CheckValidity(w) || !Velk::GPS) return;
    std::array<int, 7> setup = roomWeapon->setup();
    if (setup[0] >= 0) Lox2UI::ToggleFIMark({InventarType::WeaponSkin, setup[0]}, false);
    _putOnSkin = setup[0];
    _putOnWeapon = w;
    Velk::GPS->UseWeaponUpgrade(w, setup, object(), "UseWeaponSkinDone");
    if (engine::Ref<MenuWeaponStand> stand = MenuWeaponStand::Instance()) {
        stand->UpdateWeapon(w, setup, Velk::GPS->playerLevel());
    }
}

void ViewWeaponMenu::UseWeaponSkinDone(const std::string& answer) {
    if (Velk::IS) Velk::IS->UseWeaponSkinDone();
    const data::WeaponSkins* registry = Registry();
    std::string skin = registry && registry->Contains(_putOnSkin)
                           ? Element("weaponSkinNames", registry->GetBaseSkinid(_putOnSkin))
                           : std::string();
    bool refused = answer.find("error") != std::string::npos;
    Lox2UI::MessageBox(Localize::Format(refused ? "ui_mod_apply_refused" : "ui_mod_applied", skin,
                                        Element("weaponNames", _putOnWeapon)),
                       {});
}

}  // namespace velk
