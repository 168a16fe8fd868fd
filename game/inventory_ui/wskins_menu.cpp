/*
 * Runs the screen where a player browses what fits one weapon, tries it on, and buys or applies
 * it. Opening it collects the weapon's upgrades, shows the slots that have something to offer and
 * fills the grid; clicks, slot changes, broadcasts and finished purchases then all lead to one
 * selection routine that dresses the room and decides which buttons show. Two setups coexist: the
 * room holds what is being tried on, the profile what is applied, and using an entry sends the
 * first to the second. Waking must precede enabling, because it sizes the entry list and numbers
 * the slot toggles.
 */
#include "game/inventory_ui/wskins_menu.h"
#include "game/economy/not_enough_money_dialog.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/economy/case_menu.h"
#include "game/economy/player_market.h"
#include "game/economy/cases_page.h"
#include "game/inventory_ui/menu_weapon_stand.h"
#include "game/inventory_ui/weapon_upgrade_info.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/progression/weapon_exp.h"
#include "game/progression/weapon_upgrade.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

// Set when the screen wakes and cleared when it is destroyed, so grid entries can reach the screen
// without holding a reference to it.
engine::Ref<WSkinsMenu> liveMenu;

constexpr float kTurnFollow = 5;  // of the way to the aimed yaw, per second
constexpr float kDragTurn = -10;  // degrees per unit of drag and second
constexpr float kPanelsHideDrag = 1;
// The enum values double as indices into the room's setup, the profile's applied setup, the filter
// toggles and the per-slot counts, so all of these must keep the order of the enum.
constexpr int kSkinSlot = static_cast<int>(WeaponUpgradeGroup::Skin);
constexpr int kSightSlot = static_cast<int>(WeaponUpgradeGroup::Pricel);
constexpr int kMuzzleSlot = static_cast<int>(WeaponUpgradeGroup::Dulo);
constexpr int kCharmSlot = static_cast<int>(WeaponUpgradeGroup::Dec);
constexpr int kStatSlot = static_cast<int>(WeaponUpgradeGroup::Stat);

data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

/// Nothing for a negative id or one beyond the registry, which is asked before any descriptor is read.
std::shared_ptr<WSkinDescObj> Descriptor(int skinId) {
    data::WeaponSkins* registry = Registry();
    if (skinId < 0 || !registry || !registry->Contains(skinId)) return nullptr;
    return registry->all()[skinId];
}

// The pointer is borrowed from the catalogue, which keeps ownership. It is null for an id outside
// the table, and callers test for that.
WeaponParamsObj* Row(int weaponId) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= std::ssize(catalogue->weaponParams)) return nullptr;
    return catalogue->weaponParams[weaponId].get();
}

/// The weapon's level, counted from 0.
int WeaponLevel(int weaponId) { return Velk::GPS ? Velk::GPS->weaponExp.GetWeaponLevel(weaponId) : 0; }

// Returns -1 when there is no profile or when the weapon or slot is out of range, the same value
// callers read as an empty slot, so a missing profile looks like a weapon with nothing applied.
int Applied(int weaponId, int slot) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || weaponId < 0 || weaponId >= std::ssize(profile->weaponsCurrentSkin) || slot < 0 ||
        slot >= WSkinsMenu::kSlots) {
        return -1;
    }
    return profile->weaponsCurrentSkin[weaponId][slot];
}

int OwnedFor(int skinId, int weaponId) {
    data::WeaponSkins* registry = Registry();
    return registry ? registry->OwnedFor(skinId, weaponId) : 0;
}

/// The weapon's upgrade record that holds the descriptor; nothing without one.
const WSkinDesc* UpgradeRecord(int weaponId, int skinId) {
    // Matches by descriptor id, not by position. The result points into the row's own vector and
    // is valid only as long as that vector is not changed.
    const WeaponParamsObj* row = Row(weaponId);
    if (!row || skinId < 0) return nullptr;
    for (const WSkinDesc& record : row->upgrades) {
        if (record.obj && record.obj->id == skinId) return &record;
    }
    return nullptr;
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// An index outside the table gives an empty string instead of failing; WSkinItem::GetName relies
// on this to fall back to the weapon's name.
std::string NameOf(std::string_view table, int index) {
    const std::vector<std::string>& names = Localize::TT(table);
    return index >= 0 && index < std::ssize(names) ? names[index] : std::string();
}

}  // namespace

// The entry.

void WSkinItem::Describe(engine::Type<WSkinItem>& type) {
    type.Base<WeaponItem>()
        .Field("collectionIco", &WSkinItem::collectionIco)
        .Field("_stattrackLabel", &WSkinItem::_stattrackLabel)
        .Field("_countLabel", &WSkinItem::_countLabel)
        .Message("OnClick", &WSkinItem::OnClick);
}

