/*
 * Shows a weapon's road of levels with its modifications, and spends experience cards on it
 * through a dialog. The menu takes its weapon from the weapons room, builds one tile per level in
 * Invalidate, and draws the progress line a frame later in RedrawLine. The dialog keeps the chosen
 * card counts, previews the level they would reach, and passes them to WeaponExpCards::Send
 * without changing the profile itself. When the answer is applied, "WeaponsExpUpdate" reaches the
 * tiles, the menu and the dialog. Level indexes are 0-based inside, while tiles and labels use the
 * index plus one.
 */
#include "game/progression/weapon_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/case_data.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/progression/weapon_exp.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/selectors.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr float kTurnFollow = 5;  // of the way to the aimed yaw, per second
constexpr float kDragTurn = -10;  // degrees per unit of drag and second

// Null for an id outside the table, so the -1 that weaponId() gives without a room can be passed
// straight in.
const WeaponParamsObj* Row(int weaponId) {
    const InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || weaponId < 0 || weaponId >= std::ssize(catalogue->weaponParams)) return nullptr;
    return catalogue->weaponParams[weaponId].get();
}

// An index outside the list gives an empty string, which GetName uses as its sign to fall back.
std::string Element(std::string_view list, int index) {
    const std::vector<std::string>& texts = Localize::TT(list);
    return index >= 0 && index < std::ssize(texts) ? texts[index] : std::string();
}

// The empty list is static because a reference is returned: it has to outlive the call when there
// is no catalogue.
const std::vector<std::shared_ptr<ExpCardObj>>& Cards() {
    static const std::vector<std::shared_ptr<ExpCardObj>> none;
    return Velk::IS ? Velk::IS->expCards : none;
}

int Held(int item) {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || item < 0 || item >= std::ssize(profile->inventarItems)) return 0;
    return profile->inventarItems[item];
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

namespace data {

// Makes one tile for each level from 1 up, with the modification that opens there or -1. Upgrades
// without an object or with a level below 1 get no tile.
std::vector<ProgressTile> ProgressTiles(const WeaponParamsObj& row, int levelIndex) {
    std::vector<const WSkinDesc*> mods;
    for (const WSkinDesc& upgrade : row.upgrades) {
        if (upgrade.needLvl >= 1 && upgrade.obj) mods.push_back(&upgrade);
    }
    // Equal levels keep the row's order.
    std::sort(mods.begin(), mods.end(), [&](const WSkinDesc* a, const WSkinDesc* b) {
        // Pointers break the tie between equal levels, as both point into the same row and the
        // earlier upgrade has the lower address.
        return std::pair(a->needLvl, a) < std::pair(b->needLvl, b);
    });
    int last = row.LastMod().needLvl;
    // The index plus one is the level shown, so plus two keeps the next level on the road even
    // past the last modification. With the last one at level 5 and index 6, shown as 7, there are
    // 8 tiles.
    int count = std::max(last, levelIndex + 2);
    std::vector<ProgressTile> tiles;
    std::size_t next = 0;
    for (int level = 1; level <= count; ++level) {
        ProgressTile tile{level, -1};
        // A second modification of one level finds no tile of its own and waits for none.
        while (next < mods.size() && mods[next]->needLvl < level) ++next;
        if (next < mods.size() && mods[next]->needLvl == level) tile.skinId = mods[next++]->obj->id;
        tiles.push_back(tile);
    }
    return tiles;
}

// Everything is measured within the level that the total reaches. If that level runs from 1000 to
// 1500, stored 1100 plus 200 gives 300 of 500, with fills of 0.2 and 0.6. Stored 900 plus 200
// crosses into the level, so the stored fill is 0 and the total fill 0.2. An empty span leaves the
// fills at their defaults.
LevelUpPreview PreviewLevelUp(const WeaponExp& curve, int stored, int added) {
    int total = stored + added;
    LevelUpPreview preview;
    preview.level = curve.GetLevel(total);
    int from = curve.GetExp(preview.level);
    preview.span = curve.GetExp(preview.level + 1) - from;
    preview.inLevel = total - from;
    if (preview.span > 0) {
        preview.storedFill = stored > from ? static_cast<float>(stored - from) / static_cast<float>(preview.span) : 0;
        preview.totalFill = static_cast<float>(preview.inLevel) / static_cast<float>(preview.span);
    }
    return preview;
}

}  // namespace data

// A level's tile.

