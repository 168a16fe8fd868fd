#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Camera;
class Material;
class Mesh;

namespace render {

/// One submesh to draw with one material. Internal to the drawing layer.
struct Draw {
    Mesh* mesh = nullptr;
    int submesh = 0;
    Material* material = nullptr;
    Mat4 model{1};
    Bounds bounds;  // in the world, for lights
    bool twoSided = false;
};

}  // namespace render

/// The base of whatever draws into cameras: meshes, particles, lines and text. It draws with the culling layer of
/// its object. Its materials are shared with others until `material()` or `materials()` gives it copies of its own.
class Renderer : public Component {
public:
    static void Describe(Type<Renderer>& type);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first one, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// The first material as this renderer's own copy, made at the first call. Null when it has none.
    std::shared_ptr<Material> material();
    /// All of them as own copies.
    const std::vector<std::shared_ptr<Material>>& materials();

    /// In the world; empty when there is nothing to draw.
    virtual Bounds worldBounds() = 0;
    /// Adds what it draws for this camera. Only called when the bounds meet the camera's view.
    virtual void Collect(const Camera& camera, std::vector<render::Draw>& draws) = 0;

    void Enable() override;
    void Disable() override;

protected:
    /// The material of a submesh: the last one serves those beyond the list.
    Material* MaterialFor(int submesh) const;

private:
    std::shared_ptr<Material> OwnCopy(std::size_t index);

    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    std::vector<bool> owned;
    std::size_t liveIndex = 0;
};

namespace render {
/// The renderers between Enable and Disable.
const std::vector<Renderer*>& LiveRenderers();
}  // namespace render

}  // namespace engine