// An id the registry does not know also gives -1. No slot constant has that value, so such an
// entry takes the last branch of ShowLock and the modification branch of onSelectWeapon.
int WSkinItem::SkinGroup() const {
    std::shared_ptr<WSkinDescObj> d = Descriptor(skinId);
    return skinId < 0 || !d ? -1 : static_cast<int>(d->group);
}

// The position counts every element of the collected list, null ones included, because NeedLevel
// uses it as an index into the weapon's records.
int WSkinItem::UpgradeId() const {
    if (skinId < 0) return skinId;
    data::WeaponSkins* registry = Registry();
    if (!registry) return -1;
    std::vector<std::shared_ptr<WSkinDescObj>> all = registry->collectAllUpgrades(weaponId);
    for (int i = 0; i < std::ssize(all); ++i) {
        if (all[i] && all[i]->id == skinId) return i;
    }
    return -1;
}

int WSkinItem::NeedLevel() const {
    WeaponParamsObj* row = Row(weaponId);
    int at = UpgradeId();
    if (!row || at < 0) return -1;
    // The records are copied from the row's upgrades the first time they are needed and reused
    // afterwards. The index comes from collectAllUpgrades, so both lists must run in the same
    // order for the level to belong to this skin.
    if (row->internalUpgrades.empty()) row->internalUpgrades = row->upgrades;
    return at < std::ssize(row->internalUpgrades) ? row->internalUpgrades[at].needLvl : -1;
}

// Weapon levels count from 0 and required levels from 1, hence the added one. With a required
// level of 5, stored level 3 gives 4 < 5 and is locked, while stored level 4 gives 5 < 5 and is
// open. An entry without a record has -1 and is not locked.
bool WSkinItem::LockedByLvl() const { return WeaponLevel(weaponId) + 1 < NeedLevel(); }

std::string WSkinItem::GetName() const {
    data::WeaponSkins* registry = Registry();
    // The name is looked up under the base skin id, so variants of a skin share one name. The
    // empty entry, or a skin without a name in the table, shows the weapon's name instead.
    std::string name = skinId >= 0 && registry ? NameOf("weaponSkinNames", registry->GetBaseSkinid(skinId)) : "";
    return name.empty() ? NameOf("weaponNames", weaponId) : name;
}

void WSkinItem::UpdateURI() {
    if (skinId < 0 || !_hot) return;
    // Packs two ids into one number: the skin in the low 16 bits, the weapon plus one above them.
    // Skin 12 on weapon 3 gives 12 | (4 << 16) = 262156. The added one keeps weapon 0
    // distinguishable from a bare skin id, and skin ids must stay below 65536. onSelectWeapon
    // clears the mark with the same packing, so the two must change together.
    if (std::optional<std::string> path =
            Lox2UI::BuildURI({InventarType::WeaponSkin, skinId | ((weaponId + 1) << 16)})) {
        _hot->patch = *path;
    }
}

void WSkinItem::OnClick() {
    if (engine::Ref<WSkinsMenu> menu = WSkinsMenu::Instance()) menu->onSelectWeapon(this);
}

void WSkinItem::ShowLock() {
    std::shared_ptr<WSkinDescObj> d = Descriptor(skinId);
    int group = SkinGroup();
    bool available = true;
    if (d) {
        if (group == kSkinSlot || group == kCharmSlot) {
            available = OwnedFor(skinId, weaponId) > 0;
        } else {
            const WeaponParamsObj* row = Row(weaponId);
            int level = d->addLevel > 0 && row ? row->needLevel + d->addLevel : d->needLevel;
            available = WeaponLevel(weaponId) >= level;
        }
    }
    bool inUse = false;
    if (group == kCharmSlot) {
        // A charm applied to this very weapon stays unlocked, undimmed and counted whatever the
        // ownership count says.
        inUse = Applied(weaponId, kCharmSlot) == skinId;
        Show(lockSprite, !available && !inUse);
        if (lockLvlLabel) lockLvlLabel->SetText("");
        int owned = OwnedFor(skinId, weaponId);
        // Copies in use are subtracted from those owned: with 3 owned and 2 in use the label reads
        // "1/3".
        int free = owned - (Velk::GPS ? Velk::GPS->GetBreloquesUsageCount(skinId) : 0);
        if (_countLabel) {
            _countLabel->object()->SetActive(available || inUse);
            _countLabel->SetText(std::to_string(free) + "/" + std::to_string(owned));
        }
    } else if (group == kSkinSlot) {
        Show(lockSprite, !available);
        if (lockLvlLabel) lockLvlLabel->SetText("");
        if (_countLabel) _countLabel->object()->SetActive(false);
    } else {
        // Modifications are locked by weapon level, not by ownership, so one that is open here may
        // still have to be bought.
        Show(lockSprite, LockedByLvl());
        if (lockLvlLabel) lockLvlLabel->SetText(Localize::T("needParamsToBuyLevel") + std::to_string(NeedLevel()));
        if (_countLabel) _countLabel->object()->SetActive(false);
    }
    data::WeaponSkins* registry = Registry();
    if (_stattrackLabel) _stattrackLabel->object()->SetActive(registry && registry->IsStattrackSkin(skinId));
    if (tx) tx->color = group == kCharmSlot && !available && !inUse ? lockTxColor : engine::kWhite;
}

