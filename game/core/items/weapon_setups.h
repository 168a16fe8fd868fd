#pragma once

namespace engine {
class Value;
}

/// The installed skin and modifications of each weapon, as the profile's weapon-skin object carries them under "w"
/// and a weapon number.
namespace velk::data::WeaponSetups {

/// Each weapon's slots, ";"-separated numbers or skin codes. A skin the player does not own for that weapon, and a
/// sight or muzzle above the weapon's level, come off; then a charm worn by more weapons than the player owns copies
/// of comes off too. Runs after the counts and the weapons' experience are read.
void Parse(const engine::Value& wpu);

}  // namespace velk::data::WeaponSetups
