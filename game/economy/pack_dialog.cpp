/*
 * Shows what a pack holds in a dialog, sells it from there, and keeps the home tab's tiles that
 * open that dialog. HomePackTiles makes its tiles once, at Start, and Bind gives each one a copy
 * of its pack; a press hands that copy to ShowPack. ShowPack stores the pack in the dialog before
 * opening it, because the contents are drawn from there when the dialog is enabled, and OnButton
 * buys the same stored pack. Later updates do not remake the tiles: they only decide again which
 * of them are shown.
 */
#include "game/economy/pack_dialog.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/widgets/item_desc_icon.h"

namespace velk {
namespace {

constexpr std::string_view kPackDialog = "dialog_pack";
constexpr float kWeaponScale = 1.5f, kRestScale = 0.8f;

/// The tile's icon "ico_pack_" and a number, by the pack's first thing: a weapon by its group (pistols 1, shotguns
/// 3, tactical 5, the rest 0), any other kind 2.
std::string MarkOf(const FastInventar& first) {
    int number = 2;
    if (first.type == InventarType::Weapons) {
        const std::vector<std::shared_ptr<WeaponParamsObj>>* rows = Velk::IS ? &Velk::IS->weaponParams : nullptr;
        // A number outside the weapon table, or an empty row in it, is treated as an assault
        // weapon and so gives "ico_pack_0".
        bool known = rows && first.num >= 0 && first.num < std::ssize(*rows) && (*rows)[first.num];
        WeaponGroup group = known ? (*rows)[first.num]->weaponGroup : WeaponGroup::Assault;
        number = group == WeaponGroup::Pistol     ? 1
                 : group == WeaponGroup::Shotgun  ? 3
                 : group == WeaponGroup::Tactical ? 5
                                                  : 0;
    }
    return fmt::format("ico_pack_{}", number);
}

}  // namespace

std::string PackDialog::TitleOf(const data::PackInfo& pack) {
    std::string key = fmt::format("{}_pack", pack.id);
    std::string own = Localize::T(key);
    // A key that comes back unchanged is taken as having no text. For id 12 the key is "12_pack";
    // if that same string returns, the general "st_pack" is used.
    return own != key ? own : Localize::T("st_pack");
}

void PackDialog::Describe(engine::Type<PackDialog>& type) {
    type.Field("iconTemplate", &PackDialog::iconTemplate)
        .Field("cont", &PackDialog::cont)
        .Field("btn", &PackDialog::btn)
        .Field("btnLabel", &PackDialog::btnLabel)
        .Field("title", &PackDialog::title)
        .Field("isWeapon", &PackDialog::isWeapon)
        .Message("OnButton", &PackDialog::OnButton);
}

void PackDialog::ShowPack(const data::PackInfo& pack) {
    engine::Ref<engine::Object> found = Lox2UI::FindObjectNamed(kPackDialog);
    engine::Ref<PackDialog> dialog = found ? found->Get<PackDialog>() : engine::Ref<PackDialog>();
    if (!dialog) return;
    dialog->info = pack;
    // A dialog that is already active would not be enabled again by opening it, so it is refilled
    // here directly. Otherwise opening it runs Enable, which reads the info set above.
    if (found->activeSelf()) {
        dialog->PackInit();
        return;
    }
    Lox2UI::FindAndOpenDialog(kPackDialog);
}

void PackDialog::Enable() { PackInit(); }

bool PackDialog::FillIcons(engine::Ref<engine::Object> iconTemplate, engine::Ref<engine::Object> cont,
                           const data::PackInfo& things, std::vector<engine::Ref<engine::Object>>& icons) {
    // The icons of the last call go first, even when the template or `cont` is null; in that case
    // nothing new is made and the result is false. Entries whose object is already gone are
    // skipped.
    for (const engine::Ref<engine::Object>& old : icons) {
        if (!old) continue;
        old->SetActive(false);
        engine::Destroy(old);
    }
    icons.clear();
    bool weapon = false;
    for (std::size_t i = 0; i < things.items.size() && iconTemplate && cont; ++i) {
        const FastInventar& thing = things.items[i];
        engine::Ref<engine::Object> made = engine::Instantiate(iconTemplate, cont);
        made->SetActive(true);
        made->SetName(fmt::format("thing{}", i));
        icons.push_back(made);
        // Set before the test for ItemDescIcon, so a weapon counts even when its tile cannot show
        // an icon.
        if (thing.type == InventarType::Weapons) weapon = true;
        engine::Ref<ItemDescIcon> icon = made->Get<ItemDescIcon>();
        if (!icon) continue;
        icon->SetFi(thing);
        // `cnt` runs parallel to `items` but may be shorter, and a missing count reads as 0. Three
        // plain things with counts {5, 0} are labelled "5", "" and "".
        int count = i < things.cnt.size() ? things.cnt[i] : 0;
        if (thing.type == InventarType::WeaponSkin || thing.type == InventarType::Weapons) {
            icon->SetCountText(Localize::T("is_unlimit"));
        } else if (count > 0) {
            icon->SetCountText(std::to_string(count));
        } else {
            icon->SetCountText("");
        }
    }
    return weapon;
}

void PackDialog::PackInit() {
    // Without `cont` nothing is touched, neither title nor button. WeaponReposition uses `cont`
    // untested and relies on this check.
    if (!cont) return;
    if (title) title->SetText(TitleOf(info));
    // Each opening decides afresh, so that a weapon pack shown before lays out no later pack.
    isWeapon = FillIcons(iconTemplate, cont, info, icons);
    std::optional<std::string> price = Velk::SN ? Velk::SN->MoneyNameForPack(info) : std::nullopt;
    if (btnLabel) btnLabel->SetText(Localize::Format("ui_buy_for", price.value_or(""), ""));
    // A store that knows no price for the pack sells nothing.
    if (btn) btn->object()->SetActive(price.has_value());
    engine::Ref<engine::Grid> grid = cont->Get<engine::Grid>();
    // The grid and the hand-made weapon layout exclude each other, so the grid is switched off for
    // a weapon pack and on again for the next plain one.
    if (grid) grid->SetEnabled(!isWeapon);
    if (isWeapon) {
        WeaponReposition();
    } else if (grid) {
        grid->Reposition();
    }
}

void PackDialog::WeaponReposition() {
    engine::Ref<engine::Widget> panel = cont->Get<engine::Widget>();
    engine::Ref<engine::Widget> first =
        icons.empty() || !icons.front() ? engine::Ref<engine::Widget>() : icons.front()->Get<engine::Widget>();
    if (!panel || !first) return;
    engine::Vec2 area = panel->size, cell = first->size;
    float z = icons.front()->localPosition().z;
    // The weapon large at the top, the rest small in a row below it.
    icons.front()->SetLocalPosition({(area.x - cell.x * kWeaponScale) / 2, 0, z});
    icons.front()->SetLocalScale(engine::Vec3(kWeaponScale));
    // The small icons are 8 apart and centred as a row. With a cell 100 wide, `step` is 88; three
    // small icons take 3 * 88 - 8 = 256, which is three widths of 80 and two gaps. In an area 400
    // wide they start at 72, 160 and 248, leaving 72 on either side. With a single icon `row` is
    // -8, but the loop below does not run.
    float step = cell.x * kRestScale + 8;
    float row = static_cast<float>(icons.size() - 1) * step - 8;
    for (std::size_t k = 1; k < icons.size(); ++k) {
        icons[k]->SetLocalPosition(
            {(area.x - row) / 2 + step * static_cast<float>(k - 1), cell.y * kWeaponScale + 8, z});
        icons[k]->SetLocalScale(engine::Vec3(kRestScale));
    }
}

void PackDialog::OnButton() {
    // The dialog closes before the store is asked; `info` belongs to the component, so it is still
    // there for the purchase.
    object()->SetActive(false);
    if (Velk::SN) Velk::SN->BuyPack(info);
}

// The home tab's tiles.

void UIPackItem::Describe(engine::Type<UIPackItem>& type) {
    type.Field("sprite", &UIPackItem::sprite)
        .Field("label", &UIPackItem::label)
        .Message("OnClick", &UIPackItem::OnClick);
}

// The pack is copied first because Validate and a later OnClick both read `info`. An empty pack
// keeps the template's mark and its present visibility.
void UIPackItem::Bind(const data::PackInfo& pack) {
    info = pack;
    if (label) label->SetText(PackDialog::TitleOf(info));
    if (sprite && !info.items.empty()) sprite->SetText(MarkOf(info.items.front()));
    Validate();
}

void UIPackItem::Validate() {
    // A tile made from the template can be enabled before Bind has given it a pack. It must not be
    // hidden for that, so an empty pack decides nothing.
    if (info.items.empty()) return;
    // The pack is judged by its first thing alone, passed on as a span of one. A one-time pack
    // must also be unsold.
    std::span<const FastInventar> first(info.items.data(), 1);
    bool offered = info.type == data::PackBox::kOneTime
                       ? !data::PackBox::IsSold(info) && data::PackBox::ValidateType0(first)
                       : data::PackBox::ValidateAll(first, false);
    object()->SetActive(offered);
}

void UIPackItem::OnClick() {
    if (!info.items.empty()) PackDialog::ShowPack(info);
}

void HomePackTiles::Describe(engine::Type<HomePackTiles>& type) {
    type.Field("tileTemplate", &HomePackTiles::tileTemplate)
        .Message("NotifyUpdate", &HomePackTiles::NotifyUpdate)
        .Message("ItemsCubesUpdate", &HomePackTiles::ItemsCubesUpdate);
}

void HomePackTiles::Start() { Build(); }

void HomePackTiles::Build() {
    if (!tileTemplate) return;
    std::vector<data::PackInfo> packs;
    for (data::PackInfo& pack : data::PackBox::list(false)) {
        if (pack.type == data::PackBox::kOneTime) packs.push_back(std::move(pack));
    }
    // Equal prices fall back to the id, so the order, and with it the choice of tiles kept below,
    // does not vary between runs.
    std::sort(packs.begin(), packs.end(), [](const data::PackInfo& a, const data::PackInfo& b) {
        return a.price != b.price ? a.price > b.price : a.id < b.id;
    });
    // The cut follows the sort, so the dearest packs stay. It comes before the tiles are
    // validated: a tile that is later hidden is not replaced by the next pack.
    if (std::ssize(packs) > kMostTiles) packs.resize(kMostTiles);
    for (const data::PackInfo& pack : packs) {
        engine::Ref<engine::Object> made = engine::Instantiate(tileTemplate, object());
        made->SetName(fmt::format("pack{}", pack.id));
        made->SetActive(true);
        if (engine::Ref<UIPackItem> tile = made->Get<UIPackItem>()) tile->Bind(pack);
    }
    built = true;
    if (engine::Ref<engine::Grid> grid = object()->Get<engine::Grid>()) grid->Reposition();
}

void HomePackTiles::NotifyUpdate() {
    // An update that arrives before Start has made the tiles has nothing to check.
    if (!built) return;
    for (engine::Object* child : object()->childList()) {
        if (engine::Ref<UIPackItem> tile = child->Get<UIPackItem>(); tile && !tile->info.items.empty()) {
            // A tile hidden earlier is turned on and judged again, so it can return when its pack
            // is on offer once more. Children without a bound pack are left as they are.
            child->SetActive(true);
            tile->Validate();
        }
    }
    if (engine::Ref<engine::Grid> grid = object()->Get<engine::Grid>()) grid->Reposition();
}

}  // namespace velk
