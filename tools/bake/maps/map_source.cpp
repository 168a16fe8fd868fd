/*
 * Runs the list of build steps in a map source and leaves behind a world of cubes, its items and a
 * record of which line wrote where. Size creates the world first; Steps and Step then hand each
 * entry to a fill, item, stamp or mirror, with a Placement that carries stamp coordinates into the
 * world. Order matters: later steps overwrite earlier ones, and a mirror copies only what has been
 * built by then. A fault is logged and the next step still runs, so one bake shows many faults,
 * but a single one makes Build return nothing.
 */
#include "tools/bake/maps/map_source.h"

#include <array>

#include "engine/base/log.h"
#include "game/world/cube_mesher.h"
#include "game/world/shapes/shape_tables.h"

namespace velk::bake {

namespace {

using engine::Value;
using engine::Vec3Int;

constexpr int kMostCells = 255;  // a side of the world, as a byte of the file
constexpr int kRecordBytes = 255;
constexpr int kFirstTurningShape = 4;  // the shapes from here on come in turns of four
// Quarter turns for each of the four shapes of a group. The last two are swapped: the third shape
// is turned by three quarters and the fourth by two.
constexpr std::array<int, 4> kLookupQuarters = {0, 1, 3, 2};
constexpr int kItemRotations = 6;

/// How a stamp's cells land in the world: turned about its origin by quarters, +z toward +x, then moved.
struct Placement {
    // The world cell where the stamp's own origin lands.
    Vec3Int at{0};
    int quarters = 0;

    Vec3Int Cell(Vec3Int offset) const {
        // One quarter takes (0, 0, 1) to (1, 0, 0) and (1, 0, 0) to (0, 0, -1); two quarters
        // negate x and z. The turn comes before the move, so it is about the stamp's origin and
        // not the world's.
        for (int i = 0; i < quarters; ++i) offset = {offset.z, offset.y, -offset.x};
        return at + offset;
    }
};

int TurnShape(int shape, int quarters) {
    if (shape < kFirstTurningShape || quarters == 0) return shape;
    // Finds the group's first shape, adds the turns, then looks for the member with that total.
    // Shape 6 by one quarter: group 4, index 2, three quarters plus one is 0 modulo 4, which is
    // shape 4.
    int group = shape - (shape - kFirstTurningShape) % 4;
    int index = (shape - kFirstTurningShape) % 4;
    int turned = (kLookupQuarters[index] + quarters) % 4;
    for (int i = 0; i < 4; ++i)
        if (kLookupQuarters[i] == turned) return group + i;
    return shape;
}

// Rotation 0 faces +z, 1 +x, 2 -x, 3 -z; 4 and 5 (up and down) do not turn.
int TurnItem(int rotation, int quarters) {
    // One quarter the same way as Placement::Cell: +z to +x to -z to -x and back, or 0, 1, 3, 2,
    // 0. The two must agree, or items in turned stamps would face away from their surroundings.
    constexpr int kNext[] = {1, 3, 0, 2};
    if (rotation > 3) return rotation;
    for (int i = 0; i < quarters; ++i) rotation = kNext[rotation];
    return rotation;
}

// Serves for one map: Build moves the result out. It refers to the source and the assets without
// owning them, so both must outlive it. When the assets yield no types, typeCount is 0 and every
// cube type given as a number is refused.
class Builder {
public:
    Builder(const engine::Value& source, const CubeAssets& assets)
        : source(source),
          assets(assets),
          templates(assets.ItemTemplates()),
          typeCount(assets.Types() ? static_cast<int>(assets.Types()->blocks.size()) : 0) {}

