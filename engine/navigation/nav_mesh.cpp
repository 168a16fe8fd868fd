/*
 * Builds a walkable surface from triangles with Recast, keeps it as one Detour tile and answers
 * nearest-point and path queries on it. Build runs MakeConfig, Rasterise, BuildPolygons and
 * MakeTile in that order, puts a FileHeader before the tile and hands the bytes to FromBytes, so a
 * fresh mesh is checked and opened the same way as a loaded one. Save writes the same layout back.
 * The active mesh has a counter beside it that rises with each exchange, by which NavCrowd notices
 * that its crowd is out of date.
 */
#include "engine/navigation/nav_mesh.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_detail.h"
#include "engine/scene/frame.h"

namespace engine {
namespace {

constexpr std::uint32_t kFileMagic = 0x564e4156;  // "VNAV"
constexpr std::uint32_t kFileVersion = 1;
// When a search uses up these nodes, Detour returns the best path so far, which FindPath reports
// as partial.
constexpr int kMaxSearchNodes = 2048;
// A longer path is cut here and no longer ends in the goal's polygon, so it too comes out as
// partial.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
// Detour's own limit, DT_VERTS_PER_POLYGON; its polygons have no room for more.
constexpr int kVertsPerPolygon = 6;
constexpr unsigned short kWalkableFlag = 1;
// A bigger grid would take gigabytes to rasterise; such a map needs a coarser agent or a tiled mesh.
constexpr std::int64_t kMaxCells = 4096 * 4096;

// Copied to and from the file as raw memory, so a change to its fields or to NavMeshSettings
// changes the format and needs a new kFileVersion.
struct FileHeader {
    std::uint32_t magic = kFileMagic;
    std::uint32_t version = kFileVersion;
    NavMeshSettings settings;
    std::uint32_t tileSize = 0;
};

std::shared_ptr<NavMesh> active;
// Rises by one whenever another mesh, or none, becomes active.
std::uint64_t activeVersion = 0;
const FrameHook forgetOnReset(FramePhase::Reset, [] { SetActiveNavMesh(nullptr); });

// Owns the intermediate results of one build and frees them on each way out of Build. Hand it on
// by reference: a copy would free them a second time.
struct Heightfields {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();

