#pragma once

#include <vector>

#include "engine/base/math.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

/// The registries of what the scene pass draws with. Internal.
namespace engine::render {

const std::vector<Camera*>& LiveCameras();
void JoinCameras(Camera* camera);
void LeaveCameras(Camera* camera);
const std::vector<Light*>& LiveLights();
void JoinLights(Light* light);
void LeaveLights(Light* light);
/// Draws one camera into the bound target of that size in pixels.
void DrawCamera(Camera& camera, Vec2Int target);

}  // namespace engine::render
