#pragma once

/// What the player's characters bring: the weapon that comes with a bottle-perk character, and the check that a
/// chosen skin belongs to its character.
namespace engine {
class Value;
}

namespace velk::data::PlayerChars {

/// The profile's "chars": per character the chosen skin, taken as sent, and the worn clothes, each kept only when
/// the character may wear it. Characters outside the profile's table and clothes beyond its slots are logged and
/// skipped. Then PostProcess.
void parse(const engine::Value& adata);

/// Weapon 60 is owned, without end, while the player holds enough pieces of any skin of a character with the
/// bottle perk. Nothing is ever taken away. Also run after the profile is read and after a skin purchase.
void PostProcess();
/// `skinId` when it is one of the character's skins, else the character's first skin; -1 for an unknown character
/// or one without skins.
int ValidateCharSkin(int character, int skinId);

}  // namespace velk::data::PlayerChars
