/*
 * Fills the region dialog with one row per available region and applies the picked one. Enable
 * builds the rows and three lists that share one index; Update rewrites the ping texts through
 * that index, and a switched toggle hands it back to find the region's code. The choice stays in
 * the list component until the dialog's button reads it and passes it to CloudRegions and
 * OnlineManager.
 */
#include "game/net/menus/select_server.h"

#include "engine/assets/templates.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/core/text/localize.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/net/regions.h"

namespace velk {

void SelectServerToggle::Describe(engine::Type<SelectServerToggle>& type) {
    type.Field("_grid", &SelectServerToggle::_grid).Field("toggleTemplate", &SelectServerToggle::toggleTemplate);
}

// Zero or less counts as not yet measured and kNoAnswer or more as no answer, so only values
// between them appear as a number: 12 goes into the "ui_region_ping" text.
std::string SelectServerToggle::PingText(int ping) {
    if (ping <= 0) return Localize::T("ui_region_measuring");
    if (ping >= CloudRegions::kNoAnswer) return Localize::T("ui_region_no_answer");
    return Localize::Format("ui_region_ping", ping);
}

std::string SelectServerToggle::RegionTitle(int code) {
    std::string name(services::wire::RegionName(code));
    return Localize::T("ui_region_" + name, engine::ToUpper(name));
}

void SelectServerToggle::Enable() {
    if (!_grid) return;
    // Switched off at once, so that the new rows are the only ones of their names from now on.
    for (const engine::Ref<engine::Object>& child : _grid->object()->children()) {
        child->SetActive(false);
        engine::Destroy(child);
    }
    _servers.clear();
    _regions.clear();
    pings.clear();
    engine::Ref<engine::Object> original = engine::LoadTemplate(toggleTemplate);
    if (!original) return;
    // While this is set, OnRegionToogleChange ignores changes, so switching on the current
    // region's row below does not count as a pick by the player.
    building = true;
    // The choice starts at the current region, so pressing the button without touching a row
    // reconnects nothing.
    selected = OnlineManager::CurrentRegion;
    for (const Ord::Region& region : CloudRegions::AvailableRegions()) {
        engine::Ref<engine::Object> row = engine::Instantiate(original, _grid->object());
        row->SetName(std::string(services::wire::RegionName(region.Code)));
        engine::Ref<engine::Toggle> toggle = row->Get<engine::Toggle>();
        if (engine::Ref<engine::Object> label = row->Find("label"))
            if (engine::Ref<engine::Label> text = label->Get<engine::Label>()) text->SetText(RegionTitle(region.Code));
        engine::Ref<engine::Object> ping = row->Find("ping");
        // A row without a ping label still adds an empty entry, since the three lists must stay
        // the same length.
        pings.push_back(ping ? ping->Get<engine::Label>() : engine::Ref<engine::Label>());
        _servers.push_back(region.Code);
        _regions.push_back(toggle);
        if (!toggle) continue;
        std::size_t index = _servers.size() - 1;
        toggle->changed.Add(
            engine::Callback<void(bool)>(this, [this, index](bool on) { OnRegionToogleChange(index, on); }));
        if (region.Code == OnlineManager::CurrentRegion) toggle->SetValue(true);
    }
    building = false;
    Update();
    _grid->RequestReposition();
}

void SelectServerToggle::Update() {
    for (std::size_t i = 0; i < pings.size(); ++i) {
        const Ord::Region* region = CloudRegions::Find(_servers[i]);
        if (pings[i] && region) pings[i]->SetText(PingText(region->Ping));
    }
}

void SelectServerToggle::OnRegionToogleChange(std::size_t index, bool on) {
    if (building || !on || index >= _servers.size()) return;
    OnToggle(_servers[index]);
}

void SelectServerDialog::Describe(engine::Type<SelectServerDialog>& type) {
    type.Field("list", &SelectServerDialog::list).Message("onSelectBtn", &SelectServerDialog::onSelectBtn);
}

void SelectServerDialog::onSelectBtn() {
    object()->SetActive(false);
    // A missing list, or a code that CloudRegions does not know, closes the dialog and changes
    // nothing else.
    if (!list || !CloudRegions::Find(list->selectedRegion())) return;
    int region = list->selectedRegion();
    CloudRegions::OverrideBestCloudServer(region);
    OnlineManager::PreferredRegion = region;
    // The current region reconnects nothing.
    if (region != OnlineManager::CurrentRegion && OnlineManager::Instance)
        OnlineManager::Instance->changeRegion(region);
}

}  // namespace velk