// The slot toggle.

void WeaponModToggle::Describe(engine::Type<WeaponModToggle>& type) {
    type.Field("ModeTexture", &WeaponModToggle::ModeTexture)
        .Field("EmptySprite", &WeaponModToggle::EmptySprite)
        .Field("_modeGroup", &WeaponModToggle::_modeGroup)
        .Field("_weaponId", &WeaponModToggle::_weaponId);
}

int WeaponModToggle::modeId() const { return Applied(_weaponId, static_cast<int>(_modeGroup)); }

void WeaponModToggle::SetWeaponId(int weaponId) {
    _weaponId = weaponId;
    UpdateSetup();
}

void WeaponModToggle::UpdateSetup() {
    // The skin slot has a picture even when nothing is applied, that of the bare weapon, while the
    // other slots switch to an empty sprite.
    if (_modeGroup == WeaponUpgradeGroup::Skin) {
        SetSkinTex();
    } else {
        SetModeTex();
    }
}

void WeaponModToggle::SetSkinTex() {
    if (!ModeTexture) return;
    int id = modeId();
    // The two texture tables have different keys: the first is indexed by weapon id, the second by
    // skin id.
    ModeTexture->texture = id < 1 ? Velk::RM.inventarWeaponsTex[_weaponId] : Velk::RM.inventarWeaponsSkinTex[id];
}

void WeaponModToggle::SetModeTex() {
    int id = modeId();
    // The empty sprite and the picture are switched on opposite conditions, so exactly one of them
    // shows when both are present.
    if (EmptySprite) EmptySprite->SetActive(id < 1);
    if (!ModeTexture) return;
    ModeTexture->object()->SetActive(id > 0);
    if (id > 0) ModeTexture->texture = Velk::RM.inventarWeaponsSkinTex[id];
}

// The drag area.

void WSkinsDragArea::Describe(engine::Type<WSkinsDragArea>& type) { type.Base<engine::Component>(); }

void WSkinsDragArea::OnDrag(engine::Vec2 delta) {
    // The screen is searched for among the parents rather than through Instance, so the drag area
    // has to sit below the screen's object; elsewhere its drags are dropped.
    if (engine::Ref<WSkinsMenu> menu = object()->GetInParents<WSkinsMenu>()) menu->OnDrag(delta);
}

void WSkinsDragArea::OnPress(bool pressed) {
    if (engine::Ref<WSkinsMenu> menu = object()->GetInParents<WSkinsMenu>()) menu->onDragPress(pressed);
}

// The screen.

void WSkinsMenu::Describe(engine::Type<WSkinsMenu>& type) {
    type.Field("camera", &WSkinsMenu::camera)
        .Field("wpui", &WSkinsMenu::wpui)
        .Field("roomWeapon", &WSkinsMenu::roomWeapon)
        .Field("preview", &WSkinsMenu::preview)
        .Needed()
        .Field("weaponName", &WSkinsMenu::weaponName)
        .Field("grid", &WSkinsMenu::grid)
        .Needed()
        .Field("itemPrefab", &WSkinsMenu::itemPrefab)
        .Needed()
        .Field("findBtn", &WSkinsMenu::findBtn)
        .Field("findInBpBtn", &WSkinsMenu::findInBpBtn)
        .Field("marketBtn", &WSkinsMenu::marketBtn)
        .Field("buyBtn", &WSkinsMenu::buyBtn)
        .Field("priceLabel", &WSkinsMenu::priceLabel)
        .Field("useButton", &WSkinsMenu::useButton)
        .Field("appliedMark", &WSkinsMenu::appliedMark)
        .Field("filters", &WSkinsMenu::filters)
        .Needed()
        .Field("DragObj", &WSkinsMenu::DragObj)
        .Field("infoUpgrage", &WSkinsMenu::infoUpgrage)
        .Field("rangLock", &WSkinsMenu::rangLock)
        .Field("FiltersGrid", &WSkinsMenu::FiltersGrid)
        .Field("rareLabel", &WSkinsMenu::rareLabel)
        .Field("selectedSlot", &WSkinsMenu::selectedSlot)
        .Field("zoomFieldOfView", &WSkinsMenu::zoomFieldOfView)
        .Field("newWpnRotation", &WSkinsMenu::newWpnRotation)
        .Message("onFilter", &WSkinsMenu::onFilter)
        .Message("onUseClick", &WSkinsMenu::onUseClick)
        .Message("onBuyClick", &WSkinsMenu::onBuyClick)
        .Message("onFindClick", &WSkinsMenu::onFindClick)
        .Message("onFindInBPClick", &WSkinsMenu::onFindInBPClick)
        .Message("onMarketClick", &WSkinsMenu::onMarketClick)
        .Message("cbBuySkin", &WSkinsMenu::cbBuySkin)
        .Message("WeaponsUpdate", &WSkinsMenu::WeaponsUpdate)
        .Message("ItemsCubesUpdate", &WSkinsMenu::WeaponsUpdate);
}

