#pragma once

#include <array>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/item_descriptors.h"

/// The armour of a character as the character list shows it: for the head, the body and the legs, the share of a hit
/// that the character itself and the garment worn there take off, as the damage rules count it.
namespace velk {

/// The protection of the three places that armour covers, in percent of a hit's damage.
struct ArmourShown {
    static constexpr int kPlaces = 3;  // head, body, legs: the first three groups of the drawing order

    float own = 0;                                                // the character's own
    std::array<float, kPlaces> pieces{};                          // the garment worn there
    ArmorDescObj::SetKind setKind = ArmorDescObj::SetKind::None;  // when the three pieces make one set
    float setBonus = 0;  // what the set takes off besides, from the weapons of its kind

    /// The share that both take off together: the character's first, then the garment's of what is left.
    static float Total(float own, float piece);
    /// The character in that skin, with those clothes; an empty place wears the skin's own piece.
    static ArmourShown Of(int character, int skin, const std::vector<int>& clothes);
};

/// A labelled bar row: its title, the number, the bar of the total and the bar of the base beneath it, and what the
/// items add.
class CharItemParam : public engine::Component {
public:
    static void Describe(engine::Type<CharItemParam>& type);

    engine::Ref<engine::Sprite> slider;      // the total
    engine::Ref<engine::Sprite> sliderMain;  // the base
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> value;
    engine::Ref<engine::Label> increment;

    /// The second filled bar among its children becomes `sliderMain`.
    void collect();
    void Wake() override { collect(); }
    /// Percent numbers; a full bar stands for `full` percent.
    void Show(float base, float total, float full);
};

/// The armour panel of the character list.
class InfoArmor : public engine::Component {
public:
    static void Describe(engine::Type<InfoArmor>& type);

    static constexpr float kFullBar = 50;  // percent that fill a bar

    engine::Ref<engine::Label> rareLabel;
    std::vector<engine::Ref<CharItemParam>> armor;  // head, body, legs
    std::vector<engine::Ref<engine::UiTexture>> iconsset;
    engine::Ref<engine::Object> setArmor;  // the set's bonus, with the icons of its pieces; shown for a whole set

    void Show(int character, int skin, const std::vector<int>& clothes);
    /// The icons of the other pieces of that set, up to three, the piece at `id` left out.
    void SetIcons(int setKind, int id);
};

}  // namespace velk
