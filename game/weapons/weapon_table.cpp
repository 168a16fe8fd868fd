/*
 * Looks up weapon rows by index and, in one pass, checks that each row sits at the place its id
 * names before it takes its first levels.
 */
#include "game/weapons/weapon_table.h"

#include "engine/base/log.h"

namespace velk {

void WeaponTable::Describe(engine::Type<WeaponTable>& type) { type.Field("rows", &WeaponTable::rows); }

std::shared_ptr<WeaponParamsObj> WeaponTable::Find(int id) const {
    if (id < 0 || id >= static_cast<int>(rows.size()) || !rows[id]) {
        engine::LogError("there is no weapon {} in a table of {}", id, rows.size());
        return nullptr;
    }
    return rows[id];
}

bool WeaponTable::Prepare() {
    bool numbered = true;
    for (int place = 0; place < static_cast<int>(rows.size()); ++place) {
        // A bad row is skipped rather than ending the pass, so one run logs every bad place and
        // the other rows still get their levels.
        if (!rows[place] || rows[place]->id != place) {
            engine::LogError("weapon row {} is {}", place,
                             rows[place] ? fmt::format("numbered {}", rows[place]->id) : std::string("missing"));
            numbered = false;
            continue;
        }
        rows[place]->TakeFirstLevels();
    }
    return numbered;
}

}  // namespace velk