engine::Ref<WSkinsMenu> WSkinsMenu::Instance() { return liveMenu; }

engine::Ref<WeaponsRoom> WSkinsMenu::room() const { return WeaponsRoom::Instance(); }

int WSkinsMenu::CurrentWeapon() const { return room() ? room()->CurrentWeaponId() : -1; }

bool WSkinsMenu::CheckValidity(int weaponId) {
    engine::Ref<WeaponsRoom> room = WeaponsRoom::Instance();
    if (!room) return false;
    const std::array<int, 7>& setup = room->setup();
    // Skin and charm are judged by ownership. A negative value means the slot is empty and passes,
    // so a bare weapon is a valid setup.
    for (int slot : {kSkinSlot, kCharmSlot}) {
        if (setup[slot] >= 0 && OwnedFor(setup[slot], weaponId) < 1) return false;
    }
    for (int slot : {kSightSlot, kMuzzleSlot}) {
        if (setup[slot] < 0) continue;
        // Sight and muzzle must have a record on this particular weapon, which rejects a part left
        // over from another one. The level test matches LockedByLvl: a required level of 5 passes
        // from stored level 4 on.
        const WSkinDesc* record = UpgradeRecord(weaponId, setup[slot]);
        if (!record || record->needLvl > WeaponLevel(weaponId) + 1) return false;
    }
    return true;
}

void WSkinsMenu::Wake() {
    liveMenu = this;
    if (!camera && room()) camera = room()->camera;
    // The camera's own field of view is remembered here, before Update starts moving it; Disable
    // puts this value back.
    if (camera) _defFieldOfView = fieldOfView = camera->fieldOfView;
    if (grid) {
        // The children are copied to a separate list first, so that destroying them cannot disturb
        // the list being walked.
        std::vector<engine::Object*> old(grid->object()->childList().begin(), grid->object()->childList().end());
        for (engine::Object* child : old) engine::Destroy(engine::Ref<engine::Object>(child));
    }
    data::WeaponSkins* registry = Registry();
    // The list is indexed by skin id, with null where no entry has been made, so lookups need no
    // search but every loop has to skip the gaps.
    _items.assign(registry ? static_cast<std::size_t>(registry->Count()) : 0, {});
    _modsToggles.clear();
    for (int i = 0; i < std::ssize(filters); ++i) {
        engine::Ref<WeaponModToggle> toggle = filters[i] ? filters[i]->object()->Get<WeaponModToggle>() : nullptr;
        // A filter's position is its slot number. A null is stored for a filter without a toggle
        // component, which keeps both lists aligned for Enable.
        if (toggle) toggle->SetModeGroup(static_cast<WeaponUpgradeGroup>(i));
        _modsToggles.push_back(toggle);
    }
}

void WSkinsMenu::Destroy() {
    // Clears the reference only if it still points here, so a newer screen that woke before this
    // one was destroyed stays registered.
    if (liveMenu.get() == this) liveMenu = {};
}

