/*
 * Decides which marked parts of a weapon model are active for a given setup, then shows the rails
 * if one of the shown parts is a sight. Each marker found is switched on or off explicitly, so the
 * call can be repeated on the same model after its setup changes.
 */
#include "game/weapons/mod_markers.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/velk.h"
#include "game/ui/widgets/cell_items.h"

namespace velk {
namespace {

constexpr std::size_t kSightSlot = 1;

bool IsSight(int skinId) {
    // Without a registry, or with an id it lacks, a part does not count as a sight: the part
    // itself can still show, but it does not bring out the rails.
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    if (!registry || !registry->Contains(skinId) || !registry->all()[skinId]) return false;
    return registry->all()[skinId]->group == WeaponUpgradeGroup::Pricel;
}

}  // namespace

void ShowModifications(engine::Object& model, std::span<const int> setup, bool stattrackSkin) {
    // A setup too short to have the sight slot counts as having no sight, as does a negative value
    // in that slot.
    bool sightMounted = setup.size() > kSightSlot && setup[kSightSlot] >= 0;
    engine::Ref<engine::Object> rails = model.FindDescendant("rails");
    bool railsShown = false;
    for (const engine::Ref<IndexItem>& marker : model.GetAllInChildren<IndexItem>(engine::Search::All)) {
        int index = marker->index;
        bool shown = index == kBareWeaponMark || std::ranges::find(setup, index) != setup.end();
        if (index == kDefaultSightMark) shown = !sightMounted;
        if (index == kCounterMark && stattrackSkin) shown = true;
        marker->object()->SetActive(shown);
        if (shown && index >= 0 && IsSight(index)) railsShown = true;
    }
    if (rails) rails->SetActive(railsShown);
}

}  // namespace velk
