#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/items/item_descriptors.h"

namespace engine {
class Material;
}

/// Dressing a character body: the body takes the shape of the chosen character, and the clothes hang on its bones.
namespace velk {

/// The bones that clothes hang on; the body names the bone of each place in `clothesTransforms`.
enum class ClothesPlace {
    head_Bn_Head01 = 0,
    Bn_Chest01 = 1,
    Bn_Back01 = 2,
    Bn_R_Shoulder01 = 3,
    Bn_L_Shoulder01 = 4,
    Bn_R_Forearm01 = 5,
    Bn_L_Forearm01 = 6,
    Bn_L_Shin01 = 7,
    Bn_R_Shin01 = 8,
    Bn_L_Foot01 = 9,
    Bn_R_Foot01 = 10,
    nimb_Bn_Head01 = 11,
    Bn_L_Wrist01 = 12,
    Bn_R_Wrist01 = 13,
    Bn_L_Thigh01 = 14,
    Bn_R_Thigh01 = 15,
    Bn_Chest01_second = 16,
};

/// On the template of a clothes item: the objects it hangs, each on its place.
class DressItemsScript : public engine::Component {
public:
    static void Describe(engine::Type<DressItemsScript>& type);

    std::vector<engine::Ref<engine::Object>> dressItemTemplates;  // the pieces
    std::vector<ClothesPlace> transformToBind;                    // one per item
};

/// Dresses a body from a dress text "skin;team;clothes...", one clothes number per group in the drawing order, -1 for
/// the character's own piece. It records the armour pieces and whether they make a set, for the damage rules.
class DressScript : public engine::Component {
public:
    static void Describe(engine::Type<DressScript>& type);

    static constexpr int kPlaces = 32;
    static constexpr int kDressGroups = 7;   // read from the text, the drawing order's length
    static constexpr int kArmourGroups = 3;  // head, body and foot: the drawing order's first three

    bool isRagdol = false;
    /// The bone's object name for each place.
    std::vector<std::string> clothesTransforms;
    std::array<engine::Ref<engine::Object>, kPlaces> clothesTypeGO{};
    std::array<std::shared_ptr<ArmorDescObj>, kArmourGroups> ado{};
    ArmorDescObj::SetKind setKind = ArmorDescObj::SetKind::None;

    /// The same text again changes nothing.
    void DressSkin(std::string text);
    /// The body's bones take the shapes of the character's model, by bone name.
    void SetNewView(engine::Object& body, int skin);
    /// Hangs a copy of the template on the first bone of the place, depth first; false when there is none.
    bool FindTransformToBind(engine::Object& transform, ClothesPlace place, const engine::Ref<engine::Object>& item);
    /// The object and all below it, breadth first.
    static std::vector<engine::Ref<engine::Object>> AllBones(engine::Object& root);
    /// The clothes show only in the third person.
    void SetView(bool thirdPerson);

    const std::string& dressText() const { return _cachedStr; }

private:
    void HangPiece(int number, int& armour);
    void PaintBody(engine::Object& body, int skin, int team);

    std::string _cachedStr;
    std::shared_ptr<engine::Material> _overrideMaterial;
};

}  // namespace velk
