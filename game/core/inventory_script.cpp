/*
 * Publishes the inventory as Velk::IS from Wake to Destroy, and numbers its catalogues on waking.
 */
#include "game/core/inventory_script.h"

#include "game/core/velk.h"

namespace velk {
namespace {

// An entry's id is its place, so reordering a catalogue renumbers it. An empty place still uses up
// its number: with place 1 null, the ids run 0, 2.
template <class Descriptor>
void Number(const std::vector<std::shared_ptr<Descriptor>>& catalogue) {
    for (std::size_t place = 0; place < catalogue.size(); ++place) {
        if (catalogue[place]) catalogue[place]->id = static_cast<int>(place);
    }
}

}  // namespace

void InventoryScript::Describe(engine::Type<InventoryScript>& type) {
    type.Field("defaultAva", &InventoryScript::defaultAva).Field("defaultTitul", &InventoryScript::defaultTitul);
}

void InventoryScript::Wake() {
    Velk::IS.Take(this);
    Number(itemDesc);
    Number(chars);
    Number(skins);
    Number(dressItems);
}

void InventoryScript::Destroy() { Velk::IS.Release(this); }

}  // namespace velk
