#include "game/inventory_ui/view_weapon_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/inventory_ui/menu_weapon_stand.h"
#include "game/inventory_ui/upgrade_weapon_dialog.h"
#include "game/inventory_ui/weapon_upgrade_info.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/progression/weapon_upgrade.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/item_desc_icon.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr float kTurnFollow = 5;         // of the way to the aimed yaw, per second
constexpr float kDragTurn = -10;         // degrees per unit of drag and second
constexpr float kCharmYaw = 180;         // a charm faces the camera
constexpr float kCharmFieldOfView = 15;  // degrees: a charm is small
constexpr int kSightSlot = 1, kMuzzleSlot = 2;
constexpr std::string_view kParamsDialog = "dialog_upgrade_params";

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

/// A part that the weapon's own list offers: its modifications and the charm it may carry.
bool Offered(int weaponId, int skinId) {
    const WeaponParamsObj* row = Row(weaponId);
    if (!row) return false;
    return std::ranges::any_of(row->upgrades,
                               [&](const WSkinDesc& upgrade) { return upgrade.obj && upgrade.obj->id == skinId; });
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

void WeaponModItem::Describe(engine::Type<WeaponModItem>& type) {
    type.Field("icon", &WeaponModItem::icon)
        .Field("stateLabel", &WeaponModItem::stateLabel)
        .Field("checkmark", &WeaponModItem::checkmark)
        .Field("skinId", &WeaponModItem::skinId)
        .Field("weaponId", &WeaponModItem::weaponId)
        .Message("OnClick", &WeaponModItem::OnClick);
}

void WeaponModItem::Invalidate(bool chosen) {
    if (checkmark) checkmark->alpha = chosen ? 1 : 0;
    if (!stateLabel) return;
    const WSkinDescObj* desc = Descriptor(skinId);
    if (!desc) return;
    if (Applied(weaponId, SlotOf(*desc)) == skinId) {
        stateLabel->SetText(Localize::T("ui_mod_mounted"));
    } else if (Held(skinId, weaponId)) {
        stateLabel->SetText(Localize::T("ui_mod_held"));
    } else if (LockedByLevel(weaponId, skinId)) {
        stateLabel->SetText(Localize::Format("ui_weaponlevel", NeededWeaponLevel(weaponId, skinId)));
    } else {
        stateLabel->SetText(Localize::Format("ui_price_gold", data::WeaponUpgrade::getPrice(skinId).amount));
    }
}

void WeaponModItem::OnClick() {
    if (engine::Ref<ViewWeaponMenu> view = object()->GetInParents<ViewWeaponMenu>()) view->ShowSkin(skinId, true);
}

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
        .Field("info", &V::info)
        .Field("grid", &V::grid)
        .Needed()
        .Field("modTemplate", &V::modTemplate)
        .Needed()
        .Field("buyButton", &V::buyButton)
        .Field("priceLabel", &V::priceLabel)
        .Field("lockLabel", &V::lockLabel)
        .Message("OnApplyClick", &V::OnApplyClick)
        .Message("OnBuyClick", &V::OnBuyClick)
        .Message("CloseTab", &V::CloseTab)
        .Message("OnParamsClick", &V::OnParamsClick)
        .Message("ItemsCubesUpdate", &V::Refresh)
        .Message("WeaponsUpdate", &V::Refresh);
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

void ViewWeaponMenu::OnParamsClick(int numParam) {
    if (_weaponId < 0) return;
    if (engine::Ref<UpgradeWeaponDialog> dialog = Lox2UI::FindAndOpenDialog<UpgradeWeaponDialog>(kParamsDialog)) {
        dialog->Show(_weaponId, numParam);
    }
}

void ViewWeaponMenu::ShowWeapon(int weaponId) {
    const WeaponParamsObj* row = Row(weaponId);
    if (!row) return;
    _weaponId = weaponId;
    _skinId = -1;
    _showApply = false;
    for (const engine::Ref<WeaponModItem>& item : _items) {
        item->object()->SetActive(false);  // out of the layout now, gone at the end of the frame
        engine::Destroy(item->object());
    }
    _items.clear();
    std::vector<WSkinDesc> upgrades = row->upgrades;
    std::ranges::sort(upgrades, {}, &WSkinDesc::needLvl);  // one per level
    for (const WSkinDesc& upgrade : upgrades) {
        const WSkinDescObj* desc = upgrade.obj.get();
        if (!desc || desc->broken || (desc->hidden && !Held(desc->id, weaponId))) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(modTemplate, grid);
        made->SetName("m" + std::to_string(desc->id));
        engine::Ref<WeaponModItem> item = made->Get<WeaponModItem>();
        if (!item) continue;
        item->skinId = desc->id;
        item->weaponId = weaponId;
        if (item->icon) item->icon->SetFi({InventarType::WeaponSkin, desc->id});
        _items.push_back(item);
    }
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) layout->Reposition();
    if (engine::Ref<engine::ScrollView> scroll = grid->GetInParents<engine::ScrollView>()) scroll->ResetPosition();
    newWpnRotation = 0;
    if (roomWeapon) roomWeapon->onSelectWeapon(weaponId);
    std::string name = Element("weaponNames", weaponId);
    if (weaponName) weaponName->SetText(name);
    if (fullNameLabel) fullNameLabel->SetText(name);
    int rarity = static_cast<int>(row->rareType);
    if (rareLabel) {
        rareLabel->SetText(Element("ui_rarelabel", rarity));
        if (Velk::IS) rareLabel->color = Velk::IS->getRareColor(rarity);
    }
    if (colectionLabel) colectionLabel->object()->SetActive(false);
    if (camera) camera->fieldOfView = _defFieldOfView;
    if (info && roomWeapon) info->onSelectWeapon(weaponId, roomWeapon->setup(), -1, -1);
    Show(btn, false);
    Show(lockLabel ? lockLabel->object() : nullptr, false);
    for (const engine::Ref<WeaponModItem>& item : _items) item->Invalidate(false);
}