void WeaponUpgradeItem::Describe(engine::Type<WeaponUpgradeItem>& type) {
    type.Base<MenuDefaultItem>()
        .Field("requiredLevelLabel", &WeaponUpgradeItem::requiredLevelLabel)
        .Field("_contentObject", &WeaponUpgradeItem::_contentObject)
        .Field("closedItem", &WeaponUpgradeItem::closedItem)
        .Field("_plainObject", &WeaponUpgradeItem::_plainObject)
        .Field("requiredLvl", &WeaponUpgradeItem::requiredLvl)
        .Message("WeaponsExpUpdate", &WeaponUpgradeItem::WeaponsExpUpdate);
}

// All three values are set before Invalidate, which derives the lock, the number and the visible
// half of the tile from them.
void WeaponUpgradeItem::Bind(int weaponId, int skinId, int level) {
    _weaponId = weaponId;
    itemId = skinId;
    requiredLvl = level;
    Invalidate();
}

void WeaponUpgradeItem::Invalidate() {
    MenuDefaultItem::Invalidate();
    const GameParamsScript* profile = Velk::GPS.get();
    // The stored index is raised by one to compare it with the tile's shown level: index 4 opens
    // the tile of level 5 and leaves that of 6 closed. An unbound tile, or one without a profile,
    // is not drawn as closed.
    bool closed = _weaponId >= 0 && profile && profile->weaponExp.GetWeaponLevel(_weaponId) + 1 < requiredLvl;
    Show(closedItem, closed);
    if (requiredLevelLabel) requiredLevelLabel->SetText(std::to_string(requiredLvl));
    Show(_contentObject, itemId >= 0);
    Show(_plainObject, itemId < 0);
}

void WeaponUpgradeItem::LoadTexture() {
    // A plain level has itemId -1, which is no place in the texture list.
    if (itemTexture && itemId >= 0) itemTexture->texture = Velk::RM.inventarWeaponsSkinTex[itemId];
}

// Names are looked up by the base skin, or by the skin itself without a registry. A skin with no
// name of its own takes the weapon's name, and a plain level has none.
std::string WeaponUpgradeItem::GetName() const {
    if (itemId < 0) return {};
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    int base = registry ? registry->GetBaseSkinid(itemId) : itemId;
    std::string name = Element("weaponSkinNames", base);
    return name.empty() ? Element("weaponNames", _weaponId) : name;
}

// The menu.

void WModsProgressMenu::Describe(engine::Type<WModsProgressMenu>& type) {
    type.Field("_scrollView", &WModsProgressMenu::_scrollView)
        .Needed()
        .Field("_grid", &WModsProgressMenu::_grid)
        .Needed()
        .Field("tileTemplate", &WModsProgressMenu::tileTemplate)
        .Needed()
        .Field("preview", &WModsProgressMenu::preview)
        .Field("weaponName", &WModsProgressMenu::weaponName)
        .Field("_expCardsLabels", &WModsProgressMenu::_expCardsLabels)
        .Field("_expCardsIcons", &WModsProgressMenu::_expCardsIcons)
        .Field("_lineSprite", &WModsProgressMenu::_lineSprite)
        .Field("_fillSprite", &WModsProgressMenu::_fillSprite)
        .Field("_expLabel", &WModsProgressMenu::_expLabel)
        .Field("_newWpnRotation", &WModsProgressMenu::_newWpnRotation)
        .Message("Invalidate", &WModsProgressMenu::Invalidate)
        .Message("OnUseExpCardClick", &WModsProgressMenu::OnUseExpCardClick)
        .Message("OnBuyExpCardClick", &WModsProgressMenu::OnBuyExpCardClick)
        .Message("WeaponsExpUpdate", &WModsProgressMenu::WeaponsExpUpdate);
}

void WModsProgressMenu::Wake() {
    if (!_roomWeapon) _roomWeapon = WeaponsRoom::Instance();
}

int WModsProgressMenu::weaponId() const { return _roomWeapon ? _roomWeapon->CurrentWeaponId() : -1; }