void WSkinsMenu::Enable() {
    int w = CurrentWeapon();
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && camera) root->SetRoomCamera(camera);
    if (preview && room()) preview->texture = room()->picture();
    if (!roomWeapon && room()) roomWeapon = room()->turntable;
    // The empty entry is made once and kept; each later opening just assigns it the current
    // weapon.
    if (!_defItem && itemPrefab && grid) {
        engine::Ref<engine::Object> made = engine::Instantiate(itemPrefab, grid->object());
        made->SetName("none");
        _defItem = made->Get<WSkinItem>();
    }
    if (_defItem) {
        _defItem->weaponId = w;
        _defItem->skinId = -1;
        _defItem->order = 0;
        _defItem->Invalidate();
        _defItem->SetDefaultSkin();
    }
    data::WeaponSkins* registry = Registry();
    upgrades = registry ? registry->collectAllUpgrades(w) : std::vector<std::shared_ptr<WSkinDescObj>>{};
    std::array<int, kSlots> counts{};
    for (const auto& d : upgrades) {
        int group = d ? static_cast<int>(d->group) : -1;
        // The counter slot is left out of the count, so its toggle stays hidden even if the weapon
        // has descriptors for it.
        if (group >= 0 && group < kSlots && group != kStatSlot && group < std::ssize(filters)) ++counts[group];
    }
    int first = -1;
    for (int j = 0; j < std::ssize(filters); ++j) {
        if (!filters[j]) continue;
        filters[j]->object()->SetActive(j < kSlots && counts[j] > 0);
        if (first < 0 && j < kSlots && counts[j] > 0) first = j;
        if (j < std::ssize(_modsToggles) && _modsToggles[j]) _modsToggles[j]->SetWeaponId(w);
        // Weapon 7 gives the prefix "w007", which ties the toggle's badge to the weapon now on
        // screen.
        if (auto badge = filters[j]->object()->Get<HotMarker>()) badge->prefix = fmt::format("w{:03}", w);
    }
    // Each opening starts on the first slot with something to offer. If there is none, the earlier
    // choice stays.
    if (first >= 0) selectedSlot = first;
    for (int j = 0; j < std::ssize(filters); ++j) {
        // The handler finds the slot already chosen and does nothing.
        if (filters[j] && filters[j]->value() != (j == selectedSlot)) filters[j]->SetValue(j == selectedSlot);
    }
    UpdateModToggles();
    if (FiltersGrid) FiltersGrid->Reposition();
    // By order, equals keeping their place in the list.
    std::vector<std::pair<int, int>> keys;
    // The index is the second sort key and also the way back to the descriptor. Orders 5, 2, 5
    // become (5,0), (2,1), (5,2) and sort to (2,1), (5,0), (5,2), so equal orders keep their
    // sequence.
    for (int i = 0; i < std::ssize(upgrades); ++i) keys.push_back({upgrades[i] ? upgrades[i]->order : 0, i});
    std::ranges::sort(keys);
    std::vector<std::shared_ptr<WSkinDescObj>> sorted;
    for (auto [order, i] : keys) sorted.push_back(upgrades[i]);
    upgrades = std::move(sorted);
    for (int order = 0; order < std::ssize(upgrades); ++order) {
        const std::shared_ptr<WSkinDescObj>& d = upgrades[order];
        // Negative ids must be skipped because the id is used as an index just below; an id beyond
        // the list makes it grow instead.
        if (!d || d->broken || d->id < 0) continue;
        if (d->id >= std::ssize(_items)) _items.resize(static_cast<std::size_t>(d->id) + 1);
        // An entry made on an earlier opening is reused; SelectItems gives it the current weapon.
        if (_items[d->id]) continue;
        bool owned = OwnedFor(d->id, w) > 0;
        bool stattrack = registry && registry->IsStattrackSkin(d->id);
        // Hidden and StatTrack skins are listed only once the player owns them, so they are not
        // advertised to others.
        if (!owned && (d->hidden || stattrack)) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(itemPrefab, grid->object());
        made->SetName("s" + std::to_string(d->id));
        engine::Ref<WSkinItem> entry = made->Get<WSkinItem>();
        if (!entry) continue;
        // Starts at 1, since 0 belongs to the empty entry.
        entry->order = order + 1;
        entry->weaponId = w;
        entry->skinId = d->id;
        _items[d->id] = entry;
    }
    // Runs after the entries exist. It picks the entry matching the room's setup; WeaponsUpdate
    // then renews the marks from the applied setup, which may differ.
    SelectItems();
    WeaponsUpdate();
}

void WSkinsMenu::Disable() {
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && camera) root->SetRoomCamera({});
    // Update may have left the camera part of the way through a zoom, so the remembered value is
    // set outright.
    if (camera) camera->fieldOfView = _defFieldOfView;
    newWpnRotation = 0;
}

