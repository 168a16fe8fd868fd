#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "game/core/items/inventory_script.h"
#include "game/net/kelvor_view.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

// Parts of the battle body that a menu room has no use for: the pawn's eye and its name plate.
constexpr std::string_view kCameraObject = "camera";
constexpr std::string_view kNamePlate = "TextName";
constexpr std::string_view kMenuLayer = "MenuRoom";

template <class T>
void DestroyAll(engine::Object& body) {
    for (const engine::Ref<T>& part : body.GetAllInChildren<T>(engine::Search::All)) engine::Destroy(part);
}

}  // namespace

engine::Ref<engine::Object> InventoryScript::GetPlayerModel(const engine::Ref<engine::Object>& parent) const {
    if (!playerModel) return {};
    engine::Ref<engine::Object> body = engine::Instantiate(playerModel, parent);
    if (!body) return {};
    for (std::string_view part : {kCameraObject, kNamePlate}) {
        if (engine::Ref<engine::Object> child = body->Find(part)) child->SetActive(false);
    }
    DestroyAll<PlayerScript>(*body);
    DestroyAll<KelvorView>(*body);
    DestroyAll<engine::Collider>(*body);  // the controller and the bones' hit boxes
    DestroyAll<engine::Animator>(*body);
    if (rta) {
        engine::Ref<engine::ClipPlayer> pose = body->Add<engine::ClipPlayer>();
        pose->clips = {rta};
    }
    body->SetTag({});
    if (std::optional<int> layer = engine::LayerNamed(kMenuLayer)) body->SetLayerInTree(*layer);
    return body;
}

}  // namespace velk
