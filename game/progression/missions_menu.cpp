/*
 * Draws the missions list and its play dialog, and holds the drawing of rewards, stars and kind
 * that the mission tab uses too. MissionsMenu rebuilds its slots from a template when it opens and
 * copies a mission into each filled one. A press is traced from the button to its tile, whose copy
 * goes to MissionPlayDialog; that dialog draws itself when enabled and starts the mission through
 * OnlineManager. Tiles and dialog keep their copies until the next Redraw or Open.
 */
#include "game/progression/missions_menu.h"

#include "engine/assets/content.h"
#include "engine/base/format.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/text/localize.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/ui/widgets/item_desc_icon.h"
#include "services/wire/mission_stars.h"

namespace velk {

namespace {

constexpr std::string_view kKindSprite = "5_mis_";

// Each child is hidden before it goes to Destroy, so it is out of view whenever the engine removes
// it.
void Clear(const engine::Ref<engine::Object>& container) {
    if (!container) return;
    for (const engine::Ref<engine::Object>& old : container->children()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
}

void Reposition(const engine::Ref<engine::Object>& container) {
    if (!container) return;
    if (engine::Ref<engine::Grid> grid = container->Get<engine::Grid>()) grid->Reposition();
}

}  // namespace

void ShowMissionRewards(const data::MissionDesc& mission, const engine::Ref<engine::Object>& rewardTemplate,
                        const engine::Ref<engine::Object>& container) {
    if (!container) return;
    Clear(container);
    if (mission.bonus && rewardTemplate) {
        int made = 0;
        // The map sorts by type, then id, so items (type 0) come before weapons (type 1): a bonus
        // of weapon 12 and item 5 makes item 5 "reward0" and weapon 12 "reward1".
        for (const auto& [thing, count] : *mission.bonus) {
            engine::Ref<engine::Object> item = engine::Instantiate(rewardTemplate, container);
            item->SetActive(true);
            item->SetName(fmt::format("reward{}", made++));
            engine::Ref<ItemDescIcon> icon = item->Get<ItemDescIcon>();
            if (!icon) continue;
            icon->SetFi({thing.type == 1 ? InventarType::Weapons : InventarType::Items, thing.id});
            icon->SetCount(count);
        }
    }
    // Runs after an empty bonus as well, so the grid is laid out anew whenever the children
    // change.
    Reposition(container);
}

void ShowMissionStars(const data::MissionDesc& mission, const std::vector<engine::Ref<engine::Label>>& stars) {
    int earned = services::wire::MissionStars(mission.score, mission.maxscore);
    std::optional<engine::Color> on = engine::FindNamedColor("accent");
    std::optional<engine::Color> off = engine::FindNamedColor("backdrop");
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // With 2 earned of 3 labels, indexes 0 and 1 take the accent colour and index 2 the
        // backdrop. A colour name that is not found leaves its labels as they were.
        std::optional<engine::Color> color = static_cast<int>(i) < earned ? on : off;
        if (stars[i] && color) stars[i]->color = *color;
    }
}

void ShowMissionKind(const data::MissionDesc& mission, const engine::Ref<engine::Sprite>& sprite) {
    // A mission of type killNMonsters gives "5_mis_3", so the enum's numbers are tied to the atlas
    // names and cannot be renumbered alone.
    std::string name = fmt::format("{}{}", kKindSprite, static_cast<int>(mission.type));
    if (sprite && sprite->atlas && sprite->atlas->Find(name)) sprite->sprite = name;
}

void MissionItem::Describe(engine::Type<MissionItem>& type) {
    type.Field("label", &MissionItem::label)
        .Field("kind", &MissionItem::kind)
        .Field("ts", &MissionItem::ts)
        .Field("button", &MissionItem::button)
        .Field("stars", &MissionItem::stars)
        .Field("index", &MissionItem::index);
}

void MissionItem::Show() {
    bool filled = missionDesc.has_value();
    if (button) button->SetActive(filled);
    // The lock shows only over a mission that exists and is closed; testing filled first keeps an
    // empty slot from reading a missing record.
    if (ts) ts->SetActive(filled && !missionDesc->enabled);
    if (kind) kind->object()->SetActive(filled);
    for (const engine::Ref<engine::Label>& star : stars)
        if (star) star->object()->SetActive(filled);
    if (label) label->SetText(filled ? Localize::T(missionDesc->title) : std::string());
    // The two calls below dereference missionDesc, so an empty slot has to stop here.
    if (!filled) return;
    ShowMissionStars(*missionDesc, stars);
    ShowMissionKind(*missionDesc, kind);
}

void MissionsMenu::Describe(engine::Type<MissionsMenu>& type) {
    type.Field("slotTemplate", &MissionsMenu::slotTemplate)
        .Field("container", &MissionsMenu::container)
        .Field("dialog", &MissionsMenu::dialog)
        .Field("episode", &MissionsMenu::episode)
        .Message("onItemClick", &MissionsMenu::onItemClick);
}

void MissionsMenu::Enable() {
    data::MissionBox::updateMissions();
    onMissionsLoaded();
}

void MissionsMenu::onMissionsLoaded() {
    // A menu that is not active skips the drawing and loses nothing, since Enable comes through
    // here again.
    if (!object()->active()) return;
    loaded = true;
    Redraw();
}

void MissionsMenu::Redraw() {
    if (!loaded || !container || !slotTemplate) return;
    Clear(container);
    std::vector<data::MissionDesc> list = data::MissionBox::selectMissions(episode);
    // The number of slots is fixed: 4 missions leave 6 empty tiles, and of 12 missions only the
    // first ten get one.
    for (int i = 0; i < kSlots; ++i) {
        engine::Ref<engine::Object> slot = engine::Instantiate(slotTemplate, container);
        slot->SetActive(true);
        slot->SetName(fmt::format("slot{}", i));
        engine::Ref<MissionItem> item = slot->Get<MissionItem>();
        if (!item) continue;
        item->index = i;
        if (i < static_cast<int>(list.size())) {
            item->missionDesc = list[static_cast<std::size_t>(i)];
            // Only a filled tile gets a click handler. The handler carries no index; onItemClick
            // works out which tile was pressed.
            if (item->button)
                if (auto button = item->button->Get<engine::Button>())
                    button->click.Add(this, [this] { onItemClick(); });
        }
        // Comes after missionDesc is set, because Show reads it, and runs for empty slots too, to
        // hide the template's parts.
        item->Show();
    }
    Reposition(container);
}

void MissionsMenu::onItemClick() {
    engine::Ref<engine::Button> pressed = engine::Button::current();
    if (!pressed || !dialog) return;
    // Looks exactly one level up, so the template must keep its button as a direct child of the
    // object with the MissionItem; nested deeper, a press would do nothing.
    engine::Ref<engine::Object> parent = pressed->object()->parent();
    engine::Ref<MissionItem> item = parent ? parent->Get<MissionItem>() : engine::Ref<MissionItem>();
    engine::Ref<MissionPlayDialog> play = dialog->Get<MissionPlayDialog>();
    if (!item || !item->missionDesc || !play) return;
    // Open comes before SetActive, because the dialog's Enable draws from the copy that Open
    // stores; the other way round it would draw the mission held before.
    play->Open(*item->missionDesc, item->index);
    dialog->SetActive(true);
}

void MissionPlayDialog::Describe(engine::Type<MissionPlayDialog>& type) {
    type.Field("title", &MissionPlayDialog::title)
        .Field("desc", &MissionPlayDialog::desc)
        .Field("money1", &MissionPlayDialog::money1)
        .Field("icon", &MissionPlayDialog::icon)
        .Field("rewardTemplate", &MissionPlayDialog::rewardTemplate)
        .Field("container", &MissionPlayDialog::container)
        .Field("play", &MissionPlayDialog::play)
        .Message("onClick", &MissionPlayDialog::onClick);
}

void MissionPlayDialog::Open(const data::MissionDesc& mission, int at) {
    missionDesc = mission;
    index = at;
}

void MissionPlayDialog::Enable() {
    if (title) title->SetText(Localize::T(missionDesc.title));
    if (desc) desc->SetText(data::MissionBox::GetMissionDesc(missionDesc));
    // The amount as updateMissions left it, not the list's own: a mission listed at 200 shows 20
    // once it has been completed.
    if (money1) money1->SetText(std::to_string(missionDesc.money));
    ShowMissionKind(missionDesc, icon);
    ShowMissionRewards(missionDesc, rewardTemplate, container);
    // A closed mission can still be opened and read here, only without the play button.
    if (play) play->SetActive(missionDesc.enabled);
}

void MissionPlayDialog::onClick() {
    // Tests the flag again from the dialog's own copy, so a click message for a closed mission
    // starts nothing even if it does not come from the button.
    if (OnlineManager::Instance && missionDesc.enabled) OnlineManager::Instance->PlayMission(missionDesc);
}

}  // namespace velk
