/*
 * Checks that sorting a mesh's triangles by the side they face lets a renderer send fewer of them
 * without changing the picture. Blocks makes a repeatable mesh of cubes; GroupByFacing() reorders
 * its indices into groups, and SeenIndices() says how much of a group's start to send for a given
 * eye. The first two tests compare these numbers with a direct check of each triangle, and the
 * last compares two rendered pictures.
 */
#include "engine/render/mesh_facing.h"

#include <algorithm>
#include <array>

#include "engine/base/random.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using render::FacingGroup;
using render::kFacings;
using Triangle = std::array<std::uint32_t, 3>;

// The cross product gives the triangle's front normal, and the sign tells which side of its plane
// the eye is on. An eye exactly in the plane gives 0 and counts as not facing.
bool FacesEye(std::span<const Vec3> positions, const Triangle& corners, Vec3 eye) {
    Vec3 a = positions[corners[0]], b = positions[corners[1]], c = positions[corners[2]];
    return glm::dot(glm::cross(b - a, c - a), eye - a) > 0;
}

/// Cubes on whole coordinates, one quad a side clockwise from the front, as block worlds are made, and a slanted
/// triangle among them, which no plane can hide.
struct Blocks {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;

    explicit Blocks(int count) {
        // A fixed seed gives the same cubes on each run, so a failure can be repeated.
        Random random(7);
        for (int cube = 0; cube < count; ++cube) {
            Vec3 at(random.Range(-6, 6), random.Range(0, 5), random.Range(-6, 6));
            for (int axis = 0; axis < 3; ++axis) {
                for (float side : {-1.f, 1.f}) {
                    Vec3 normal{0}, u{0}, v{0};
                    normal[axis] = side;
                    u[(axis + 1) % 3] = 1;
                    v[(axis + 2) % 3] = 1;
                    // u cross v points along +axis. For the negative side the swap turns it round,
                    // so that the quad's front still looks out of the cube.
                    if (side < 0) std::swap(u, v);
                    auto base = static_cast<std::uint32_t>(positions.size());
                    for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                        // Half a unit from a whole coordinate, so the sides lie in planes such as
                        // 2.5 and 3.5 and many cubes share a plane.
                        positions.push_back(at + (normal + u * corner.x + v * corner.y) * 0.5f);
                    }
                    for (std::uint32_t corner : {0, 1, 2, 0, 2, 3}) indices.push_back(base + corner);
                }
            }
            // Added once, halfway through, so grouping has to pull it out from among the cubes.
            // Its normal runs along (1, -1, 1), which fits no axis.
            if (cube == count / 2) {
                auto base = static_cast<std::uint32_t>(positions.size());
                positions.insert(positions.end(), {at, at + Vec3{1, 1, 0}, at + Vec3{0, 1, 1}});
                indices.insert(indices.end(), {base, base + 1, base + 2});
            }
        }
    }
};

std::vector<Triangle> TrianglesOf(std::span<const std::uint32_t> indices) {
    std::vector<Triangle> triangles;
    for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
        triangles.push_back({indices[at], indices[at + 1], indices[at + 2]});
    }
    // Sorts whole triangles but leaves the corners within each in order, so a triangle whose
    // winding was flipped would no longer match.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

TEST(MeshFacingTest, EachGroupSendsFirstExactlyItsTrianglesThatFaceTheEye) {
    Blocks blocks(40);
    std::vector<std::uint32_t> grouped = blocks.indices;
    std::vector<FacingGroup> groups = render::GroupByFacing(blocks.positions, grouped);
    ASSERT_EQ(groups.size(), std::size_t(kFacings));
    EXPECT_EQ(TrianglesOf(grouped), TrianglesOf(blocks.indices)) << "the same triangles, reordered";
    EXPECT_EQ(groups.back().count, 3u) << "the slanted triangle";

    // The first eye lies exactly in planes that sides can occupy, which tests the tie; the others
    // are far outside, just outside or among the blocks.
    const Vec3 eyes[] = {{0.5f, 2.5f, 0.5f}, {20, 30, -20}, {-8, -1, 3}, {0, 0, 0}, {2.0f, 3.0f, -1.0f}};
    for (Vec3 eye : eyes) {
        std::size_t sent = 0, facing = 0;
        for (int which = 0; which < kFacings; ++which) {
            const FacingGroup& group = groups[which];
            // Works if an axis group is sorted by plane. With sides facing +x at 0.5, 1.5 and 2.5
            // and the eye at x 2, the first two face it and the third does not, so the seen ones
            // form an unbroken start.
            std::uint32_t seen = render::SeenIndices(group, which, eye);
            ASSERT_LE(seen, group.count);
            ASSERT_EQ(seen % 3, 0u);
            sent += seen;
            for (std::uint32_t at = group.first; at < group.first + group.count; at += 3) {
                Triangle corners{grouped[at], grouped[at + 1], grouped[at + 2]};
                bool faces = FacesEye(blocks.positions, corners, eye);
                facing += faces;
                // Past the seen part of an axis group no triangle faces the eye; within it every one does.
                if (which < kFacings - 1) {
                    EXPECT_EQ(faces, at < group.first + seen)
                        << "group " << which << " from " << eye.x << ", " << eye.y << ", " << eye.z;
                }
            }
        }
        EXPECT_LT(sent, blocks.indices.size()) << "some sides face away from any eye";
        // Not an equality: the slanted triangle belongs to no axis group and may be sent even when
        // it faces away.
        EXPECT_GE(sent, facing * 3);
    }
}

