#pragma once

#include <vector>

namespace engine {
class Camera;
class Light;
}  // namespace engine

/// The registries of what the scene pass draws with. Internal.
namespace engine::render {

const std::vector<Camera*>& LiveCameras();
void JoinCameras(Camera* camera);
void LeaveCameras(Camera* camera);
void JoinLights(Light* light);
void LeaveLights(Light* light);

}  // namespace engine::render
