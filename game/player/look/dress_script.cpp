/*
 * Turns a dress text into a visible character. DressSkin drives the work: it removes the old
 * clothes, reshapes the body under "Model", hangs each clothes piece on its bone, decides whether
 * the armour forms a set, and last tints the body for its team and shows it. Skins and clothes are
 * looked up by number in the shared inventory, and a number outside its lists is treated as
 * absent. The hung copies are kept by place, so a later piece replaces an earlier one there and
 * SetView can show or hide them together.
 */
#include "game/player/look/dress_script.h"

#include <map>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"

namespace velk {
namespace {

// The pointer is borrowed from the inventory, which keeps ownership. It is null for a missing
// inventory, an index out of range or an empty entry.
SkinDescObj* SkinOf(int skin) {
    if (!Velk::IS || skin < 0 || skin >= std::ssize(Velk::IS->skins)) return nullptr;
    return Velk::IS->skins[skin].get();
}

const DressDescObj* PieceOf(int number) {
    if (!Velk::IS || number < 0 || number >= std::ssize(Velk::IS->dressItems)) return nullptr;
    return Velk::IS->dressItems[number].get();
}

// The position doubles as the index into the armour slots, so the first three groups of the
// drawing order must stay the armour ones. A group outside the order gives -1.
int GroupPosition(DressGroup group) {
    const auto& order = InventoryDressDesc::drawItemsOrder;
    auto found = std::find(order.begin(), order.end(), group);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

}  // namespace

void DressItemsScript::Describe(engine::Type<DressItemsScript>& type) {
    type.Field("dressItemTemplates", &DressItemsScript::dressItemTemplates)
        .Field("transformToBind", &DressItemsScript::transformToBind);
}

void DressScript::Describe(engine::Type<DressScript>& type) {
    type.Field("clothesTransforms", &DressScript::clothesTransforms)
        .Message("DressSkin", &DressScript::DressSkin)
        .Message("SetView", &DressScript::SetView);
}

void DressScript::DressSkin(std::string text) {
    if (text == _cachedStr) return;
    _cachedStr = text;
    // All places are emptied first, since the new text may fill fewer of them and an old piece
    // would otherwise stay on.
    for (engine::Ref<engine::Object>& piece : clothesTypeGO) {
        if (piece) engine::Destroy(piece);
        piece = nullptr;
    }
    std::vector<std::string> fields = engine::Split(text, ';');
    int skin = data::TryConvert::ToInt32(fields[0], 0);
    int team = fields.size() > 1 ? data::TryConvert::ToInt32(fields[1], 0) : 0;
    engine::Ref<engine::Object> body = object()->Find("Model");
    if (body) SetNewView(*body, skin);

    // The size is made signed before subtracting, so a text with only a skin gives -1 and the loop
    // is skipped. "4;1;12;-1;30" has five fields: skin 4, team 1 and three clothes numbers.
    int count = std::min<int>(kDressGroups, static_cast<int>(fields.size()) - 2);
    ado = {};
    setKind = ArmorDescObj::SetKind::None;
    int armour = 0;
    for (int i = 0; i < count; ++i) {
        int number = data::TryConvert::ToInt32(fields[i + 2], -1);
        const DressDescObj* piece = PieceOf(number);
        // A number that finds no piece and a piece without a template are handled alike, so -1
        // needs no case of its own.
        if (!piece || !piece->go) {
            // The character's own piece of that group, when it has one.
            SkinDescObj* own = SkinOf(skin);
            number = own ? own->defaultDressArray()[i] : -1;
            if (number < 0) continue;
        }
        HangPiece(number, armour);
    }
    // The count is tested first, so with two armour pieces the comparison never reaches an empty
    // slot. Three pieces of differing kinds leave the set at None.
    if (armour > 2 && ado[1]->setKind == ado[0]->setKind && ado[2]->setKind == ado[0]->setKind) {
        setKind = ado[0]->setKind;
    }
    if (body) {
        // Painting must follow SetNewView, because it reads the meshes and materials that the
        // reshaping has just assigned.
        PaintBody(*body, skin, team);
        body->SetActive(true);
    }
}

// The armour slot follows the piece's own group, not its position in the text. Armour is recorded
// before the template is looked at, so a piece with nothing to hang still counts.
void DressScript::HangPiece(int number, int& armour) {
    const DressDescObj* piece = PieceOf(number);
    if (!piece) return;
    int place = GroupPosition(piece->group);
    if (place >= 0 && place < kArmourGroups) {
        ado[place] = std::dynamic_pointer_cast<ArmorDescObj>(Velk::IS->dressItems[number]);
        if (ado[place]) ++armour;
    }
    engine::Ref<DressItemsScript> items = piece->go ? piece->go->Get<DressItemsScript>() : nullptr;
    if (!items) return;
    // Templates and places pair up by index; surplus entries in the longer list are ignored.
    for (std::size_t j = 0; j < items->dressItemTemplates.size() && j < items->transformToBind.size(); ++j) {
        auto at = static_cast<std::size_t>(items->transformToBind[j]);
        if (at >= clothesTypeGO.size()) continue;
        if (clothesTypeGO[at]) engine::Destroy(clothesTypeGO[at]);
        clothesTypeGO[at] = nullptr;
        FindTransformToBind(*object(), items->transformToBind[j], items->dressItemTemplates[j]);
    }
}

// Works on the existing bones and never adds or removes one. The root is skipped, so it keeps its
// own position and renderer.
void DressScript::SetNewView(engine::Object& body, int skin) {
    const SkinDescObj* look = SkinOf(skin);
    if (!look || !look->model) return;
    std::map<std::string, engine::Ref<engine::Object>, std::less<>> shapes;
    // The last of a name wins, as the bones are met breadth first.
    for (const engine::Ref<engine::Object>& bone : AllBones(*look->model)) shapes[bone->name()] = bone;
    for (const engine::Ref<engine::Object>& bone : AllBones(body)) {
        if (bone.get() == &body) continue;
        auto found = shapes.find(bone->name());
        engine::Ref<engine::MeshRenderer> shape =
            found != shapes.end() ? found->second->Get<engine::MeshRenderer>() : nullptr;
        engine::Ref<engine::MeshRenderer> own = bone->Get<engine::MeshRenderer>();
        // The position is taken even when the model's bone has no renderer, so the skeleton still
        // gets the character's proportions.
        if (found != shapes.end()) bone->SetLocalPosition(found->second->localPosition());
        if (!shape) {
            // Clearing the mesh removes the previous character's shape from a bone that the new
            // one leaves bare.
            if (own) own->mesh = nullptr;
            continue;
        }
        if (!own) own = bone->Add<engine::MeshRenderer>();
        own->mesh = shape->mesh;
        own->SetSharedMaterials(shape->sharedMaterials());
    }
}

void DressScript::PaintBody(engine::Object& body, int skin, int team) {
    const SkinDescObj* look = SkinOf(skin);
    if (!look || !look->shaderColor || !Velk::GPS) return;
    // Team 1 takes colour 0; every other value, including the default 0, takes colour 1.
    engine::Color tint = Velk::GPS->teamColor[team == 1 ? 0 : 1];
    std::shared_ptr<engine::Material> tinted;
    for (const engine::Ref<engine::Object>& bone : AllBones(body)) {
        engine::Ref<engine::MeshRenderer> renderer = bone->Get<engine::MeshRenderer>();
        if (!renderer || !renderer->mesh || renderer->mesh->submeshCount() < 3) continue;
        std::vector<std::shared_ptr<engine::Material>> materials = renderer->sharedMaterials();
        if (materials.size() < 2) continue;
        // One copy, made from the first renderer that qualifies, serves all of them. Tinting a
        // copy leaves the original material's colour alone for its other users.
        if (!tinted) {
            // The boxes of the look marked for the team take its colour; faces, skin and the rest keep theirs.
            tinted = std::make_shared<engine::Material>(*materials[1]);
            tinted->SetColor(tint);
        }
        // Two materials grow to three and longer lists are cut to three; the third, at index 2,
        // carries the tint.
        materials.resize(3);
        materials[2] = tinted;
        renderer->SetSharedMaterials(std::move(materials));
    }
    _overrideMaterial = tinted;
}

// Each child is tested before its own descendants, and the starting object is never tested itself.
bool DressScript::FindTransformToBind(engine::Object& transform, ClothesPlace place,
                                      const engine::Ref<engine::Object>& item) {
    auto at = static_cast<std::size_t>(place);
    if (!item || at >= clothesTransforms.size()) return false;
    for (engine::Object* child : transform.childList()) {
        if (child->name() == clothesTransforms[at]) {
            engine::Ref<engine::Object> copy = engine::Instantiate(item, child);
            // The copy sits exactly at the bone's origin, so any offset stored on the template's
            // root is dropped.
            copy->SetLocalPosition({0, 0, 0});
            copy->SetLocalRotation({});
            copy->SetLayerInTree(child->layer());
            clothesTypeGO[at] = copy;
            return true;
        }
        if (FindTransformToBind(*child, place, item)) return true;
    }
    return false;
}

std::vector<engine::Ref<engine::Object>> DressScript::AllBones(engine::Object& root) {
    std::vector<engine::Ref<engine::Object>> bones{&root};
    // The list grows while it is walked, so it must be indexed: an append may reallocate and
    // invalidate iterators.
    for (std::size_t next = 0; next < bones.size(); ++next) {
        for (engine::Object* child : bones[next]->childList()) bones.emplace_back(child);
    }
    return bones;
}

// The choice is not stored, so pieces hung by a later DressSkin do not inherit it.
void DressScript::SetView(bool thirdPerson) {
    for (engine::Ref<engine::Object>& piece : clothesTypeGO) {
        if (piece) piece->SetActive(thirdPerson);
    }
}

}  // namespace velk