TEST(MeshFacingTest, AStrayIndexAndAnUnknownVertexKeepTheirTriangles) {
    std::vector<Vec3> positions{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // One good triangle, one that uses vertex 9 of only 3, and a single index left over. The good
    // one goes to its axis group; the other 3 + 1 = 4 indices end in the last group, kept in order
    // and not dropped.
    std::vector<std::uint32_t> indices{0, 1, 2, 0, 1, 9, 2};
    std::vector<FacingGroup> groups = render::GroupByFacing(positions, indices);
    EXPECT_EQ(groups[5].count, 3u);  // facing -z
    EXPECT_EQ(groups.back().count, 4u);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 1, 9, 2}));
}

using FacingDrawingTest = RenderTest;

// The blocks in one large mesh, whose triangles are sent by facing, look as the same ones sent whole in small parts.
TEST_F(FacingDrawingTest, AGroupedMeshLooksTheSameAsItsTrianglesDrawnWhole) {
    Blocks blocks(60);
    // 60 cubes of 12 triangles and the slanted one make 721. Below the least number the mesh would
    // not be grouped, and the test would compare two plain drawings.
    ASSERT_GE(blocks.indices.size() / 3, render::kLeastFacingTriangles);
    auto whole = std::make_shared<Mesh>();
    whole->SetPositions(blocks.positions);
    whole->SetIndices(blocks.indices);
    auto parts = std::make_shared<Mesh>();
    parts->SetPositions(blocks.positions);
    std::vector<std::shared_ptr<Material>> materials;
    // Must be a multiple of 3, or a triangle would be split between two submeshes. The 2163
    // indices make 37 parts, the last holding 3, and each part needs its own material.
    constexpr std::size_t kPart = 60;  // indices, well under the grouping's least
    for (std::size_t first = 0; first < blocks.indices.size(); first += kPart) {
        auto from = blocks.indices.begin() + static_cast<std::ptrdiff_t>(first);
        auto to = blocks.indices.begin() + static_cast<std::ptrdiff_t>(std::min(blocks.indices.size(), first + kPart));
        parts->SetIndices({from, to}, static_cast<int>(materials.size()));
        materials.push_back(MakeMaterial("lit"));
    }
    RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1};
    Ref<Object> sun = Object::Create("sun");
    sun->SetRotation(LookRotation({0.3f, -1, 0.5f}));
    sun->Add<Light>()->kind = Light::Kind::Directional;
    Ref<Camera> camera = AddCamera({9, 8, -12});
    camera->object()->LookAt({0, 2, 0});

    Ref<Object> shown = AddBox({0, 0, 0}, MakeMaterial("lit"), whole);
    Picture grouped = Draw();
    // Hidden before the second drawing; otherwise both meshes would be in it and a triangle
    // missing from one could be covered by the other.
    shown->SetActive(false);
    Ref<Object> other = AddBox({0, 0, 0}, MakeMaterial("lit"), parts);
    other->Get<MeshRenderer>()->SetSharedMaterials(materials);
    Picture plain = Draw();
    ASSERT_FALSE(grouped.empty());
    int differing = 0;
    for (int y = 0; y < kSize.y; ++y) {
        for (int x = 0; x < kSize.x; ++x) differing += grouped.At(x, y) != plain.At(x, y);
    }
    // No tolerance is needed: both meshes have the same positions, light and camera, so one
    // differing pixel points to a triangle wrongly left out.
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
