/*
 * Checks the geometry behind drawing with numbers alone and no rendering: frustum culling, mesh
 * bounds and submeshes, colour conversion, and the camera's mapping between world and screen. The
 * expected values follow from simple shapes, such as a view 90 degrees wide whose half width
 * equals the depth.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using CameraTest = SceneTest;

TEST(FrustumTest, KeepsBoxesThatMeetTheViewAndDropsTheOthers) {
    // A camera at the origin looking along -z in GL's terms, 90 degrees wide, from 1 to 10.
    Frustum frustum = Frustum::FromMatrix(glm::perspective(90 * kDegToRad, 1.f, 1.f, 10.f));
    struct Case {
        Vec3 min, max;
        bool seen;
    };
    // At depth 3 the view reaches to x 3, so a box starting at x 4 is outside while one starting
    // at 2.5 reaches in. The last box has no corner inside the view, so testing corners alone
    // would lose it.
    const Case cases[] = {
        {{-1, -1, -5}, {1, 1, -4}, true},              // straight ahead
        {{-0.1f, 0, -0.5f}, {0.1f, 1, -0.2f}, false},  // before the near plane
        {{-1, -1, -12}, {1, 1, -11}, false},           // beyond the far plane
        {{-1, -1, -12}, {1, 1, -9}, true},             // across the far plane
        {{4, -1, -3}, {5, 1, -2}, false},              // right of the view
        {{2.5f, -1, -3}, {5, 1, -2}, true},            // reaching into it from the right
        {{-1, -1, 2}, {1, 1, 3}, false},               // behind
        {{-100, -100, -5}, {100, 100, -4}, true},      // larger than the view
    };
    for (const Case& test : cases) {
        EXPECT_EQ(frustum.Intersects({test.min, test.max}), test.seen) << test.min.x << " " << test.min.z;
    }
    // A default Bounds is empty and must count as unseen.
    EXPECT_FALSE(frustum.Intersects(Bounds{}));
}

TEST(MeshTest, BoundsFollowThePositions) {
    Mesh mesh;
    EXPECT_TRUE(mesh.bounds().empty());
    // The fifth position is used by no triangle, yet the bounds include it.
    mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {5, 5, 5}});
    EXPECT_EQ(mesh.bounds().min, Vec3(0));
    EXPECT_EQ(mesh.bounds().max, Vec3(5));

    // Setting submesh 2 also creates an empty submesh 1. Asking for one past the end gives an
    // empty list, not an error.
    mesh.SetIndices({4, 4, 4}, 2);
    EXPECT_EQ(mesh.submeshCount(), 3);
    EXPECT_TRUE(mesh.indices(1).empty());
    EXPECT_TRUE(mesh.indices(7).empty());
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.submeshCount(), 1);
    EXPECT_TRUE(mesh.bounds().empty());

    // Turned by 45 degrees, a corner of the doubled cube points along x at 2 * sqrt(2) from the
    // centre; the height stays at 2.
    Bounds moved = TransformBounds({{-1, -1, -1}, {1, 1, 1}}, Compose({10, 0, 0}, Euler(0, 45, 0), Vec3{2}));
    EXPECT_NEAR(moved.max.x, 10 + 2 * std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(moved.min.y, -2, 1e-4f);
}

TEST(MeshTest, ColoursBecomeBytesRoundingHalvesToEven) {
    // 0.5 * 255 is 127.5 and goes to the even 128. Values outside 0 to 1 are clamped first, so 2
    // gives 255 and -1 gives 0.
    EXPECT_EQ(Color32::From({1, 0, 0.5f, 2}), (Color32{255, 0, 128, 255}));
    EXPECT_EQ(Color32::From({-1, 0.502f, 0.498f, 0}), (Color32{0, 128, 127, 0}));
}

TEST_F(CameraTest, PointsAgreeWithTheView) {
    Ref<Camera> camera = Object::Create("camera")->Add<Camera>();
    camera->object()->SetPosition({1, 2, 3});
    camera->object()->SetRotation(Euler(0, 90, 0));  // looking along +x
    Vec2Int size = camera->targetSize();
    ASSERT_GT(size.x, 0);

    // Straight ahead lands in the centre, and z is the distance along the view: 11 - 1 = 10. A
    // point behind the camera gets a negative z.
    Vec3 ahead = camera->WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(ahead.x, size.x / 2.f, 1e-3f);
    EXPECT_NEAR(ahead.y, size.y / 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(ahead.z, 10);
    EXPECT_LT(camera->WorldToScreenPoint({11, 3, 3}).y, size.y / 2.f);  // higher is nearer the top
    EXPECT_LT(camera->WorldToViewportPoint({-5, 2, 3}).z, 0);

    for (const Vec3& point : {Vec3{4, 2.5f, 2}, Vec3{30, -7, 12}, Vec3{2, 2, 3.2f}}) {
        Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(point));
        EXPECT_NEAR(glm::distance(back, point), 0, 1e-3f) << point.x << " " << point.y;
    }

    // The right half of the target has its centre at 0.5 + 0.25 = 0.75 of the width; screen points
    // count from the target's edge, not the viewport's.
    camera->viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(camera->WorldToScreenPoint({11, 2, 3}).x, size.x * 0.75f, 1e-3f);
}

}  // namespace
}  // namespace engine
