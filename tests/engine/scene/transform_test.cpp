/*
 * Checks how an object's world place follows from its own local place and its parent's, and what a
 * change of parent does to both. Positions are compared with a small tolerance, since rotations
 * leave rounding errors.
 */
#include "engine/scene/object.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using TransformTest = SceneTest;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_LT(glm::distance(actual, expected), 1e-4f) << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(TransformTest, AChildLivesInItsParentsSpace) {
    Ref<Object> parent = Object::Create("parent");
    parent->SetLocalPosition({1, 0, 0});
    parent->SetLocalRotation(Euler(0, 90, 0));
    parent->SetLocalScale(Vec3{2});
    Ref<Object> child = Object::Create("child", parent);
    child->SetLocalPosition({0, 0, 1});

    // The local (0, 0, 1) is doubled to (0, 0, 2), turned to (2, 0, 0), then moved by the parent's
    // (1, 0, 0).
    ExpectNear(child->position(), {3, 0, 0});
    ExpectNear(child->forward(), kRight);
    ExpectNear(child->scale(), Vec3{2});
    ExpectNear(parent->ToWorld({0, 1, 0}), {1, 2, 0});
    ExpectNear(parent->ToLocal({3, 0, 0}), {0, 0, 1});

    std::uint32_t version = child->placeVersion();
    parent->SetPosition({0, 5, 0});
    // The child's version changes although only its parent was moved.
    EXPECT_NE(child->placeVersion(), version);
    ExpectNear(child->position(), {2, 5, 0});

    child->SetPosition({0, 0, 0});
    // The child is 5 below its parent, and the parent's scale of 2 halves that to -2.5.
    ExpectNear(child->localPosition(), {0, -2.5f, 0});
    child->LookAt({0, 0, -10});
    ExpectNear(child->forward(), -kForward);
}

TEST_F(TransformTest, AMoveToAnotherParentKeepsTheWorldPlaceUnlessToldNot) {
    Ref<Object> first = Object::Create("first");
    first->SetLocalPosition({0, 1, 0});
    Ref<Object> second = Object::Create("second");
    second->SetLocalPosition({5, 0, 0});
    second->SetLocalRotation(Euler(0, 180, 0));
    Ref<Object> moved = Object::Create("moved", first);
    moved->SetLocalPosition({1, 0, 0});

    moved->SetParent(second);
    ExpectNear(moved->position(), {1, 1, 0});
    ExpectNear(moved->forward(), kForward);
    EXPECT_EQ(moved->parent(), second);
    EXPECT_EQ(moved->path(), "second/moved");

    moved->SetParent(first, false);
    // With false the local place is kept instead, so the world place shifts with the new parent.
    ExpectNear(moved->position(), moved->localPosition() + Vec3{0, 1, 0});

    first->SetParent(moved);  // its own descendant
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("first cannot be put under first/moved"));
    // The refused move leaves first a root object, so no cycle forms.
    EXPECT_FALSE(first->parent());
}

}  // namespace
}  // namespace engine