void WSkinsMenu::Update() {
    if (roomWeapon) {
        // Covers a share of the remaining angle per frame, so the turn slows as it nears its aim.
        // A 0.02 s frame covers 0.1 of it: from 0 towards 90 degrees the first step is 9. The cap
        // matters for frames longer than 0.2 s, which would otherwise overshoot.
        float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
        float yaw = engine::LerpAngle(engine::EulerAngles(roomWeapon->localRotation()).y, newWpnRotation, share);
        roomWeapon->SetLocalRotation(engine::Euler(0, yaw, 0));
    }
    if (camera) {
        // The charm and counter slots bring the camera closer; any other slot aims back at the
        // remembered field of view.
        fieldOfView = selectedSlot == kCharmSlot || selectedSlot == kStatSlot ? zoomFieldOfView : _defFieldOfView;
        camera->fieldOfView =
            engine::Lerp(camera->fieldOfView, fieldOfView, std::min(1.0f, static_cast<float>(engine::Time::delta())));
    }
}

void WSkinsMenu::SelectItems() {
    // Reads what the room is wearing, not what the profile has applied, so an entry being tried on
    // is found again. The clamp keeps the index inside the setup array.
    int s = room() ? room()->setup()[static_cast<std::size_t>(std::clamp(selectedSlot, 0, kSlots - 1))] : -1;
    int w = CurrentWeapon();
    if (_defItem) _defItem->SetIsSet(s < 0);
    engine::Ref<WSkinItem> candidate;
    for (const engine::Ref<WSkinItem>& entry : _items) {
        if (!entry) continue;
        entry->weaponId = w;
        std::shared_ptr<WSkinDescObj> d = Descriptor(entry->skinId);
        // The search compares shared pointers, not ids, so it relies on collectAllUpgrades
        // returning the very descriptor objects held by the registry. Entries made for other
        // weapons or slots stay in the list but are hidden.
        bool listed =
            d && static_cast<int>(d->group) == selectedSlot && std::ranges::find(upgrades, d) != upgrades.end();
        entry->object()->SetActive(listed);
        entry->SetIsSet(entry->skinId == s);
        if (listed && entry->skinId == s) candidate = entry;
    }
    // Falls back to the empty entry when nothing listed matches, so a choice remains for the
    // buttons to describe. The grid is laid out afterwards, once it is settled which entries show.
    onSelectWeapon(candidate ? candidate : _defItem);
    if (grid) grid->Reposition();
}

void WSkinsMenu::WeaponsUpdate() {
    // A broadcast can arrive before the first opening has made any entries; there is nothing to
    // refresh then.
    if (!_defItem) return;
    int w = CurrentWeapon();
    int a = Applied(w, selectedSlot);
    _defItem->SetIsSet(a < 0);
    _defItem->Invalidate();
    for (const engine::Ref<WSkinItem>& entry : _items) {
        if (!entry) continue;
        entry->Invalidate();
        entry->SetIsSet(entry->skinId == a);
    }
    // The entries have just been invalidated, so the chosen one is marked again. The closing call
    // runs the selection anew, because ownership or the applied setup may have changed its
    // buttons.
    if (_selectedItem) _selectedItem->SetSelected(true);
    UpdateModToggles();
    onSelectWeapon(_selectedItem);
}

void WSkinsMenu::UpdateModToggles() {
    for (const engine::Ref<WeaponModToggle>& toggle : _modsToggles) {
        if (toggle) toggle->UpdateSetup();
    }
}

void WSkinsMenu::onFilter() {
    for (int i = 0; i < std::ssize(filters); ++i) {
        // Reacts to a toggle that is on and differs from the current slot. The message from a
        // toggle being switched off, or a repeated one, therefore changes nothing.
        if (filters[i] && filters[i]->value() && i != selectedSlot) {
            selectedSlot = i;
            // The room is notified before SelectItems, which reads the room's setup.
            if (room()) room()->onSelectWeapon(CurrentWeapon());
            SelectItems();
            return;
        }
    }
}

// Moves the highlight from the old entry to the new one; a null item just clears the choice.
void WSkinsMenu::SelectWeapon(const engine::Ref<WSkinItem>& item) {
    if (_selectedItem && _selectedItem != item) _selectedItem->SetSelected(false);
    _selectedItem = item;
    if (item) item->SetSelected(true);
}

bool WSkinsMenu::Owned(int skinId, int weaponId) const {
    // The empty entry counts as owned, which lets the use button offer to clear a slot.
    if (skinId < 0) return true;
    std::shared_ptr<WSkinDescObj> d = Descriptor(skinId);
    if (d && d->group == WeaponUpgradeGroup::Dec) {
        int used = Velk::GPS ? Velk::GPS->GetBreloquesUsageCount(skinId) : 0;
        // Owning a charm is not enough, as each copy serves one weapon: with 2 owned and 2 in use
        // this is false, and onSelectWeapon may offer to buy another.
        return OwnedFor(skinId, weaponId) - used > 0;
    }
    return OwnedFor(skinId, weaponId) > 0;
}

