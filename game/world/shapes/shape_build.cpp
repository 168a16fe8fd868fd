/*
 * Turns the short notation of the shape tables into face data, and one solid into its four
 * rotations. A face is written as text or numbers for points, a uv list and an index list; the
 * finished solid then goes through TurnAll, which turns geometry and side flags by the same slot
 * mapping and fills in the counts. The functions keep no state between calls. Points and slots
 * must turn the same way, or a face would end up in a slot it does not face.
 */
#include "game/world/shapes/shape_build.h"

#include <stdexcept>

namespace velk::map::shapes {

namespace {

// Throwing on other characters also catches misaligned text, such as a doubled blank between
// points.
float Sign(char c) {
    switch (c) {
        case '-': return -0.5f;
        case '+': return 0.5f;
        case '0': return 0;
        default: throw std::logic_error("a shape point has a sign that is none of - + 0");
    }
}

}  // namespace

std::vector<engine::Vec3> Signs(std::string_view text) {
    std::vector<engine::Vec3> points;
    // Steps over three signs and one separator, which is not checked. The last point needs no
    // blank after it: "++- -+-" has seven characters and gives two points.
    for (std::size_t i = 0; i + 3 <= text.size(); i += 4)
        points.push_back({Sign(text[i]), Sign(text[i + 1]), Sign(text[i + 2])});
    return points;
}

std::vector<engine::Vec3> Coords(std::initializer_list<float> xyz) {
    std::vector<engine::Vec3> points;
    const float* v = std::data(xyz);
    // An incomplete triple at the end is dropped.
    for (std::size_t i = 0; i + 3 <= xyz.size(); i += 3) points.push_back({v[i], v[i + 1], v[i + 2]});
    return points;
}

std::vector<engine::Vec2> Uvs(std::initializer_list<float> uv) {
    std::vector<engine::Vec2> list;
    const float* v = std::data(uv);
    for (std::size_t i = 0; i + 2 <= uv.size(); i += 2) list.push_back({v[i], v[i + 1]});
    return list;
}

ShapeFace Face(std::string_view signs, std::initializer_list<float> uv, std::vector<int> indexes) {
    return Face(Signs(signs), Uvs(uv), std::move(indexes));
}

// The lists are not checked against each other: uv must match points one to one, and indexes must
// stay below the point count.
ShapeFace Face(std::vector<engine::Vec3> points, std::vector<engine::Vec2> uv, std::vector<int> indexes) {
    ShapeFace face;
    face.points = std::move(points);
    face.uv = std::move(uv);
    face.indexes = std::move(indexes);
    return face;
}

engine::Vec3 TurnPoint(engine::Vec3 p, int quarters) {
    // Swaps and negates instead of using sines, so coordinates stay exact. One quarter takes (0,
    // y, 0.5) to (0.5, y, 0).
    for (int i = 0; i < quarters; ++i) p = {p.z, p.y, -p.x};
    return p;
}

int TurnSlot(int slot, int quarters) {
    // The slot each side reaches after one quarter, matching TurnPoint: +z goes to +x, +x to -z,
    // -z to -x and -x to +z. Top, bottom and inner part stay.
    constexpr int kQuarter[kFaceSlots] = {0, 1, 4, 5, 3, 2, 6};
    for (int i = 0; i < quarters; ++i) slot = kQuarter[slot];
    return slot;
}

Solid Turn(const Solid& solid, int quarters) {
    Solid turned;
    for (int slot = 0; slot < kFaceSlots; ++slot) {
        ShapeFace face = solid[slot];
        // Uv and indexes stay as they are: a turn does not mirror, so the winding still faces
        // outward.
        for (auto& p : face.points) p = TurnPoint(p, quarters);
        for (auto& n : face.normals) n = TurnPoint(n, quarters);
        turned[TurnSlot(slot, quarters)] = std::move(face);
    }
    return turned;
}

Flags TurnFlags(const Flags& flags, int quarters) {
    Flags turned{};
    for (int slot = 0; slot < kFaceSlots; ++slot) turned[TurnSlot(slot, quarters)] = flags[slot];
    return turned;
}

GeomInfo MakeShape(const Solid& solid, const Flags& flags) {
    GeomInfo shape;
    shape.faces = solid;
    shape.neighborHasSide = flags;
    for (int slot = 0; slot < kFaceSlots; ++slot) {
        shape.numVerts[slot] = static_cast<int>(solid[slot].points.size());
        shape.numTris[slot] = static_cast<int>(solid[slot].indexes.size());
    }
    return shape;
}

Rotations TurnAll(const Solid& solid, const Flags& flags) {
    Rotations rotations;
    for (int i = 0; i < 4; ++i)
        rotations[i] = MakeShape(Turn(solid, kLookupQuarters[i]), TurnFlags(flags, kLookupQuarters[i]));
    return rotations;
}

}  // namespace velk::map::shapes
