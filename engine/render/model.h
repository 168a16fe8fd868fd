#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/value.h"

namespace engine {

class Material;
class Mesh;

/// A figure of textured boxes on named bones, read from models/<name>.yaml (docs/content/models.md). An object in
/// content that says `model: <name>` gets a child object for each bone, nested as the bones are, each drawing its
/// boxes; animation moves them by name.
class Model {
public:
    struct Bone {
        std::string name;
        int parent = -1;   // an earlier bone, or -1 for the model's object itself
        Vec3 position{0};  // from the parent, in world units
        Quat rotation;
        std::shared_ptr<Mesh> mesh;  // null for a bone without boxes
    };

    /// `name` is a content name such as "models/figures/soldier". Null, with the faults logged, when it is missing
    /// or wrong.
    static std::shared_ptr<Model> Load(std::string_view name);
    /// From a file already read; `name` names it in messages.
    static std::shared_ptr<Model> Read(const Value& file, std::string_view name);

    const std::vector<Bone>& bones() const { return bones_; }
    /// Submesh 0 of every bone is drawn with the first, the plain-coloured submesh 1 with the second. The plain faces
    /// of boxes marked `team` make a submesh 2, which a renderer without a third material draws with the second:
    /// whoever dresses the figure may give them a material in a team's colour.
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }

private:
    friend class ModelReader;

    std::vector<Bone> bones_;
    std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace engine
