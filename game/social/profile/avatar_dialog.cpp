/*
 * Builds a grid of avatar tiles from the catalogue and keeps track of the one chosen. Enable
 * rebuilds the tiles and marks the avatar in use; a click on a usable tile reaches the dialog
 * through the shared `liveDialog`, which Wake sets. Nothing is saved here: onApply only passes the
 * chosen id to the profile screen and closes the dialog.
 */
#include "game/social/profile/avatar_dialog.h"

#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/social/profile/profile_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/widgets/page_panel.h"

namespace velk {
namespace {

constexpr float kSpacing = 5;
engine::Ref<AvatarDialog> liveDialog;

const AvatarObj* AvatarOf(int id) {
    // The id is the index into the catalogue, so ids outside it, such as the -1 of an unbound
    // tile, give null.
    if (!Velk::IS || id < 0 || id >= static_cast<int>(Velk::IS->avatars.size())) return nullptr;
    return dynamic_cast<const AvatarObj*>(Velk::IS->avatars[static_cast<std::size_t>(id)].get());
}

}  // namespace

void AvatarItem::Describe(engine::Type<AvatarItem>& type) {
    type.Field("avatarSprite", &AvatarItem::avatarSprite)
        .Field("currentSprite", &AvatarItem::currentSprite)
        .Field("lockSprite", &AvatarItem::lockSprite)
        .Field("avatarId", &AvatarItem::avatarId)
        .Message("onClick", &AvatarItem::onClick);
}

bool AvatarItem::canUse(int id) {
    const AvatarObj* avatar = AvatarOf(id);
    if (!avatar || !Velk::GPS) return false;
    // -1 means that no skin is tied to the avatar. With a skin tied, its count in `playerHasSkins`
    // alone decides, and `hasItem` is not asked; an index outside that list counts as not owned.
    if (avatar->addictedSkin != -1) {
        const std::vector<int>& skins = Velk::GPS->playerHasSkins;
        return avatar->addictedSkin >= 0 && avatar->addictedSkin < static_cast<int>(skins.size()) &&
               skins[static_cast<std::size_t>(avatar->addictedSkin)] > 0;
    }
    return avatar->hasItem(id == Velk::IS->defaultAva);
}

void AvatarItem::Bind(int id) {
    avatarId = id;
    std::string name = std::to_string(id);
    // When the atlas has no sprite of that name, the tile keeps the picture it came with.
    if (avatarSprite && avatarSprite->atlas && avatarSprite->atlas->Find(name)) avatarSprite->sprite = name;
    if (lockSprite) lockSprite->SetActive(!canUse(id));
    SetSelected(false);
}

void AvatarItem::SetSelected(bool selected) {
    if (currentSprite) currentSprite->SetActive(selected);
}

void AvatarItem::onClick() {
    if (!canUse(avatarId)) return;
    if (engine::Ref<AvatarDialog> dialog = AvatarDialog::Instance()) dialog->SelectItem(this);
}

void AvatarDialog::Describe(engine::Type<AvatarDialog>& type) {
    type.Field("tileTemplate", &AvatarDialog::tileTemplate)
        .Field("grid", &AvatarDialog::grid)
        .Message("onApply", &AvatarDialog::onApply);
}

engine::Ref<AvatarDialog> AvatarDialog::Instance() { return liveDialog; }

void AvatarDialog::Wake() { liveDialog = this; }

void AvatarDialog::Enable() {
    if (!grid || !tileTemplate || !Velk::IS || !Velk::GPS) return;
    // The old tiles go first, or a second opening would show the catalogue twice.
    for (const engine::Ref<engine::Object>& old : grid->children()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    // The former choice was one of the tiles just destroyed, so it must not be unmarked or applied
    // later.
    _curAvatar = {};
    const auto& catalogue = Velk::IS->avatars;
    for (int id = 0; id < static_cast<int>(catalogue.size()); ++id) {
        const AvatarObj* avatar = AvatarOf(id);
        // Hidden avatars leave gaps, so a tile carries its catalogue id and not its place in the
        // grid.
        if (!avatar || !avatar->Show(id == Velk::IS->defaultAva)) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(tileTemplate, grid);
        made->SetName(fmt::format("avatar{}", id));
        made->SetActive(true);
        engine::Ref<AvatarItem> tile = made->Get<AvatarItem>();
        if (!tile) continue;
        tile->Bind(id);
        // The avatar in use starts as the choice, so Apply without a click hands back the same id.
        if (id == Velk::GPS->curAvatar) SelectItem(tile);
    }
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) {
        // The layout is worked out once, after the last tile is in the grid.
        GridUtils::CalculateGridBounds(layout.get(), kSpacing, kSpacing);
        layout->Reposition();
    }
}

void AvatarDialog::SelectItem(const engine::Ref<AvatarItem>& tile) {
    // Unmarking before marking keeps one tile marked at most, and a second click on the same tile
    // leaves it marked.
    if (_curAvatar) _curAvatar->SetSelected(false);
    _curAvatar = tile;
    if (_curAvatar) _curAvatar->SetSelected(true);
}

void AvatarDialog::onApply() {
    engine::Ref<ProfileMenu> profile = Lox2UI::Find<ProfileMenu>("MY_INFORMATION_QD");
    if (profile && _curAvatar) profile->SetNewAvatar(_curAvatar->avatarId);
    // Without a ModalChild to close, the dialog just switches itself off.
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) return modal->Close(1);
    object()->SetActive(false);
}

}  // namespace velk
