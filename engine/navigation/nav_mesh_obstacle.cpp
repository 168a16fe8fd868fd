#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/navigation/nav_crowd.h"
#include "engine/physics/character_controller.h"

namespace engine {

void NavMeshObstacle::Describe(Type<NavMeshObstacle>& type) {
    type.Field("radius", &NavMeshObstacle::radius).Field("height", &NavMeshObstacle::height);
}

void NavMeshObstacle::Enable() { NavCrowd::Instance().obstacles[instanceId()] = this; }

void NavMeshObstacle::Disable() {
    Leave();
    NavCrowd::Instance().obstacles.erase(instanceId());
}

void NavMeshObstacle::Leave() {
    NavCrowd& crowd = NavCrowd::Instance();
    if (slot >= 0 && crowd.crowd) crowd.crowd->removeAgent(slot);
    slot = -1;
    last.reset();
}

bool NavMeshObstacle::Stands() const {
    Ref<CharacterController> controller = object()->Get<CharacterController>();
    return !controller || (controller->live() && controller->detectCollisions());
}

void NavMeshObstacle::Follow(float delta) {
    constexpr float kLeap = 1;  // units in one step beyond which it was put somewhere rather than walked there
    NavCrowd& crowd = NavCrowd::Instance();
    float size = Clamp(radius, 0.01f, NavCrowd::kMaxAgentRadius);
    float tall = std::max(height, 0.01f);
    Vec3 at = object()->position();
    auto under = Stands() ? crowd.Nearest(at, Vec3(size, tall, size)) : std::nullopt;
    if (!under) return Leave();
    // Where the object stands, at the height of the mesh, as the agents' own places are.
    Vec3 place(at.x, under->second.y, at.z);
    if (slot < 0) {
        dtCrowdAgentParams params{};
        params.radius = size;
        params.height = tall;
        slot = crowd.crowd->addAgent(ToDetour(place), &params);
        if (slot < 0) return;
    }
    dtCrowdAgent* agent = crowd.crowd->getEditableAgent(slot);
    // Not walking, the crowd neither steers it nor pushes it out of the agents that it meets; they meet it as a
    // neighbour all the same, and give way alone.
    agent->state = DT_CROWDAGENT_STATE_INVALID;
    agent->params.radius = size;
    agent->params.height = tall;
    Vec3 walked = last && delta > 0 && glm::distance(at, *last) <= kLeap ? (at - *last) / delta : Vec3(0);
    walked.y = 0;
    for (int axis = 0; axis < 3; ++axis) {
        agent->npos[axis] = place[axis];
        agent->vel[axis] = walked[axis];
        agent->dvel[axis] = walked[axis];
        agent->nvel[axis] = walked[axis];
    }
    last = at;
}

}  // namespace engine