// Rebuilds the tiles from nothing, so it serves a change of weapon as well as a change of level.
// Without a weapon row or a profile the grid is left empty, and the line is still asked to redraw.
void WModsProgressMenu::Invalidate() {
    if (!_grid || !tileTemplate) return;
    for (const engine::Ref<engine::Object>& child : _grid->object()->children()) {
        child->SetActive(false);  // gone from the layout now, destroyed at the frame's end
        engine::Destroy(child);
    }
    int weapon = weaponId();
    const WeaponParamsObj* row = Row(weapon);
    const GameParamsScript* profile = Velk::GPS.get();
    if (weaponName) weaponName->SetText(Element("weaponNames", weapon));
    if (row && profile) {
        for (const data::ProgressTile& tile : data::ProgressTiles(*row, profile->weaponExp.GetWeaponLevel(weapon))) {
            engine::Ref<engine::Object> made = engine::Instantiate(tileTemplate, _grid->object());
            made->SetName("level" + std::to_string(tile.level));
            if (engine::Ref<WeaponUpgradeItem> item = made->Get<WeaponUpgradeItem>()) {
                item->Bind(weapon, tile.skinId, tile.level);
            }
        }
    }
    // Laid out only after the last tile is made; the old tiles are inactive by now and take no
    // room.
    _grid->Reposition();
    RedrawAll();
}

// Takes over the room's camera and picture but builds no tiles; those come from Invalidate.
void WModsProgressMenu::Enable() {
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && _roomWeapon)
        root->SetRoomCamera(_roomWeapon->camera);
    if (preview && _roomWeapon) preview->texture = _roomWeapon->picture();
    RedrawAll();
}

void WModsProgressMenu::Disable() {
    // The aimed yaw goes back to 0, so a drag from this visit does not carry over to the next.
    _newWpnRotation = 0;
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    if (root && _roomWeapon) root->SetRoomCamera({});
}

void WModsProgressMenu::Update() {
    if (!_roomWeapon || !_roomWeapon->turntable) return;
    engine::Object& turntable = *_roomWeapon->turntable;
    // A frame of 0.02 s covers a tenth of the remaining turn. The cap keeps a long frame, such as
    // 0.5 s with its 2.5, from swinging past the aim.
    float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
    float yaw = engine::LerpAngle(engine::EulerAngles(turntable.localRotation()).y, _newWpnRotation, share);
    turntable.SetLocalRotation(engine::Euler(0, yaw, 0));
}

void WModsProgressMenu::OnDrag(engine::Vec2 delta) { _newWpnRotation += kDragTurn * delta.x * engine::Time::delta(); }

void WModsProgressMenu::RedrawAll() {
    const auto& cards = Cards();
    // Label, icon and card share one index, and the loop ends with the shorter of labels and
    // cards, so an icon beyond the last label is not filled.
    for (int i = 0; i < std::ssize(_expCardsLabels) && i < std::ssize(cards); ++i) {
        if (_expCardsLabels[i] && cards[i]) _expCardsLabels[i]->SetText(fmt::format("x{}", Held(cards[i]->id)));
        if (i < std::ssize(_expCardsIcons) && _expCardsIcons[i] && cards[i]) {
            _expCardsIcons[i]->texture = Velk::RM.getTextureByFI({InventarType::Items, cards[i]->id}, 0);
        }
    }
    // The line is drawn by a routine, which is started only while the menu is live.
    if (live()) StartRoutine(RedrawLine());
}

