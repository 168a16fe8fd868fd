/*
 * Turns a table of bones and boxes from content into a Model, and lets content place that model as
 * nested child nodes. ModelReader walks the file bone by bone, gathers the faces of a bone's boxes
 * in a MeshParts and makes one mesh of them. A fault is logged and reading goes on, so that one
 * pass can report several; only at the end is the model withheld. ExpandModel later turns the flat
 * list of bones into a tree of nodes, which relies on each parent standing before its children.
 */
#include "engine/render/model.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/content_check.h"
#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// World units for one unit of the file, so a box 16 units high stands 1 world unit high unless the
// file sets its own.
constexpr float kDefaultUnit = 1 / 16.f;
constexpr float kTexelInset = 0.005f;  // keeps point sampling inside a region's own texels

/// A face of a box: its outward normal, and the right and up of its picture as seen from outside.
struct Side {
    const char* name;
    Vec3 normal, right, up;
};

// Clockwise seen from outside, as every front face in this space.
constexpr Side kSides[] = {
    {"right", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {"left", {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {"top", {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}},  {"bottom", {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {"front", {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {"back", {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

/// Where the unfolded net of a box of that size puts each side's picture, in texture pixels: a row of top and
/// bottom, then a row of right, front, left and back.
Rect NetRegion(const Side& side, Vec2 origin, Vec3 size) {
    // Sizes are in the file's units here, one to a texture pixel. A box of 8 x 12 x 4 at origin 0,
    // 0 has its top at 4, 0 (8 x 4), bottom at 12, 0 (8 x 4), right at 0, 4 (4 x 12), front at 4,
    // 4 (8 x 12), left at 12, 4 (4 x 12) and back at 16, 4 (8 x 12): a net of 24 x 16 pixels.
    std::string_view name = side.name;
    float w = size.x, h = size.y, d = size.z;
    if (name == "top") return {origin.x + d, origin.y, w, d};
    if (name == "bottom") return {origin.x + d + w, origin.y, w, d};
    if (name == "right") return {origin.x, origin.y + d, d, h};
    if (name == "front") return {origin.x + d, origin.y + d, w, h};
    if (name == "left") return {origin.x + d + w, origin.y + d, d, h};
    return {origin.x + 2 * d + w, origin.y + d, w, h};
}

struct MeshParts {
    // Positions, normals, uv and colours run in parallel, one entry of each per vertex; all three
    // index lists point into them.
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uv;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> indices[3];  // textured, plain, plain in the team's colour
};

// Nothing, silently, for a value that is not there.
template <class T>
std::optional<T> Read(const Value& value, std::string_view subject) {
    if (value.isNull()) return std::nullopt;
    T out{};
    Reader reader = Reader::ForContent(std::string(subject));
    // A value that cannot be decoded gives the same empty result as a missing one, so the callers'
    // value_or defaults cover both.
    if (Codec<T>::Read(value, out, reader)) return out;
    return std::nullopt;
}

}  // namespace

/// Turns a model file into bones and meshes, logging each fault with its line.
class ModelReader {
public:
    explicit ModelReader(std::string name) : name(std::move(name)) {}

    // The texture and the unit have to be known before the first bone, because ReadBox tests the
    // one and scales by the other.
    std::shared_ptr<Model> Read(const Value& file) {
        auto model = std::make_shared<Model>();
        CheckKeys(file, {"texture", "unit", "shader", "bones"});
        if (file.Has("texture")) texture = LoadAsset<Texture>(file["texture"].AsText());
        if (file.Has("unit")) unit = engine::Read<float>(file["unit"], "model unit").value_or(kDefaultUnit);
        // Written as a negation so that NaN is refused too, which a test for unit <= 0 would let
        // through.
        if (!(unit > 0)) Fault(file["unit"], "a model's unit must be above 0");
        auto shader = file.Has("shader") ? LoadAsset<Shader>(file["shader"].AsText()) : nullptr;
        // The order is fixed by the submesh numbers that AddFace hands out: 0 is textured, 1 is
        // plain. Both share one shader, which is null when the file names none.
        model->materials_ = {std::make_shared<Material>(shader), std::make_shared<Material>(shader)};
        model->materials_[0]->SetName(name);
        model->materials_[0]->SetTexture("texture", texture);
        model->materials_[1]->SetName(name + " (plain)");
        for (const Value& bone : file["bones"].AsArray()) ReadBone(*model, bone);
        if (!file["bones"].isArray()) Fault(file, "a model needs a list of bones");
        return sound ? model : nullptr;
    }

private:
    void Fault(const Value& at, std::string_view message) {
        LogError("{}: {}", at.where(), message);
        sound = false;
    }

    // A misspelt key thus fails the whole model instead of being passed over and leaving a default
    // in its place.
    void CheckKeys(const Value& table, std::initializer_list<std::string_view> known) {
        if (!table.isTable()) return Fault(table, "expected a table");
        for (const auto& [key, value] : table.AsTable()) {
            if (std::ranges::find(known, key.AsText()) == known.end()) {
                Fault(key, fmt::format("a model has no key \"{}\" here", key.AsText()));
            }
        }
    }

    // Adds exactly one entry to both model.bones_ and pivots, even for a faulty bone, so that an
    // index found in the one is valid in the other.
    void ReadBone(Model& model, const Value& node) {
        CheckKeys(node, {"name", "parent", "pivot", "rotation", "boxes"});
        Model::Bone bone;
        bone.name = node["name"].AsText();
        if (bone.name.empty()) Fault(node, "a bone needs a name");
        if (std::ranges::find(model.bones_, bone.name, &Model::Bone::name) != model.bones_.end()) {
            Fault(node["name"], fmt::format("a second bone is named \"{}\"", bone.name));
        }
        Vec3 parentPivot{0};
        if (node.Has("parent")) {
            // The bone itself is not in the list yet, so it can be neither its own parent nor part
            // of a loop. BoneNodes needs this for its recursion to end.
            auto parent = std::ranges::find(model.bones_, node["parent"].AsText(), &Model::Bone::name);
            if (parent == model.bones_.end()) {
                Fault(node["parent"], fmt::format("there is no earlier bone \"{}\"", node["parent"].AsText()));
            } else {
                bone.parent = static_cast<int>(parent - model.bones_.begin());
                parentPivot = pivots[bone.parent];
            }
        }
        Vec3 pivot = engine::Read<Vec3>(node["pivot"], "bone pivot").value_or(Vec3{0});
        pivots.push_back(pivot);
        // The file gives pivots in the model's space, while a bone stands relative to its parent.
        // A pivot at y 24 under a parent's at y 12 gives 12 units, or 0.75 at the default unit.
        bone.position = (pivot - parentPivot) * unit;
        bone.rotation = engine::Read<Quat>(node["rotation"], "bone rotation").value_or(Quat{});
        MeshParts parts;
        for (const Value& box : node["boxes"].AsArray()) ReadBox(box, parts);
        // A bone without faces keeps a null mesh, and BoneNodes then gives its node no renderer.
        if (!parts.positions.empty()) bone.mesh = MakeMesh(std::move(parts));
        model.bones_.push_back(std::move(bone));
    }

    void ReadBox(const Value& box, MeshParts& parts) {
        CheckKeys(box, {"size", "offset", "rotation", "uv", "color", "faces", "team"});
        Vec3 size = engine::Read<Vec3>(box["size"], "box size").value_or(Vec3{0});
        Vec3 offset = engine::Read<Vec3>(box["offset"], "box offset").value_or(Vec3{0});
        Quat turn = engine::Read<Quat>(box["rotation"], "box rotation").value_or(Quat{});
        Color tint = engine::Read<Color>(box["color"], "box color").value_or(kWhite);
        std::optional<Vec2> net = box.Has("uv") ? engine::Read<Vec2>(box["uv"], "box uv") : std::nullopt;
        bool team = engine::Read<bool>(box["team"], "box team").value_or(false);
        // A missing size was read as 0 above, so it is caught here as well.
        if (glm::any(glm::lessThanEqual(size, Vec3{0}))) Fault(box, "a box needs a size above 0 on each axis");
        if (net && !texture) {
            Fault(box["uv"], "a texture region needs the model's texture");
            // Dropping the net after one report keeps the loop over the sides from repeating the
            // fault for each face.
            net.reset();
        }
        // An absent table of faces is allowed, but CheckKeys would report null as no table, so an
        // empty one stands in.
        CheckKeys(box["faces"].isNull() ? Value(Table{}) : box["faces"],
                  {"right", "left", "top", "bottom", "front", "back"});
        for (const Side& side : kSides) {
            const Value& face = box["faces"][side.name];
            std::optional<Rect> region;
            Color color = tint;
            // A list is a region in the texture, and any other value present is a colour that
            // replaces the box's own. Only a side left out takes its picture from the net, or
            // stays plain in the box's colour when there is none. A textured side keeps the box's
            // colour on its vertices.
            if (face.isArray()) {
                region = engine::Read<Rect>(face, "face region");
            } else if (!face.isNull()) {
                color = engine::Read<Color>(face, "face color").value_or(kWhite);
            } else if (net) {
                region = NetRegion(side, *net, size);
            }
            if (region && !texture) {
                Fault(face, "a texture region needs the model's texture");
                // RegionUv reads the texture's size, so no region may reach AddFace without a
                // texture.
                region.reset();
            }
            // The unit is applied only now, since NetRegion needed the size in pixels.
            AddFace(parts, side, size * unit / 2.f, offset * unit, turn, region, color, team);
        }
    }

    void AddFace(MeshParts& parts, const Side& side, Vec3 half, Vec3 offset, Quat turn, std::optional<Rect> region,
                 Color color, bool team) {
        // Each face gets four vertices of its own, because neighbouring faces differ in normal and
        // uv even where their corners meet.
        auto base = static_cast<std::uint32_t>(parts.positions.size());
        // Right and up lie along axes, so the product keeps a single component and its length is
        // the half extent that way. With half 0.25, 0.375, 0.125 the "right" side has across 0.125
        // (z), high 0.375 (y) and its center at x 0.25.
        Vec3 along = glm::abs(side.right) * half, upward = glm::abs(side.up) * half;
        float across = glm::length(along), high = glm::length(upward);
        Vec3 center = side.normal * half;
        // Bottom left, top left, top right, bottom right as seen from outside. The triangles 0 1 2
        // and 2 3 0 below keep that clockwise order, so a change here must keep it too.
        Vec2 corners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const Vec2& corner : corners) {
            Vec3 local = center + side.right * (across * corner.x) + side.up * (high * corner.y);
            // The box turns about its own middle and is moved afterwards, so the offset is where
            // its middle lies from the bone's pivot.
            parts.positions.push_back(offset + turn * local);
            parts.normals.push_back(turn * side.normal);
            parts.colors.push_back(Color32::From(color));
            parts.uv.push_back(region ? RegionUv(*region, corner) : Vec2{0});
        }
        // A region goes before the team mark: the textured faces of a team box stay in submesh 0.
        int submesh = region ? 0 : team ? 2 : 1;
        for (std::uint32_t corner : {0, 1, 2, 2, 3, 0}) parts.indices[submesh].push_back(base + corner);
    }

    // Regions are in pixels from the top left; v runs upward.
    Vec2 RegionUv(const Rect& region, Vec2 corner) const {
        // The inset moves each edge inward, and v is flipped. For region 0, 4, 4, 12 in a 64 x 64
        // texture the top left corner gets u = 0.005 / 64 and v = 1 - 4.005 / 64, about 0.937.
        Vec2 size = texture->size();
        float u = corner.x < 0 ? region.x + kTexelInset : region.x + region.width - kTexelInset;
        float v = corner.y > 0 ? region.y + kTexelInset : region.y + region.height - kTexelInset;
        return {u / size.x, 1 - v / size.y};
    }

    static std::shared_ptr<Mesh> MakeMesh(MeshParts parts) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPositions(std::move(parts.positions));
        mesh->SetNormals(std::move(parts.normals));
        mesh->SetUv(std::move(parts.uv));
        mesh->SetColors(std::move(parts.colors));
        // Submeshes 0 and 1 are set even when empty, so that the numbers keep matching the
        // materials; MeshRenderer::Collect skips the empty ones. The third exists only where a
        // team face does.
        mesh->SetIndices(std::move(parts.indices[0]), 0);
        mesh->SetIndices(std::move(parts.indices[1]), 1);
        if (!parts.indices[2].empty()) mesh->SetIndices(std::move(parts.indices[2]), 2);
        return mesh;
    }

    std::string name;
    std::shared_ptr<Texture> texture;
    float unit = kDefaultUnit;
    std::vector<Vec3> pivots;
    bool sound = true;
};

std::shared_ptr<Model> Model::Load(std::string_view name) {
    const Value* file = FindContent(name);
    if (!file) {
        LogError("There is no model \"{}\"", name);
        return nullptr;
    }
    return Read(*file, name);
}

std::shared_ptr<Model> Model::Read(const Value& file, std::string_view name) {
    return ModelReader(std::string(name)).Read(file);
}

namespace {

// The nodes of the bones below `parent`, each with its renderer, as content would write them.
Array BoneNodes(const Model& model, int parent) {
    // Each call scans the whole list for the direct children of one bone and calls itself for
    // theirs; -1 starts at the bones without a parent. All renderers get the same list of
    // materials.
    Array nodes;
    Array materials;
    for (const auto& material : model.materials()) materials.push_back(Value::Record(material));
    for (int index = 0; index < std::ssize(model.bones()); ++index) {
        const Model::Bone& bone = model.bones()[index];
        if (bone.parent != parent) continue;
        Table node{{"name", bone.name}, {"position", bone.position}, {"rotation", bone.rotation}};
        if (bone.mesh) {
            Table renderer{{"mesh", Value::Record(bone.mesh)}, {"materials", materials}};
            node.Set("components", Table{{"MeshRenderer", renderer}});
        }
        Array children = BoneNodes(model, index);
        if (!children.empty()) node.Set("children", std::move(children));
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// The text is taken below "models/", so "figures/soldier" loads "models/figures/soldier". Each
// failure is logged with the place of the reference and yields an empty table, which adds no
// children.
Value ExpandModel(const Value& value) {
    if (!value.isText()) {
        LogError("{}: a model is named by a text, not \"{}\"", value.where(), value.ToString());
        return Table{};
    }
    auto model = LoadAsset<Model>("models/" + value.AsText());
    if (!model) {
        LogError("{}: there is no sound model \"{}\"", value.where(), value.AsText());
        return Table{};
    }
    return Table{{"children", BoneNodes(*model, -1)}};
}

const NodeKey modelKey("model", &ExpandModel);
// Loading is the whole check: the result is dropped, and what counts are the faults logged on the
// way.
const ContentCheck modelCheck("models", [](const std::string& name) { LoadAsset<Model>(name); });
const ContentCheck materialCheck("materials", [](const std::string& name) { LoadAsset<Material>(name); });

}  // namespace
}  // namespace engine
