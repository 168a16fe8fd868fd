#pragma once

#include <span>

namespace engine {
class Object;
}

/// The parts of a weapon's display and third-person model that its setup shows. Each part carries an `IndexItem`
/// marker: -1 the bare weapon, always shown; -2 the default sight, shown while no sight is mounted; 48 the kill
/// counter, shown with a stattrack skin; any other value the id of the modification the part depicts, shown while
/// the setup holds it. A model's "rails" show under a mounted sight and hide with the default sight.
namespace velk {

inline constexpr int kBareWeaponMark = -1;
inline constexpr int kDefaultSightMark = -2;
inline constexpr int kCounterMark = 48;

/// `setup`: the seven slots, skin first; slot 1 is the sight.
void ShowModifications(engine::Object& model, std::span<const int> setup, bool stattrackSkin);

}  // namespace velk