    ~Heightfields() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Turns the agent's measures into grid cells. With the default settings a cell is 0.5 / 3, about
// 0.167 wide, and 0.05 high, which makes the agent 40 cells tall, its climb 8 and its radius 3.
rcConfig MakeConfig(const NavGeometry& geometry, const NavMeshSettings& settings) {
    rcConfig config{};
    // The lower bound keeps a thin agent from blowing up the grid: a radius of 0.1 gives cells of
    // 0.05, not 0.033.
    config.cs = std::max(settings.agentRadius / 3, 0.05f);
    config.ch = std::min(config.cs / 2, 0.05f);
    config.walkableSlopeAngle = settings.maxSlope;
    // Height and radius round up and climb rounds down, so that rounding never lets an agent
    // through a gap or up a step that its settings forbid.
    config.walkableHeight = CeilToInt(settings.agentHeight / config.ch);
    config.walkableClimb = FloorToInt(settings.maxClimb / config.ch);
    config.walkableRadius = CeilToInt(settings.agentRadius / config.cs);
    config.maxEdgeLen = RoundToInt(12 / config.cs);
    config.maxSimplificationError = 1.3f;
    // Both areas count cells. At a width of 0.167, 64 cells are about 1.8 square units, below
    // which a lone island is dropped; regions under 400 cells, about 11 square units, are merged
    // into a neighbour where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kVertsPerPolygon;
    config.detailSampleDist = config.cs * 6;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(&geometry.positions[0].x, static_cast<int>(geometry.positions.size()), config.bmin, config.bmax);
    // A margin keeps the grid at least one cell wide, which the rasteriser needs.
    for (int axis : {0, 2}) {
        config.bmin[axis] -= config.cs;
        config.bmax[axis] += config.cs;
    }
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Either side of a triangle may face up; walls and ceilings stay solid.
std::vector<unsigned char> MarkWalkable(const NavGeometry& geometry, float maxSlope) {
    // The y of a unit normal is the cosine of the slope. At 45 degrees the bound is 0.707: a slope
    // of 30 degrees (0.866) is walkable, one of 60 (0.5) is not.
    float minUp = std::cos(maxSlope * kDegToRad);
    std::vector<unsigned char> areas(geometry.indices.size() / 3, RC_NULL_AREA);
    for (std::size_t triangle = 0; triangle < areas.size(); ++triangle) {
        const int* corner = &geometry.indices[triangle * 3];
        Vec3 a = geometry.positions[corner[0]], b = geometry.positions[corner[1]], c = geometry.positions[corner[2]];
        Vec3 normal = Normalized(glm::cross(b - a, c - a));
        if (std::abs(normal.y) >= minUp) areas[triangle] = RC_WALKABLE_AREA;
    }
    return areas;
}

bool Rasterise(rcContext& context, const NavGeometry& geometry, const rcConfig& config, Heightfields& fields) {
    if (!rcCreateHeightfield(&context, *fields.solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch)) {
        return false;
    }
    std::vector<unsigned char> areas = MarkWalkable(geometry, config.walkableSlopeAngle);
    if (!rcRasterizeTriangles(&context, &geometry.positions[0].x, static_cast<int>(geometry.positions.size()),
                              geometry.indices.data(), areas.data(), static_cast<int>(areas.size()), *fields.solid,
                              config.walkableClimb)) {
        return false;
    }
    // The first filter makes low things such as kerbs walkable when they stand within climbing
    // reach of walkable ground. The other two take away ledges and places without headroom, and
    // run later so that they also judge what the first one added.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *fields.solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *fields.solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *fields.solid);
    return true;
}

// Each stage reads what the one before it left in the fields, and && stops at the first failure.
// Eroding by the agent's radius keeps the surface that far from walls and edges, so paths can
// treat the agent as a point. The distance field must exist before the regions are grown from it.
bool BuildPolygons(rcContext& context, const rcConfig& config, Heightfields& fields) {
    return rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *fields.solid,
                                     *fields.compact) &&
           rcErodeWalkableArea(&context, config.walkableRadius, *fields.compact) &&
           rcBuildDistanceField(&context, *fields.compact) &&
           rcBuildRegions(&context, *fields.compact, 0, config.minRegionArea, config.mergeRegionArea) &&
           rcBuildContours(&context, *fields.compact, config.maxSimplificationError, config.maxEdgeLen,
                           *fields.contours) &&
           rcBuildPolyMesh(&context, *fields.contours, config.maxVertsPerPoly, *fields.polygons) &&
           rcBuildPolyMeshDetail(&context, *fields.polygons, *fields.compact, config.detailSampleDist,
                                 config.detailSampleMaxError, *fields.detail);
}

std::optional<Bytes> MakeTile(const rcConfig& config, const NavMeshSettings& settings, Heightfields& fields) {
    rcPolyMesh& polygons = *fields.polygons;
    // Recast leaves the flags at zero, and a Detour filter passes a polygon only if one of its
    // flags is wanted; without this step no query would find anything.
    for (int polygon = 0; polygon < polygons.npolys; ++polygon) {
        polygons.flags[polygon] = polygons.areas[polygon] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = fields.detail->meshes;
    params.detailVerts = fields.detail->verts;
    params.detailVertsCount = fields.detail->nverts;
    params.detailTris = fields.detail->tris;
    params.detailTriCount = fields.detail->ntris;
    // Detour wants these in world units, while Recast was given them in cells.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    std::copy_n(polygons.bmin, 3, params.bmin);
    std::copy_n(polygons.bmax, 3, params.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return std::nullopt;
    // The data comes from Detour's allocator, so it is copied into our bytes and given back with
    // dtFree.
    Bytes tile(data, data + size);
    dtFree(data);
    return tile;
}

// What the tile's own header says its parts take, as the library lays them out.
std::size_t TileSize(const dtMeshHeader& header) {
    // Detour starts each part on a multiple of four bytes, so 10 bytes take 12.
    auto align = [](std::int64_t count, std::size_t size) {
        return (static_cast<std::size_t>(count) * size + 3) & ~std::size_t{3};
    };
    return align(1, sizeof(dtMeshHeader)) + align(header.vertCount, 3 * sizeof(float)) +
           align(header.polyCount, sizeof(dtPoly)) + align(header.maxLinkCount, sizeof(dtLink)) +
           align(header.detailMeshCount, sizeof(dtPolyDetail)) + align(header.detailVertCount, 3 * sizeof(float)) +
           align(header.detailTriCount, 4) + align(header.bvNodeCount, sizeof(dtBVNode)) +
           align(header.offMeshConCount, sizeof(dtOffMeshConnection));
}

// Detour finds the tile's parts from the counts in its header, so these are checked against the
// real size before the library sees them.
bool IsWholeTile(ByteView tile) {
    if (tile.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader header;
    // Copied out because the view may start at an address that is not aligned for the header.
    std::memcpy(&header, tile.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) return false;
    for (int count : {header.vertCount, header.polyCount, header.maxLinkCount, header.detailMeshCount,
                      header.detailVertCount, header.detailTriCount, header.bvNodeCount, header.offMeshConCount}) {
        // A negative count would become a huge size in TileSize's unsigned arithmetic.
        if (count < 0 || count > (1 << 24)) return false;
    }
    return header.polyCount > 0 && TileSize(header) <= tile.size();
}

}  // namespace

void NavGeometry::Add(std::span<const Vec3> points, std::span<const int> triangles, const Mat4& toWorld) {
    // Indices count within the mesh being added. If 8 positions are here already, its index 2
    // becomes 10.
    int base = static_cast<int>(positions.size());
    for (const Vec3& point : points) positions.push_back(Vec3(toWorld * Vec4(point, 1)));
    // One or two indices left over at the end are ignored, and a triangle with a single bad corner
    // is dropped whole, so the list stays in threes as Build demands.
    for (std::size_t first = 0; first + 2 < triangles.size(); first += 3) {
        auto corners = triangles.subspan(first, 3);
        if (!std::ranges::all_of(corners, [&](int index) { return IsIndexOf(points, index); })) continue;
        for (int index : corners) indices.push_back(base + index);
    }
}

float NavPath::Length() const {
    float length = 0;
    for (std::size_t corner = 1; corner < corners.size(); ++corner) {
        length += glm::distance(corners[corner - 1], corners[corner]);
    }
    return length;
}

// The query points into the mesh and goes first. The tile's bytes are a member and outlive this
// body, so they are still there while the mesh is freed.
NavMesh::Detail::~Detail() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

NavMesh::NavMesh() : detail_(std::make_unique<Detail>()) {}
// Defined here, where Detail is a complete type, as the unique_ptr needs to delete it.
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    bool sound = geometry.indices.size() % 3 == 0 &&
                 std::ranges::all_of(geometry.indices, [&](int index) { return IsIndexOf(geometry.positions, index); });
    if (geometry.indices.empty() || !sound) {
        LogError("A navigation mesh needs whole triangles of existing corners");
        return nullptr;
    }
    rcConfig config = MakeConfig(geometry, settings);
    // Widened before multiplying: 100,000 by 100,000 cells would overflow an int. The limit is
    // 16,777,216 cells, a square of about 680 units a side at the default radius.
    if (std::int64_t{config.width} * config.height > kMaxCells) {
        LogError("A navigation mesh of {} by {} cells is too large", config.width, config.height);
        return nullptr;
    }
    // False turns off Recast's own log and timers.
    rcContext context(false);
    Heightfields fields;
    std::optional<Bytes> tile;
    // A stage that fails and a result without polygons both leave the tile empty and end in the
    // same error.
    if (Rasterise(context, geometry, config, fields) && BuildPolygons(context, config, fields) &&
        fields.polygons->npolys > 0) {
        tile = MakeTile(config, settings, fields);
    }
    if (!tile) {
        LogError("The navigation mesh has no walkable surface");
        return nullptr;
    }
    FileHeader header{.settings = settings, .tileSize = static_cast<std::uint32_t>(tile->size())};
    Bytes bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), tile->begin(), tile->end());
    return FromBytes(bytes);
}

std::shared_ptr<NavMesh> NavMesh::FromBytes(ByteView bytes) {
    FileHeader header;
    // Bytes shorter than a header leave the defaults standing, with the right magic and a tileSize
    // of 0 that matches the empty tile; it is IsWholeTile that then refuses them.
    if (bytes.size() >= sizeof header) std::memcpy(&header, bytes.data(), sizeof header);
    ByteView tile = bytes.size() >= sizeof header ? bytes.subspan(sizeof header) : ByteView();
    if (header.magic != kFileMagic || header.version != kFileVersion || tile.size() != header.tileSize ||
        !IsWholeTile(tile)) {
        LogError("These {} bytes are no navigation mesh", bytes.size());
        return nullptr;
    }
    std::shared_ptr<NavMesh> mesh(new NavMesh());
    mesh->settings_ = header.settings;
    Detail& detail = *mesh->detail_;
    // Detour works on this copy in place and writes its links into it. The flags of 0 given to
    // init below leave ownership here, so the buffer must neither move nor shrink while the mesh
    // lives.
    detail.tile.assign(tile.begin(), tile.end());
    detail.mesh = dtAllocNavMesh();
    detail.query = dtAllocNavMeshQuery();
    float radius = header.settings.agentRadius;
    // Half the size of the search box: a radius of 0.5 and a height of 2 give 2.5 to each side and
    // 2 up and down.
    detail.searchExtents = {radius * 4 + 0.5f, header.settings.agentHeight, radius * 4 + 0.5f};
    if (!detail.mesh ||
        dtStatusFailed(detail.mesh->init(detail.tile.data(), static_cast<int>(detail.tile.size()), 0)) ||
        !detail.query || dtStatusFailed(detail.query->init(detail.mesh, kMaxSearchNodes))) {
        LogError("The navigation mesh could not be opened");
        return nullptr;
    }
    return mesh;
}

std::shared_ptr<NavMesh> NavMesh::Load(std::string_view name) {
    std::string file = fmt::format("{}.navmesh", name);
    std::optional<std::string> bytes = ReadContentFile(file);
    // A file that cannot be read gives null without a message from here; one that is read but
    // refused is logged with its name.
    if (!bytes) return nullptr;
    auto mesh = FromBytes(AsBytes(*bytes));
    if (!mesh) LogError("{} is damaged", file);
    return mesh;
}

Bytes NavMesh::Save() const {
    FileHeader header{.settings = settings_, .tileSize = static_cast<std::uint32_t>(detail_->tile.size())};
    Bytes bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), detail_->tile.begin(), detail_->tile.end());
    return bytes;
}

