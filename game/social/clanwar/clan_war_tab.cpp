/*
 * Draws the list of a clan's past wars and reuses the row objects from one redraw to the next.
 * SetItems takes the clan with its wars and starts the redraw; the tab finds or creates each row
 * under the war's id and lets the row fill in its own names, score, ratings and win colours. The
 * row keeps a copy of its war, from which a later click opens the rival clan's page.
 */
#include "game/social/clanwar/clan_war_tab.h"

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"
#include "game/battle/modes/clanwar/clan_war_controller.h"
#include "game/core/text/localize.h"
#include "game/social/clans/clan_menu.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {

void ClanWarItem::Describe(engine::Type<ClanWarItem>& type) {
    type.Field("scoreLabel", &ClanWarItem::scoreLabel)
        .Field("nameLabel1", &ClanWarItem::nameLabel1)
        .Field("nameLabel2", &ClanWarItem::nameLabel2)
        .Field("ratingLabel1", &ClanWarItem::ratingLabel1)
        .Field("ratingLabel2", &ClanWarItem::ratingLabel2)
        .Field("winLoseSprite1", &ClanWarItem::winLoseSprite1)
        .Field("winLoseSprite2", &ClanWarItem::winLoseSprite2)
        .Field("winColor", &ClanWarItem::winColor)
        .Field("loseColor", &ClanWarItem::loseColor)
        .Message("onClanVizitClick", &ClanWarItem::onClanVizitClick);
}

void ClanWarItem::Show(const data::ClanInfo& clan, const data::ClanWar& war) {
    info = war;
    if (nameLabel1) nameLabel1->SetText(clan.fullName());
    if (nameLabel2) nameLabel2->SetText(war.rivals);
    if (scoreLabel) scoreLabel->SetText(fmt::format("{} - {}", war.s0, war.s1));
    // Both ratings come from the same formula seen from opposite sides: the two ratings change
    // places and the score difference changes its sign. At a score of 3 to 1 the own clan passes 2
    // and the rival -2.
    int own = GTClanWar::calcRating(static_cast<float>(war.r0), static_cast<float>(war.r1), war.s0 - war.s1);
    int rival = GTClanWar::calcRating(static_cast<float>(war.r1), static_cast<float>(war.r0), war.s1 - war.s0);
    if (ratingLabel1) ratingLabel1->SetText(Localize::Format("ui_claninforating", own));
    if (ratingLabel2) ratingLabel2->SetText(Localize::Format("ui_claninforating", rival));
    // A draw is nobody's win.
    if (winLoseSprite1) winLoseSprite1->color = war.s0 > war.s1 ? winColor : loseColor;
    if (winLoseSprite2) winLoseSprite2->color = war.s0 < war.s1 ? winColor : loseColor;
}

void ClanWarItem::onClanVizitClick() {
    if (info.otherClan == 0) return;
    if (engine::Ref<ClanMenu> page = Lox2Menu::OpenTab<ClanMenu>("otherclan_menu")) page->Show(info.otherClan);
}

void ClanWarTab::Describe(engine::Type<ClanWarTab>& type) {
    type.Field("container", &ClanWarTab::container)
        .Field("itemTemplate", &ClanWarTab::itemTemplate)
        .Field("empty", &ClanWarTab::empty)
        .Field("onlyPopup", &ClanWarTab::onlyPopup);
}

void ClanWarTab::SetItems(std::shared_ptr<data::ClanInfo> shown, std::vector<data::ClanWar> wars) {
    clan = std::move(shown);
    _items = std::move(wars);
    Redraw();
}

void ClanWarTab::Redraw() {
    // Rows are hidden, not destroyed, and stay in the map, so a war that is listed again gets its
    // old object back. This has to run before the early return below, or an emptied list would
    // leave the old rows visible.
    for (auto& [id, row] : _hash) {
        if (row) row->SetActive(false);
    }
    if (empty) empty->SetActive(_items.empty());
    if (_items.empty() || !container || !itemTemplate || !clan) return;
    engine::Ref<engine::Widget> shape = itemTemplate->Get<engine::Widget>();
    float height = shape ? shape->size.y : 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const data::ClanWar& war = _items[i];
        engine::Ref<engine::Object>& row = _hash[war.id];
        if (!row) {
            row = engine::Instantiate(itemTemplate, container);
            row->SetName(fmt::format("war{}", war.id));
        }
        row->SetActive(true);
        // Rows run downwards from zero: with a height of 40 and the gap of 5, the third row sits
        // at -90. A template without a widget counts as height 0, which leaves just the gap
        // between rows.
        row->SetLocalPosition({0, -static_cast<float>(i) * (height + kRowGap), 0});
        if (engine::Ref<ClanWarItem> item = row->Get<ClanWarItem>()) item->Show(*clan, war);
    }
    if (engine::Ref<engine::Grid> layout = container->Get<engine::Grid>()) layout->Reposition();
}

}  // namespace velk