void WSkinsMenu::onSelectWeapon(const engine::Ref<WSkinItem>& item) {
    if (!item) return;
    int w = item->weaponId;
    int s = item->skinId;
    SelectWeapon(item);
    if (s >= 0) Lox2UI::ToggleFIMark({InventarType::WeaponSkin, s | ((w + 1) << 16)}, false);
    // Dresses the room first, because the statistics panel below is given the room's setup and
    // should include this entry.
    if (room()) room()->ChangeUpgrade(w, selectedSlot, s);
    // The empty entry has no descriptor: it is told apart before any is read.
    std::shared_ptr<WSkinDescObj> d = Descriptor(s);
    bool owned = Owned(s, w);
    // The sources are ranked: a skin that drops from a case is not also looked up in the battle
    // pass.
    bool inCase =
        s >= 0 && !owned && d && (d->marketCaseType != MarketCaseType::None || d->bpCaseType != BpCaseType::None);
    bool inPass = s >= 0 && !owned && !inCase && isInBP(s);
    int price = s >= 0 ? data::WeaponUpgrade::getPrice(s).amount : 0;
    int applied = Applied(w, selectedSlot);
    // All negative values are reduced to -1 before comparing, so an empty slot and the empty entry
    // match whatever negative number each holds.
    bool isApplied = (applied < 0 ? -1 : applied) == (s < 0 ? -1 : s);
    if (wpui && room()) wpui->onSelectWeapon(w, room()->setup(), selectedSlot, s);
    if (weaponName) weaponName->SetText(item->GetName());
    if (infoUpgrage) infoUpgrage->SetText(d ? d->getShopDesc() : std::string());
    if (rangLock) {
        int level = item->NeedLevel();
        const WeaponParamsObj* row = Row(w);
        // An added level is relative to the weapon's own requirement: a weapon needing level 10
        // with an added 3 shows 13.
        if (d && d->addLevel > 0 && row) level = row->needLevel + d->addLevel;
        rangLock->SetText(Localize::Format("ui_needlvlforupgrade", level, NameOf("weaponNames", w)));
        rangLock->object()->SetActive(item->LockedByLvl());
    }
    if (priceLabel) {
        priceLabel->SetText(
            Localize::Format("ui_buy_for", std::to_string(price), engine::ToLower(Localize::T("ui_shoptitlecoins"))));
    }
    int group = item->SkinGroup();
    bool skinOrCharm = group == kSkinSlot || group == kCharmSlot;
    bool seasonRuns = Velk::GPS && BattlePass(*Velk::GPS.get()).IsBattlepassActive();
    Show(findBtn, skinOrCharm && !isApplied && inCase);
    // The state set by Show is read back, so the collection icon is resolved just for a visible
    // button.
    if (findBtn && findBtn->activeSelf() && item->skinId >= 0) {
        if (engine::Ref<CollectionButtonIcon> icon = findBtn->GetInChildren<CollectionButtonIcon>()) {
            icon->DetectCollectionIco(item->skinId);
        }
    }
    Show(findInBpBtn, skinOrCharm && !isApplied && inPass && seasonRuns);
    // The market is reached from the home tab; this screen keeps its way there hidden.
    Show(marketBtn, false);
    // A setup is stored only for a weapon the player has.
    bool weaponOwned = Velk::GPS && Velk::GPS->WeaponOwned(w);
    if (skinOrCharm) {
        Show(useButton, owned && weaponOwned && !isApplied);
        // A skin or charm found in cases is not sold directly. One from the battle pass still can
        // be, so both buttons may show.
        Show(buyBtn, !owned && !inCase && price > 0);
        if (rareLabel) {
            int rarity = d ? static_cast<int>(d->rareType) : 0;
            rareLabel->object()->SetActive(true);
            rareLabel->SetText(NameOf("ui_rarelabel", rarity));
            if (Velk::IS) rareLabel->color = Velk::IS->getRareColor(rarity);
        }
    } else {
        // A modification is bought once for its gold, and goes on once held: the backend keeps no part not held.
        Show(useButton, owned && weaponOwned && !item->LockedByLvl() && !isApplied);
        Show(buyBtn, !owned && s >= 0 && price > 0);
        if (rareLabel) rareLabel->object()->SetActive(false);
    }
    Show(appliedMark, isApplied);
}