engine::Routine WModsProgressMenu::RedrawLine() {
    // Waits a frame, by which time the tiles replaced in Invalidate are destroyed. The profile,
    // weapon and row are read after the wait, so the line follows the weapon current at that
    // moment.
    co_await engine::NextFrame();
    const GameParamsScript* profile = Velk::GPS.get();
    int weapon = weaponId();
    const WeaponParamsObj* row = Row(weapon);
    if (!profile || !row || !_grid) co_return;
    const WeaponExp& store = profile->weaponExp;
    float cell = _grid->cellWidth;
    int exp = store.GetWeaponExp(weapon);
    int level = store.GetWeaponLevel(weapon);
    // Counted by the same function that made the tiles, so the line is as long as the row of
    // tiles.
    int count = static_cast<int>(data::ProgressTiles(*row, level).size());
    float width = std::trunc(cell * static_cast<float>(count));
    int from = store.GetExp(level);
    int to = store.GetExp(level + 1);
    // A level without a span gives 0 here, where the division would have no meaning.
    float share = to > from ? static_cast<float>(exp - from) / static_cast<float>(to - from) : 0;
    if (_lineSprite) _lineSprite->size.x = width;
    if (_fillSprite) {
        // Half a cell moves the fill to tile centres. With cells of 100, index 2 and a quarter of
        // the level done it is 50 + 225 = 275, between the centre of tile 3 at 250 and that of
        // tile 4 at 350. The clamp matters past the top level, where the share can exceed 1.
        _fillSprite->size.x = std::clamp(std::trunc(cell / 2 + (share + static_cast<float>(level)) * cell), 0.f, width);
    }
    // The border between the reached tile and the next, halfway between their centres: 300 for
    // index 2 with cells of 100.
    float labelX = std::trunc(cell * static_cast<float>(level + 1));
    if (_expLabel) {
        engine::Vec3 at = _expLabel->object()->localPosition();
        _expLabel->object()->SetLocalPosition({labelX, at.y, at.z});
        _expLabel->SetText(fmt::format("{}/{} ", exp - from, to - from) + Localize::T("ui_exp"));
    }
    // The view moves to the weapon's level, as far as the tiles allow.
    if (_scrollView) {
        // Back to the start first, because the scroll below is relative; otherwise each redraw
        // would add to the last shift.
        _scrollView->ResetPosition();
        engine::Ref<engine::Widget> view = _scrollView->object()->Get<engine::Widget>();
        // Dividing by the screen scale brings the view's width into the units of `width`, so the
        // two can be compared. Without a usable view it counts as 0.
        float shown = view && view->screenScale().x > 0 ? view->screenRect().width / view->screenScale().x : 0;
        // Keeps about two cells to the left of the label: with cells of 100, index 5 shifts by 600
        // - 200 = 400. Indexes 0 and 1 give nothing above 0 and stay at the start, as does a row
        // that fits the view.
        if (float shift = labelX - 2 * cell; shift > 0 && width > shown) {
            _scrollView->Scroll({-shift, 0});
            _scrollView->RestrictWithinBounds(true);
        }
    }
}

void WModsProgressMenu::OnUseExpCardClick() {
    engine::Ref<WeaponLvlupDialog> dialog = Lox2UI::FindAndOpenDialog<WeaponLvlupDialog>("dialog_weaponlvlup");
    // The dialog is opened before it learns its weapon, so Bind redraws what opening may have
    // drawn for the previous one.
    if (dialog) dialog->Bind(weaponId());
}

void WModsProgressMenu::OnBuyExpCardClick() { Lox2Menu::OpenTab("WEAPONEXP_SHOP_QD"); }

// The dialog that spends cards.

void WeaponLvlupDialog::Describe(engine::Type<WeaponLvlupDialog>& type) {
    type.Field("_expAmountLabel", &WeaponLvlupDialog::_expAmountLabel)
        .Field("_curLvlLabel", &WeaponLvlupDialog::_curLvlLabel)
        .Field("_nextLvlLabel", &WeaponLvlupDialog::_nextLvlLabel)
        .Field("_oldExpSlider", &WeaponLvlupDialog::_oldExpSlider)
        .Field("_nextExpSlider", &WeaponLvlupDialog::_nextExpSlider)
        .Field("_counters", &WeaponLvlupDialog::_counters)
        .Field("_cardLabels", &WeaponLvlupDialog::_cardLabels)
        .Field("_cardIcons", &WeaponLvlupDialog::_cardIcons)
        .Field("weaponName", &WeaponLvlupDialog::weaponName)
        .Field("upgradeButton", &WeaponLvlupDialog::upgradeButton)
        .Field("_weaponId", &WeaponLvlupDialog::_weaponId)
        .Message("OnUpgradeClick", &WeaponLvlupDialog::OnUpgradeClick)
        .Message("WeaponsExpUpdate", &WeaponLvlupDialog::WeaponsExpUpdate);
}

void WeaponLvlupDialog::Bind(int weaponId) {
    _weaponId = weaponId;
    if (weaponName) weaponName->SetText(Element("weaponNames", weaponId));
    Redraw();
}

void WeaponLvlupDialog::Enable() {
    // Sized to the cards before the listeners are added, since Recount walks this list and indexes
    // the cards by it.
    _cardsCosts.resize(Cards().size(), 0);
    for (const engine::Ref<IncDecButton>& counter : _counters) {
        if (counter) counter->OnCountChanged.Add(this, &WeaponLvlupDialog::Recount);
    }
    OpenCounters();
}

