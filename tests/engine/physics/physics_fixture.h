/*
 * Gives physics tests a clean contact journal and short helpers that create a named object, put it
 * in place and return the collider added to it. Box, Ball and Tile all build on Place, so position
 * and layer are set before the collider exists.
 */
#pragma once

#include <string>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "tests/engine/physics/contact_recorder.h"
#include "tests/support/scene_test.h"

/// A scene test that builds colliders in a line each.
class PhysicsTest : public SceneTest {
protected:
    PhysicsTest() {
        // Both are static and outlive a test, so lines or an action from the one before would
        // otherwise show up here.
        ContactRecorder::journal.clear();
        ContactRecorder::action = nullptr;
    }
    // An action may hold references to locals of the test body, which are gone by now.
    ~PhysicsTest() override { ContactRecorder::action = nullptr; }

    static engine::Ref<engine::Object> Place(const std::string& name, engine::Vec3 position, int layer = 0) {
        engine::Ref<engine::Object> object = engine::Object::Create(name);
        object->SetPosition(position);
        object->SetLayer(layer);
        return object;
    }

    static engine::Ref<engine::BoxCollider> Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                                                int layer = 0) {
        engine::Ref<engine::BoxCollider> box = Place(name, position, layer)->Add<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    static engine::Ref<engine::SphereCollider> Ball(const std::string& name, engine::Vec3 position, float radius) {
        engine::Ref<engine::SphereCollider> ball = Place(name, position)->Add<engine::SphereCollider>();
        ball->SetRadius(radius);
        return ball;
    }

    /// A square of two triangles facing up, from `corner` along +x and +z.
    static engine::Ref<engine::MeshCollider> Tile(const std::string& name, engine::Vec3 corner, float size,
                                                  int layer = 0) {
        engine::Ref<engine::MeshCollider> tile = Place(name, corner, layer)->Add<engine::MeshCollider>();
        // The order of the corners decides which side is the front: (0, 0, size) cross (size, 0,
        // size) points to +y. Triangle 0 has the corner at -x, +z and triangle 1 the one at +x,
        // -z.
        const engine::Vec3 positions[] = {{0, 0, 0}, {0, 0, size}, {size, 0, size}, {size, 0, 0}};
        const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        tile->SetMesh(positions, indices);
        return tile;
    }
};