std::optional<NavHit> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
    // Written this way round so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return std::nullopt;
    Vec3 extents(maxDistance), nearest;
    dtPolyRef polygon = 0;
    detail_->query->findNearestPoly(ToDetour(point), ToDetour(extents), &detail_->filter, &polygon, &nearest.x);
    if (!polygon) return std::nullopt;
    float distance = glm::distance(point, nearest);
    // The search covers a box, whose corners lie farther off than its sides: with a distance of 1
    // it may find a point up to 1.73 away.
    if (distance > maxDistance) return std::nullopt;
    return NavHit{nearest, distance};
}

// Moves both ends onto the mesh, finds the chain of polygons between them and pulls a string
// through it to get the corners. The path stays Invalid and empty if either end has no polygon
// near it or the search fails.
NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
    Detail& detail = *detail_;
    dtNavMeshQuery& query = *detail.query;
    Vec3 start, end;
    dtPolyRef startPolygon = 0, endPolygon = 0;
    query.findNearestPoly(ToDetour(from), ToDetour(detail.searchExtents), &detail.filter, &startPolygon, &start.x);
    query.findNearestPoly(ToDetour(to), ToDetour(detail.searchExtents), &detail.filter, &endPolygon, &end.x);
    NavPath path;
    if (!startPolygon || !endPolygon) return path;

    std::array<dtPolyRef, kMaxPathPolygons> polygons;
    int count = 0;
    dtStatus status = query.findPath(startPolygon, endPolygon, ToDetour(start), ToDetour(end), &detail.filter,
                                     polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return path;
    // When the goal cannot be reached, Detour returns the way to the polygon that came closest.
    // The end must then move onto that polygon, since the corners have to stay within the chain.
    bool partial = polygons[count - 1] != endPolygon;
    if (partial) query.closestPointOnPoly(polygons[count - 1], ToDetour(end), &end.x, nullptr);

    std::array<Vec3, kMaxCorners> corners;
    int cornerCount = 0;
    // Detour writes bare floats, so this relies on Vec3 being three floats without padding.
    query.findStraightPath(ToDetour(start), ToDetour(end), polygons.data(), count, &corners[0].x, nullptr, nullptr,
                           &cornerCount, kMaxCorners);
    path.corners.assign(corners.begin(), corners.begin() + cornerCount);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

// A reference to the variable itself, which changes with the next SetActiveNavMesh; copy the
// pointer to hold on to a mesh.
const std::shared_ptr<NavMesh>& ActiveNavMesh() { return active; }

void SetActiveNavMesh(std::shared_ptr<NavMesh> mesh) {
    // Setting the same mesh again leaves the version alone, so the crowd is not rebuilt and the
    // agents keep their paths.
    if (mesh == active) return;
    active = std::move(mesh);
    ++activeVersion;
}

std::uint64_t ActiveNavMeshVersion() { return activeVersion; }

}  // namespace engine
