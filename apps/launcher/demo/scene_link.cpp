/*
 * Looks the scene up by name on waking, while Open loads it by that name without asking again.
 */
#include "apps/launcher/demo/scene_link.h"

#include "engine/scene/scene.h"

namespace velk {

void SceneLink::Describe(engine::Type<SceneLink>& type) {
    type.Field("scene", &SceneLink::scene).Message("Open", &SceneLink::Open);
}

void SceneLink::Wake() {
    if (!engine::SceneExists(scene)) object()->SetActive(false);
}

void SceneLink::Open() { engine::LoadScene(scene); }

}  // namespace velk