void ViewWeaponMenu::ShowSkin(int skinId, bool showApplyBtn) {
    // A negative number names no descriptor: it is looked at only once it is known to be one.
    const WSkinDescObj* desc = Descriptor(skinId);
    const data::WeaponSkins* registry = Registry();
    Show(btn, showApplyBtn);
    float fieldOfView = _defFieldOfView;
    int slot = -1;
    std::string name = desc && registry ? Element("weaponSkinNames", registry->GetBaseSkinid(skinId)) : std::string();
    // A part that the shown weapon offers is previewed on it, a charm too; a charm alone turns to face the camera.
    bool onWeapon = desc && (desc->weapon >= 0 || (_weaponId >= 0 && Offered(_weaponId, skinId)));
    if (onWeapon) {
        int weapon = desc->weapon >= 0 ? desc->weapon : _weaponId;
        bool stattrack = registry->IsStattrackSkin(skinId);
        if (fullNameLabel) {
            fullNameLabel->SetText(fmt::format("{0} \"{1}\" {2}", Element("weaponNames", weapon), name,
                                               stattrack ? "[D9C736]Stattrack[-]" : ""));
        }
        if (weaponName) weaponName->SetText(name);
        // A modification is previewed in its own slot, a skin in the first.
        slot = SlotOf(*desc);
        _weaponId = weapon;
        if (roomWeapon) roomWeapon->ChangeUpgrade(weapon, slot, skinId);
    } else if (desc && desc->group == WeaponUpgradeGroup::Dec) {
        if (fullNameLabel) fullNameLabel->SetText(name);
        if (weaponName) weaponName->SetText(name);
        newWpnRotation = kCharmYaw;
        if (roomWeapon) roomWeapon->OnSelectBreloque(skinId);
        fieldOfView = kCharmFieldOfView;
        showApplyBtn = false;
    }
    int rarity = desc ? static_cast<int>(desc->rareType) : 0;
    if (rareLabel) {
        rareLabel->SetText(Element("ui_rarelabel", rarity));
        if (Velk::IS) rareLabel->color = Velk::IS->getRareColor(rarity);
    }
    int collection = desc ? static_cast<int>(desc->marketCaseType) : 0;
    if (colectionLabel) {
        colectionLabel->object()->SetActive(collection >= 1);
        colectionLabel->SetText(Element("ui_colectionlabel", collection));
    }
    if (camera) camera->fieldOfView = fieldOfView;
    _skinId = skinId;
    _showApply = showApplyBtn;
    if (info && roomWeapon && slot >= 0) info->onSelectWeapon(_weaponId, roomWeapon->setup(), slot, skinId);
    ShowActions(showApplyBtn);
    for (const engine::Ref<WeaponModItem>& item : _items) item->Invalidate(item->skinId == skinId);
}

void ViewWeaponMenu::ShowActions(bool showApplyBtn) {
    const WSkinDescObj* desc = Descriptor(_skinId);
    // Skins are bought on the skin screen; here the parts that the weapon offers.
    bool isModification = desc && desc->group != WeaponUpgradeGroup::Skin && Offered(_weaponId, _skinId);
    bool held = Held(_skinId, _weaponId);
    bool applied = desc && Applied(_weaponId, SlotOf(*desc)) == _skinId;
    bool locked = desc && LockedByLevel(_weaponId, _skinId);
    int price = desc ? data::WeaponUpgrade::getPrice(_skinId).amount : 0;
    bool weaponHeld = Velk::GPS && Velk::GPS->WeaponOwned(_weaponId);
    Show(_applyButton, showApplyBtn && weaponHeld && held && !applied && !locked);
    Show(buyButton, showApplyBtn && isModification && !held && price > 0);
    if (priceLabel) {
        std::string currency = engine::ToLower(Localize::T("ui_shoptitlecoins"));
        priceLabel->SetText(Localize::Format("ui_buy_for", std::to_string(price), currency));
    }
    if (lockLabel) {
        lockLabel->object()->SetActive(locked);
        lockLabel->SetText(Localize::Format("ui_needlvlforupgrade", NeededWeaponLevel(_weaponId, _skinId),
                                            Element("weaponNames", _weaponId)));
    }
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
    Velk::GPS->UseWeaponUpgrade(w, setup, Velk::IS ? Velk::IS->object() : nullptr, "UseWeaponSkinDone");
    if (engine::Ref<MenuWeaponStand> stand = MenuWeaponStand::Instance()) {
        stand->UpdateWeapon(w, setup, Velk::GPS->playerLevel());
    }
    Refresh();
}

void ViewWeaponMenu::OnBuyClick() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !Descriptor(_skinId)) return;
    int price = data::WeaponUpgrade::getPrice(_skinId).amount;
    int balance = static_cast<int>(std::floor(profile->playerMoney3));
    if (price > balance) {
        // TODO(store): open the bank at its gold page.
        Lox2UI::MessageBox(Localize::Format("ui_notenoughtrubin", price - balance), {});
        return;
    }
    profile->BuyWeaponSkin(_skinId, [] {});
}

void ViewWeaponMenu::Refresh() {
    if (!object()->active() || _weaponId < 0) return;
    if (_skinId >= 0) {
        ShowSkin(_skinId, _showApply);
    } else {
        for (const engine::Ref<WeaponModItem>& item : _items) item->Invalidate(false);
    }
}

}  // namespace velk
