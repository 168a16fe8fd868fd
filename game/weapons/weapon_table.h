#pragma once

#include <memory>
#include <vector>

#include "engine/scene/type.h"
#include "game/weapons/weapon_params_obj.h"

/// The weapon table: every weapon row by its id, which is its place here. Weapon ids arrive from peers and the
/// backend, so every look-up by number goes through `Find`.
namespace velk {

struct WeaponTable {
    static void Describe(engine::Type<WeaponTable>& type);

    /// Null, logged, for an id outside the table or a missing row.
    std::shared_ptr<WeaponParamsObj> Find(int id) const;
    /// Once per run: each row takes its first levels. A row missing or numbered other than its place is logged;
    /// false then.
    bool Prepare();

    std::vector<std::shared_ptr<WeaponParamsObj>> rows;
};

}  // namespace velk
