#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

/// A body that moves by other means, as a player's capsule does, standing in the crowd of the active mesh: agents
/// steer round it as round each other, and where they meet it they give way, never it. It stands where its object
/// stands, while it is enabled on an active object whose CharacterController, if it has one, is enabled and meets
/// others, and while a point of the mesh lies under it within its radius and its height.
class NavMeshObstacle : public Component {
public:
    static void Describe(Type<NavMeshObstacle>& type);

    void Enable() override;
    void Disable() override;

    bool inCrowd() const { return slot >= 0; }

    float radius = 0.5f;
    float height = 2;

private:
    friend struct NavCrowd;

    bool Stands() const;
    /// Into the crowd, out of it, or to where its object stands now, moving as the object moved since the last frame.
    void Follow(float delta);
    void Leave();

    int slot = -1;             // in the crowd
    std::optional<Vec3> last;  // where its object stood at the last step
};

}  // namespace engine