    std::optional<MapBuild> Build();

private:
    // A missing value has no line of its own; the source's stands for it.
    bool Fault(const Value& at, std::string_view message) {
        engine::LogError("{}: {}", at.where().empty() ? source.where() : at.where(), message);
        // Build looks at this once all steps have run. The false returned below lets callers
        // report and fail in one statement.
        sound = false;
        return false;
    }
    std::optional<int> Integer(const Value& value, std::string_view what, int low, int high);
    std::optional<Vec3Int> Triple(const Value& value, std::string_view what);
    std::optional<int> CubeType(const Value& value);
    bool Size();
    void Steps(const Value& steps, const Placement& placement, int depth);
    void Step(const Value& step, const Placement& placement, int depth);
    void Fill(const Value& step, const Placement& placement);
    void Item(const Value& step, const Placement& placement);
    void Stamp(const Value& step, const Placement& placement, int depth);
    void Mirror(const Value& step);
    bool Inside(const Value& at, Vec3Int cell);

    const Value& source;
    const CubeAssets& assets;
    std::vector<engine::Ref<engine::Object>> templates;
    int typeCount;
    MapBuild build;
    bool sound = true;
};

std::optional<int> Builder::Integer(const Value& value, std::string_view what, int low, int high) {
    // The range is tested on the 64-bit value, so a huge number cannot wrap into range when it is
    // narrowed to int.
    if (!value.isInteger() || value.AsInt64() < low || value.AsInt64() > high) {
        Fault(value, fmt::format("{} is a whole number from {} to {}, not {}", what, low, high, value.ToString()));
        return std::nullopt;
    }
    return value.AsInt();
}

std::optional<Vec3Int> Builder::Triple(const Value& value, std::string_view what) {
    if (!value.isArray() || value.size() != 3) {
        Fault(value, fmt::format("{} is a cell [x, y, z], not {}", what, value.ToString()));
        return std::nullopt;
    }
    Vec3Int cell;
    for (int i = 0; i < 3; ++i) {
        // Negative parts are allowed because a stamp's cells may lie on either side of its origin.
        // Whether they land in the world is for Inside to say, after placement.
        auto part = Integer(value[i], what, -kMostCells, kMostCells);
        if (!part) return std::nullopt;
        cell[i] = *part;
    }
    return cell;
}

std::optional<int> Builder::CubeType(const Value& value) {
    if (value.isText()) {
        // Air is handled before the assets are asked for the name, and has the number 0.
        if (value.AsText() == "air") return 0;
        if (auto type = assets.TypeNamed(value.AsText())) return type;
        Fault(value, fmt::format("there is no cube type \"{}\"", value.AsText()));
        return std::nullopt;
    }
    return Integer(value, "a cube type", 0, typeCount - 1);
}

bool Builder::Inside(const Value& at, Vec3Int cell) {
    if (build.world.IsInWorld(cell.x, cell.y, cell.z)) return true;
    return Fault(at, fmt::format("the cell ({}, {}, {}) lies outside the world of {} x {} x {}", cell.x, cell.y, cell.z,
                                 build.world.sizeX, build.world.sizeY, build.world.sizeZ));
}

bool Builder::Size() {
    const Value& size = source["size"];
    // Kept before any check, since later faults that no step accounts for point to this line.
    build.sizeWhere = size.where();
    if (!size.isArray() || size.size() != 3) return Fault(size, "a map needs its size, [x, y, z] in cells");
    Vec3Int cells;
    for (int i = 0; i < 3; ++i) {
        auto part = Integer(size[i], "a side of the world", 1, kMostCells);
        if (!part) return false;
        cells[i] = *part;
    }
    // Must exist before the first step, as Inside and all writes go by its size.
    build.world = map::CubeWorld(cells.x, cells.y, cells.z);
    if (source.Has("sky")) {
        auto sky = Integer(source["sky"], "the sky", 0, 255);
        if (!sky) return false;
        build.world.skybox = *sky;
    }
    return true;
}

std::optional<MapBuild> Builder::Build() {
    if (!source.isTable()) {
        Fault(source, "a map source is a table");
        return std::nullopt;
    }
    if (!Size()) return std::nullopt;
    // The outermost steps use world coordinates directly: no move, no turn, depth 0. A source
    // without a build list is a fault.
    Steps(source["build"], {}, 0);
    if (!sound) return std::nullopt;
    return std::move(build);
}

void Builder::Steps(const Value& steps, const Placement& placement, int depth) {
    if (!steps.isArray()) {
        Fault(steps, "the build is a list of steps");
        return;
    }
    for (const Value& step : steps.AsArray()) Step(step, placement, depth);
}

void Builder::Step(const Value& step, const Placement& placement, int depth) {
    // The first key that matches decides, so a step with both fill and item is a fill and its item
    // is ignored.
    if (step.Has("fill")) return Fill(step, placement);
    if (step.Has("item")) return Item(step, placement);
    if (step.Has("stamp")) return Stamp(step, placement, depth);
    // A mirror works on the whole world and takes no placement, so it has no meaning inside a
    // stamp.
    if (step.Has("mirror") && depth == 0) return Mirror(step);
    Fault(step, depth == 0 ? "a build step is a fill, an item, a stamp or a mirror"
                           : "a stamp's step is a fill, an item or another stamp");
}

void Builder::Fill(const Value& step, const Placement& placement) {
    const Value& box = step["fill"];
    if (!box.isArray() || box.size() != 2) {
        Fault(box, "a fill is a box of two corners, [[x, y, z], [x, y, z]]");
        return;
    }
    // All fields are read before the first return, so a step with several bad fields logs each of
    // them.
    auto from = Triple(box[0], "a corner"), to = Triple(box[1], "a corner");
    auto type = CubeType(step["cube"]);
    auto shape = step.Has("shape") ? Integer(step["shape"], "a shape", 0, map::kShapeCount - 1) : 0;
    auto level =
        step.Has("level") ? Integer(step["level"], "a water level", 0, map::maxWaterLevel) : map::maxWaterLevel;
    if (!from || !to || !type || !shape || !level) return;
    Vec3Int a = placement.Cell(*from), b = placement.Cell(*to);
    // Turning can swap which corner is lower: [0, 0, 0] to [2, 0, 1] turned by one quarter ends at
    // (1, 0, -2), giving low (0, 0, -2) and high (1, 0, 0). With both of these inside the world,
    // all cells between them are too.
    Vec3Int low = glm::min(a, b), high = glm::max(a, b);
    if (!Inside(box, low) || !Inside(box, high)) return;
    bool hollow = step["hollow"].AsBool();
    // The data byte of water is its level.
    int data = *type == map::kWaterType ? *level : TurnShape(*shape, placement.quarters);
    for (int x = low.x; x <= high.x; ++x)
        for (int y = low.y; y <= high.y; ++y)
            for (int z = low.z; z <= high.z; ++z) {
                // A hollow fill writes only the six faces, 26 of the 27 cells in a box of 3 x 3 x
                // 3. The inside keeps what it held and is not cleared to air.
                bool shell = x == low.x || x == high.x || y == low.y || y == high.y || z == low.z || z == high.z;
                // Air gets data 0 whatever shape the step names, so no stale shape stays in an
                // empty cell.
                if (!hollow || shell) build.world.cubes.Set(x, y, z, *type, *type == 0 ? 0 : data);
            }
    build.touches.push_back({low, high, step.where()});
}

void Builder::Item(const Value& step, const Placement& placement) {
    auto number = Integer(step["item"], "an item number", 0, map::kItemNumbers - 1);
    auto at = Triple(step["at"], "an item's cell");
    auto rotation = step.Has("rotation") ? Integer(step["rotation"], "a rotation", 0, kItemRotations - 1) : 0;
    if (!number || !at || !rotation) return;
    // A number within the range may still have no template behind it, which would leave an item
    // that cannot be made.
    if (!engine::IsIndexOf(templates, *number) || !templates[*number]) {
        Fault(step["item"], fmt::format("the cube assets have no item template {}", *number));
        return;
    }
    map::PlacedItemRecord item{*number, placement.Cell(*at), TurnItem(*rotation, placement.quarters), {}};
    if (!Inside(step["at"], item.cell)) return;
    const Value& record = step["record"];
    if (!record.isNull() && (!record.isArray() || record.size() > kRecordBytes)) {
        Fault(record, fmt::format("a record is a list of at most {} bytes", kRecordBytes));
        return;
    }
    if (record.isArray())
        for (const Value& byte : record.AsArray()) {
            auto value = Integer(byte, "a record's byte", 0, 255);
            // Gives up before the item is added, so a half-read record never reaches the build.
            if (!value) return;
            item.record.push_back(static_cast<std::uint8_t>(*value));
        }
    build.items.push_back(std::move(item));
    // The item has been moved from by now, so its cell is read back from the list.
    build.touches.push_back({build.items.back().cell, build.items.back().cell, step.where()});
}

void Builder::Stamp(const Value& step, const Placement& placement, int depth) {
    constexpr int kDeepest = 8;  // stamps within stamps
    const Value& name = step["stamp"];
    const Value* steps = source["stamps"].isTable() ? source["stamps"].AsTable().FindText(name.AsText()) : nullptr;
    if (!name.isText() || !steps) {
        Fault(name, fmt::format("there is no stamp \"{}\" under stamps", name.ToString()));
        return;
    }
    // The outermost stamp is at depth 0, so eight levels expand and the ninth is refused. This is
    // what ends a stamp that uses itself, directly or through another.
    if (depth >= kDeepest) {
        Fault(name, fmt::format("stamps lie more than {} deep; does \"{}\" use itself?", kDeepest, name.AsText()));
        return;
    }
    auto at = Triple(step["at"], "a stamp's place");
    auto turn = step.Has("turn") ? Integer(step["turn"], "a stamp's turn in quarters", 0, 3) : 0;
    if (!at || !turn) return;
    // The place is turned and moved by the outer placement, and the turns add up: three quarters
    // outside and two inside make 5, or one quarter. The stamp's own turn affects its cells but
    // not where it is put.
    Steps(*steps, {placement.Cell(*at), (placement.quarters + *turn) % 4}, depth + 1);
}

// Half the world, z below the middle, copied onto the other half turned about the vertical line through the centre:
// the two sides of a team map.
void Builder::Mirror(const Value& step) {
    if (step["mirror"].AsText() != "turn") {
        Fault(step["mirror"], "a mirror is \"turn\": the half below the middle of z, turned onto the other half");
        return;
    }
    map::CubeWorld& world = build.world;
    // With sizeZ 32, z 0..15 is copied onto 31..16. With an odd size the middle row belongs to
    // neither half and its cubes stay as they are.
    int half = world.sizeZ / 2;
    // A half turn seen from above: in a world of 32 x 32, x 3, z 5 goes to x 28, z 26.
    auto across = [&](Vec3Int c) { return Vec3Int{world.sizeX - 1 - c.x, c.y, world.sizeZ - 1 - c.z}; };
    for (int x = 0; x < world.sizeX; ++x)
        for (int y = 0; y < world.sizeY; ++y)
            for (int z = 0; z < half; ++z) {
                // The halves do not overlap, so no cell is read after this loop has written to it.
                auto [type, data] = world.cubes.Get(x, y, z);
                Vec3Int to = across({x, y, z});
                // Shapes turn with the half, but the data of water is a level and must be copied
                // unchanged.
                int turned = type == 0 ? 0 : type == map::kWaterType ? data : TurnShape(data, 2);
                world.cubes.Set(to.x, to.y, to.z, type, turned);
            }
    // Items on the receiving half go, as its cubes were overwritten; otherwise old ones would mix
    // with the copies.
    std::erase_if(build.items, [&](const map::PlacedItemRecord& item) { return item.cell.z >= world.sizeZ - half; });
    // Fixed before the loop, which appends to the same list and would otherwise copy its own
    // copies without end.
    std::size_t count = build.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        map::PlacedItemRecord copy = build.items[i];
        copy.cell = across(copy.cell);
        copy.rotation = TurnItem(copy.rotation, 2);
        build.items.push_back(std::move(copy));
    }
    // Faults on the receiving half now lead to the mirror step, not to a fill that it overwrote.
    build.touches.push_back(
        {{0, 0, world.sizeZ - half}, {world.sizeX - 1, world.sizeY - 1, world.sizeZ - 1}, step.where()});
}

}  // namespace

std::optional<MapBuild> BuildMap(const engine::Value& source, const CubeAssets& assets) {
    return Builder(source, assets).Build();
}

}  // namespace velk::bake