// Puts every counter back to 0 with the number of cards held as its limit. Counters beyond the
// cards are hidden and limited to 0, so they cannot add to the sum.
void WeaponLvlupDialog::OpenCounters() {
    const auto& cards = Cards();
    for (int k = 0; k < std::ssize(_counters); ++k) {
        if (!_counters[k]) continue;
        _counters[k]->SetMinCount(0);
        _counters[k]->SetCount(0);
        _counters[k]->SetMaxCount(k < std::ssize(cards) && cards[k] ? Held(cards[k]->id) : 0);
        _counters[k]->object()->SetActive(k < std::ssize(cards));
        if (k < std::ssize(cards) && cards[k]) {
            if (k < std::ssize(_cardLabels) && _cardLabels[k]) {
                _cardLabels[k]->SetText(Localize::Format("ui_exp_card_amount", cards[k]->ExpAmount));
            }
            if (k < std::ssize(_cardIcons) && _cardIcons[k]) {
                _cardIcons[k]->texture = Velk::RM.getTextureByFI({InventarType::Items, cards[k]->id}, 0);
            }
        }
    }
    // Called directly, so the sum and the preview are right even if no counter reported a change.
    Recount();
}

// Removes the listeners that Enable adds, so reopening does not register them twice, and drops the
// choice so that the next opening starts without pending experience.
void WeaponLvlupDialog::Disable() {
    for (const engine::Ref<IncDecButton>& counter : _counters) {
        if (counter) counter->OnCountChanged.Remove(this);
    }
    _additionalExp = 0;
    std::fill(_cardsCosts.begin(), _cardsCosts.end(), 0);
}

// Sums again from all counters instead of tracking differences, so the order of changes does not
// matter. Three cards of 100 and one of 500 make 800.
void WeaponLvlupDialog::Recount() {
    const auto& cards = Cards();
    _additionalExp = 0;
    for (int k = 0; k < std::ssize(_cardsCosts); ++k) {
        int count = k < std::ssize(_counters) && _counters[k] ? _counters[k]->Count() : 0;
        _cardsCosts[k] = count;
        if (cards[k]) _additionalExp += cards[k]->ExpAmount * count;
    }
    Redraw();
}

void WeaponLvlupDialog::Redraw() {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    int stored = profile->weaponExp.GetWeaponExp(_weaponId);
    // The preview includes the chosen cards, so the first level label shows the level they would
    // lead to, not the stored one.
    data::LevelUpPreview preview = data::PreviewLevelUp(profile->weaponExp, stored, _additionalExp);
    if (_expAmountLabel) _expAmountLabel->SetText(fmt::format("{}/{}", preview.inLevel, preview.span));
    if (_curLvlLabel) _curLvlLabel->SetText(std::to_string(preview.level + 1));
    if (_nextLvlLabel) _nextLvlLabel->SetText(std::to_string(preview.level + 2));
    // The fills are not limited by the preview and pass 1 beyond the top level, hence the clamps.
    if (_oldExpSlider) _oldExpSlider->fillAmount = std::clamp(preview.storedFill, 0.f, 1.f);
    if (_nextExpSlider) _nextExpSlider->fillAmount = std::clamp(preview.totalFill, 0.f, 1.f);
    if (upgradeButton) upgradeButton->SetIsEnabled(_additionalExp >= 1 && WeaponTakesCards());
}

// The weapon must be in the table, be owned or available, and have stored experience below the
// start of the top level. Only the stored value is tested, so a choice of cards may reach past
// that start.
bool WeaponLvlupDialog::WeaponTakesCards() const {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || !Velk::IS || !Row(_weaponId)) return false;
    if (!profile->WeaponOwned(_weaponId) && !Velk::IS->IsWeaponAvailable(_weaponId)) return false;
    const WeaponExp& store = profile->weaponExp;
    return store.GetWeaponExp(_weaponId) < store.GetExp(store.weaponLevelCount);
}

void WeaponLvlupDialog::OnUpgradeClick() {
    // The same conditions as for the button, tested again because the profile may have changed
    // since the last Redraw.
    if (_additionalExp < 1 || !WeaponTakesCards()) return;
    const auto& cards = Cards();
    std::vector<data::ExpCardUse> uses;
    for (int k = 0; k < std::ssize(_cardsCosts) && k < std::ssize(cards); ++k) {
        // Cards with a count of 0 go along too: UsedCardsText leaves them out of the request, and
        // deducting 0 changes nothing.
        if (cards[k]) uses.push_back({cards[k]->id, _cardsCosts[k], cards[k]->ExpAmount});
    }
    data::WeaponExpCards::Send(_weaponId, std::move(uses));
}

void WeaponLvlupDialog::WeaponsExpUpdate() {
    // Cards have been spent by now, so the counters return to 0 and take their new limits from
    // what is left.
    if (live()) OpenCounters();
}

}  // namespace velk
