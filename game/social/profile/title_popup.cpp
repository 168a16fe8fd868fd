/*
 * Builds the list of titles the player may pick and hands the pick to the own profile. Each time
 * the list is enabled it throws away the old rows and makes new ones from the item catalogue,
 * stamping every row with its catalogue index. A click on a row gives that index to the profile
 * menu and then deactivates the list, so the next showing starts from a fresh set.
 */
#include "game/social/profile/title_popup.h"

#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/social/profile/profile_menu.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {

void TitulItem::Describe(engine::Type<TitulItem>& type) {
    type.Field("titulLabel", &TitulItem::titulLabel)
        .Field("index", &TitulItem::index)
        .Message("OnTitulClick", &TitulItem::OnTitulClick);
}

void TitulItem::OnTitulClick() {
    if (engine::Ref<ProfileMenu> profile = Lox2UI::Find<ProfileMenu>("MY_INFORMATION_QD")) profile->SetNewTitul(index);
    if (engine::Ref<UITituls> popup = object()->GetInParents<UITituls>()) popup->onCloseClick();
}

void UITituls::Describe(engine::Type<UITituls>& type) {
    type.Field("rowTemplate", &UITituls::rowTemplate)
        .Field("grid", &UITituls::grid)
        .Message("onCloseClick", &UITituls::onCloseClick);
}

void UITituls::Enable() {
    if (!grid || !rowTemplate || !Velk::IS || !Velk::GPS) return;
    for (const engine::Ref<engine::Object>& old : grid->children()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    const auto& catalogue = Velk::IS->avatars;
    for (int id = 0; id < static_cast<int>(catalogue.size()); ++id) {
        // The catalogue also holds entries that are no titles, which the cast sorts out. The id is
        // the position in the whole catalogue: a title at position 12 has id 12 even if it is the
        // third row shown.
        const auto* title = dynamic_cast<const TitulObj*>(catalogue[static_cast<std::size_t>(id)].get());
        if (!title || !title->hasItem(id == Velk::IS->defaultTitul)) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(rowTemplate, grid);
        made->SetName(fmt::format("title{}", id));
        made->SetActive(true);
        engine::Ref<TitulItem> row = made->Get<TitulItem>();
        if (!row) continue;
        row->index = id;
        if (row->titulLabel) row->titulLabel->SetText(Velk::GPS->GetTitul(id, Velk::GPS->playerLevel()));
    }
    if (engine::Ref<engine::Grid> layout = grid->Get<engine::Grid>()) layout->Reposition();
}

void UITituls::onCloseClick() { object()->SetActive(false); }

}  // namespace velk
