// The staircase, the corner slopes, the notched cube, the quarter post and the round column, data bytes 44 to 67.
// Their points are wound and fanned here from flat facets, and their uv projected from rotation 0.
#include "game/world/shapes/shape_build.h"

namespace velk::map::shapes {

namespace {

using engine::Vec3;

constexpr float h = 0.5f;
constexpr float t = 0.17f;  // the staircase's steps, a third of the cell
// With both coordinates at 0.35 a slanted corner lies about 0.495 from the axis, against 0.5 for
// the others, so the octagon is nearly regular.
constexpr float e = 0.35f;  // the round column's slanted corners

// Where a coordinate lies across the cell, 0..1; the staircase's steps count as exact thirds.
float Across(float c) {
    // Exact float comparison works because the points are built from t itself. Without these cases
    // 0.17 + 0.5 would give 0.67 instead of two thirds.
    if (c == t) return 2.f / 3;
    if (c == -t) return 1.f / 3;
    return c + h;
}

float Decimals3(float value) { return std::nearbyint(value * 1000) / 1000; }

// Drops the axis that `outward` leans on most and reads the uv from the other two. Only the sizes
// of the components count, so `outward` need not have unit length.
engine::Vec2 Projection(Vec3 p, Vec3 outward) {
    Vec3 n = glm::abs(outward);
    float u = 0, v = 0;
    // Y wins ties, so a slope facing {0, 1, 1} is textured as seen from above, by x and z.
    if (n.y >= n.x && n.y >= n.z) {
        u = Across(p.x), v = Across(p.z);
    } else if (n.x >= n.z) {
        u = Across(p.y), v = Across(p.z);
    } else {
        u = Across(p.x), v = Across(p.y);
    }
    // V is negated because it runs from 0 to -0.125 within the tile. A top point at x = h, z = -t
    // gets {0.125, -0.042}.
    return {Decimals3(kTile * u), -Decimals3(kTile * v)};
}

enum class Pattern { Fan, Cross };

// Adds a flat polygon, wound to face `outward`: fanned from its first point, or a quad split across its diagonal.
void Add(ShapeFace& face, std::vector<Vec3> polygon, Vec3 outward, Pattern pattern = Pattern::Fan) {
    // The first three points decide the winding, so they must not lie on one line. The reversal
    // leaves the first point in place because the fan starts there.
    if (glm::dot(glm::cross(polygon[1] - polygon[0], polygon[2] - polygon[0]), outward) < 0)
        std::reverse(polygon.begin() + 1, polygon.end());
    // A slot may collect several polygons, so new indexes start after the points already in it.
    int base = static_cast<int>(face.points.size());
    if (pattern == Pattern::Cross) {
        // Needs exactly four points in ring order. After the reorder, points 0 and 1 are the ends
        // of the shared diagonal, and both triangles keep the ring's winding.
        polygon = {polygon[0], polygon[2], polygon[3], polygon[1]};
        for (int k : {0, 1, 2, 1, 0, 3}) face.indexes.push_back(base + k);
    } else {
        // A polygon of n points gives n - 2 triangles. They cover it without overlap only if the
        // first point sees the whole outline, which matters for the polygons with a notch.
        for (int k = 1; k + 1 < std::ssize(polygon); ++k)
            for (int corner : {0, k, k + 1}) face.indexes.push_back(base + corner);
    }
    for (const Vec3& p : polygon) {
        face.points.push_back(p);
        face.uv.push_back(Projection(p, outward));
    }
}

// A full side of the cell at `at` on the given axis. The other two axes follow cyclically, so the
// ring's direction depends on the axis; Add turns it to face outward.
std::vector<Vec3> Square(int axis, float at) {
    auto point = [&](float a, float b) {
        Vec3 p;
        p[axis] = at;
        p[(axis + 1) % 3] = a;
        p[(axis + 2) % 3] = b;
        return p;
    };
    return {point(-h, -h), point(h, -h), point(h, h), point(-h, h)};
}

// Replaces the flags of all four rotations. The entries follow the lookup order 0, 90, 270, 180
// degrees, so the third list belongs to 270.
Rotations WithFlags(Rotations rotations, const std::array<Flags, 4>& flags) {
    for (int i = 0; i < 4; ++i) rotations[i].neighborHasSide = flags[i];
    return rotations;
}

constexpr Vec3 kUp{0, 1, 0}, kDown{0, -1, 0}, kFront{0, 0, 1}, kBack{0, 0, -1}, kRight{1, 0, 0}, kLeft{-1, 0, 0};

}  // namespace

Rotations Staircase() {
    Solid s;
    Add(s[0], {{h, h, -h}, {-h, h, -h}, {-h, h, -t}, {h, h, -t}}, kUp, Pattern::Cross);
    Add(s[1], Square(1, -h), kDown, Pattern::Cross);
    Add(s[2], {{-h, -h, h}, {h, -h, h}, {h, -t, h}, {-h, -t, h}}, kFront, Pattern::Cross);
    Add(s[3], Square(2, -h), kBack, Pattern::Cross);
    // Both ends share one outline, and Add reverses it for one of them. It starts at the bottom
    // back corner, from which the fan reaches every step without leaving the shape.
    for (float x : {h, -h})
        Add(s[x > 0 ? 4 : 5],
            {{x, -h, -h}, {x, -h, h}, {x, -t, h}, {x, -t, t}, {x, t, t}, {x, t, -t}, {x, h, -t}, {x, h, -h}},
            x > 0 ? kRight : kLeft);
    // The two lower treads and the two risers behind the front one lie inside the cell, so they go
    // to the inner slot. The top tread and the front riser lie on cell sides and have slots 0 and
    // 2.
    Add(s[6], {{-h, -t, t}, {h, -t, t}, {h, -t, h}, {-h, -t, h}}, kUp, Pattern::Cross);
    Add(s[6], {{-h, t, -t}, {h, t, -t}, {h, t, t}, {-h, t, t}}, kUp, Pattern::Cross);
    Add(s[6], {{-h, -t, t}, {h, -t, t}, {h, t, t}, {-h, t, t}}, kFront, Pattern::Cross);
    Add(s[6], {{-h, t, -t}, {h, t, -t}, {h, h, -t}, {-h, h, -t}}, kFront, Pattern::Cross);
    return WithFlags(TurnAll(s, {}),
                     {{{2, 0, 2, 0, 1, 1, 1}, {0, 1, 0, 1, 1, 0, 0}, {0, 1, 0, 1, 1, 0, 0}, {2, 0, 0, 2, 1, 1, 1}}});
}

Rotations OuterCornerSlope() {
    // The apex stands above the back right corner, so the back and right triangles are upright and
    // lie on cell sides, while the other two slant and go to the inner slot.
    const Vec3 apex{h, h, -h};
    Solid s;
    Add(s[1], Square(1, -h), kDown);
    Add(s[3], {apex, {-h, -h, -h}, {h, -h, -h}}, kBack);
    Add(s[4], {apex, {h, -h, -h}, {h, -h, h}}, kRight);
    Add(s[6], {apex, {-h, -h, -h}, {-h, -h, h}}, {-1, 1, 0});
    Add(s[6], {apex, {-h, -h, h}, {h, -h, h}}, {0, 1, 1});
    return TurnAll(s, {2, 1, 1, 0, 0, 1, 1});
}

Rotations InnerCornerSlope() {
    Solid s;
    Add(s[1], Square(1, -h), kDown);
    Add(s[2], {{-h, -h, h}, {h, -h, h}, {h, h, h}}, kFront);
    Add(s[3], Square(2, -h), kBack);
    Add(s[4], Square(0, h), kRight);
    Add(s[5], {{-h, -h, h}, {-h, -h, -h}, {-h, h, -h}}, kLeft);
    // The two slants meet along the diagonal from the bottom front left corner to the top back
    // right one. This one rises toward the back, the next toward the right.
    Add(s[6], {{-h, -h, h}, {h, h, -h}, {-h, h, -h}}, {0, 1, 1});
    Add(s[6], {{h, h, -h}, {-h, -h, h}, {h, h, h}}, {-1, 1, 0});
    return TurnAll(s, {2, 1, 1, 0, 0, 1, 0});
}

Rotations NotchedCube() {
    Solid s;
    // The outline starts at the notch's inner corner, the one point from which a fan fills an L
    // without crossing the gap. Six points give four triangles. The front and left outlines start
    // the same way.
    Add(s[0], {{0, h, 0}, {0, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {-h, h, 0}}, kUp);
    Add(s[1], Square(1, -h), kDown);
    Add(s[2], {{0, 0, h}, {-h, 0, h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {0, h, h}}, kFront);
    Add(s[3], Square(2, -h), kBack);
    Add(s[4], Square(0, h), kRight);
    Add(s[5], {{-h, 0, 0}, {-h, h, 0}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h}, {-h, 0, h}}, kLeft);
    // The floor and two walls of the notch, which takes x from -h to 0, y from 0 to h and z from 0
    // to h, an eighth of the cell.
    Add(s[6], {{-h, 0, 0}, {0, 0, 0}, {0, 0, h}, {-h, 0, h}}, kUp);
    Add(s[6], {{0, 0, 0}, {0, h, 0}, {0, h, h}, {0, 0, h}}, kLeft);
    Add(s[6], {{-h, 0, 0}, {-h, h, 0}, {0, h, 0}, {0, 0, 0}}, kFront);
    return TurnAll(s, {2, 0, 1, 0, 0, 1, 0});
}

Rotations QuarterPost() {
    Solid s;
    Add(s[0], {{0, h, -h}, {0, h, 0}, {h, h, 0}, {h, h, -h}}, kUp);
    Add(s[1], {{0, -h, -h}, {0, -h, 0}, {h, -h, 0}, {h, -h, -h}}, kDown);
    Add(s[3], {{0, -h, -h}, {0, h, -h}, {h, h, -h}, {h, -h, -h}}, kBack);
    Add(s[4], {{h, -h, -h}, {h, h, -h}, {h, h, 0}, {h, -h, 0}}, kRight);
    // The post fills the back right quarter at full height. These two sides cut through the middle
    // of the cell, so they belong to the inner slot.
    Add(s[6], {{0, -h, 0}, {0, h, 0}, {h, h, 0}, {h, -h, 0}}, kFront);
    Add(s[6], {{0, -h, -h}, {0, h, -h}, {0, h, 0}, {0, -h, 0}}, kLeft);
    return WithFlags(TurnAll(s, {}),
                     {{{0, 0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}}});
}

Rotations RoundColumn() {
    const engine::Vec2 corners[8] = {{h, 0}, {e, e}, {0, h}, {-e, e}, {-h, 0}, {-e, -e}, {0, -h}, {e, -e}};
    Solid s;
    for (float y : {h, -h}) {
        std::vector<Vec3> octagon;
        for (const auto& c : corners) octagon.push_back({c.x, y, c.y});
        Add(s[y > 0 ? 0 : 1], octagon, y > 0 ? kUp : kDown);
    }
    // The eight sides touch the cell's sides only along edges, so they all go to the inner slot:
    // 32 points and 48 indexes.
    for (int i = 0; i < 8; ++i) {
        engine::Vec2 a = corners[i], b = corners[(i + 1) % 8];
        // The middle of an edge points away from the axis and serves as the outward direction. For
        // the first edge it is (0.425, 0.175), so that side is projected along x.
        engine::Vec2 middle = (a + b) * 0.5f;
        Add(s[6], {{a.x, -h, a.y}, {b.x, -h, b.y}, {b.x, h, b.y}, {a.x, h, a.y}}, {middle.x, 0, middle.y});
    }
    return TurnAll(s, {1, 1, 0, 0, 0, 0, 0});
}

}  // namespace velk::map::shapes