void WSkinsMenu::onUseClick() {
    if (!_selectedItem || !room() || !Velk::GPS) return;
    int w = _selectedItem->weaponId;
    // The whole setup is sent, not just the chosen slot, so every checked slot must pass;
    // otherwise the click has no effect.
    if (!CheckValidity(w)) return;
    // Taken by value, so the profile and the stand get the same setup even if the room's changes
    // meanwhile.
    std::array<int, 7> setup = room()->setup();
    Velk::GPS->UseWeaponUpgrade(w, setup, Velk::IS ? Velk::IS->object() : nullptr, "UseWeaponSkinDone");
    if (engine::Ref<MenuWeaponStand> stand = MenuWeaponStand::Instance()) {
        stand->UpdateWeapon(w, setup, Velk::GPS->playerLevel());
    }
    UpdateModToggles();
    WeaponsUpdate();
}

void WSkinsMenu::onFindClick() {
    if (_selectedItem && _selectedItem->skinId >= 0)
        CaseMenu::ShowDialog({InventarType::WeaponSkin, _selectedItem->skinId});
}

void WSkinsMenu::onFindInBPClick() { Lox2Menu::OpenTab("Battlepass_menu", true); }

void WSkinsMenu::onMarketClick() {
    if (!_selectedItem || _selectedItem->skinId < 0) return;
    if (engine::Ref<ViewItemMarketplaceMenu> view =
            Lox2Menu::OpenTab<ViewItemMarketplaceMenu>("MARKET_VIEV_QD", true)) {
        view->Show(_selectedItem->skinId);
    }
}

void WSkinsMenu::onBuyClick() {
    if (_selectedItem) onBuyWeapon(_selectedItem->weaponId);
}

void WSkinsMenu::onBuyWeapon(int) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!_selectedItem || !profile || _selectedItem->skinId < 0) return;
    int skin = _selectedItem->skinId;
    // The backend sells a skin from its level on.
    std::shared_ptr<WSkinDescObj> d = Descriptor(skin);
    if (d && profile->playerLevel() < d->needLevel) {
        Lox2UI::MessageBox(Localize::Format("need_level", d->needLevel), {});
        return;
    }
    int price = data::WeaponUpgrade::getPrice(skin).amount;
    // Gold can be fractional and is rounded down for the test: 99.7 counts as 99 and does not
    // cover a price of 100. The dialog receives the exact shortfall, 0.3.
    int gold = static_cast<int>(std::floor(profile->playerMoney3));
    if (gold < price) {
        DialogNotEnoughMoney::OpenFor(true, static_cast<double>(price) - profile->playerMoney3);
        return;
    }
    profile->BuyWeaponSkin(skin, {this, &WSkinsMenu::cbBuySkin});
}

void WSkinsMenu::cbBuySkin() {
    // The count is raised after the answer's callback: the screen is drawn again once the broadcast comes.
    if (_selectedItem) onSelectWeapon(_selectedItem);
}

void WSkinsMenu::OnDrag(engine::Vec2 delta) {
    // Moves just the aimed yaw; Update turns the weapon towards it. A delta of 20 over a 0.02 s
    // frame adds 20 * 0.02 * -10 = -4 degrees.
    newWpnRotation += delta.x * static_cast<float>(engine::Time::delta()) * kDragTurn;
    // Small sideways movements up to the threshold still turn the weapon but leave the panels
    // visible, so a slightly shaky tap does not make them flicker.
    if (std::abs(delta.x) > kPanelsHideDrag) {
        if (wpui) wpui->object()->SetActive(false);
        if (FiltersGrid) FiltersGrid->object()->SetActive(false);
    }
}

void WSkinsMenu::onDragPress(bool pressed) {
    // The start of a press is ignored; the release brings the panels back, whether or not the drag
    // had hidden them.
    if (pressed) return;
    if (wpui) wpui->object()->SetActive(true);
    if (FiltersGrid) FiltersGrid->object()->SetActive(true);
}

bool WSkinsMenu::isInBP(int skinId) {
    // The list is built at the first question and kept for the life of the component, so selecting
    // entries does not walk the season's cards each time.
    if (!_bpWeaponsIds) {
        _bpWeaponsIds.emplace();
        // The running season, whatever its number: the list of seasons is not indexed by it.
        std::shared_ptr<SeasonConfigObj> season = Velk::GPS ? BattlePass(*Velk::GPS.get()).CurrentSeason() : nullptr;
        for (const auto& card : season ? season->cards : std::vector<std::shared_ptr<BPCardParamsObj>>{}) {
            if (!card) continue;
            if (card->item.typeItem == InventarType::WeaponSkin) {
                _bpWeaponsIds->push_back(card->item.indexItem);
            } else if (card->itemVIP.typeItem == InventarType::WeaponSkin) {
                _bpWeaponsIds->push_back(card->itemVIP.indexItem);
            }
        }
    }
    return std::ranges::find(*_bpWeaponsIds, skinId) != _bpWeaponsIds->end();
}

}  // namespace velk
