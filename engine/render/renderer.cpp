/*
 * Keeps the list of enabled renderers and the materials of each, copied only on demand.
 * sharedMaterials_ and owned always have the same length, and a set flag means that the entry is
 * this renderer's own copy. Setting materials clears the flags, as what comes in counts as shared.
 */
#include "engine/render/renderer.h"

#include "engine/assets/assets.h"
#include "engine/render/material.h"

namespace engine {
namespace {

std::vector<Renderer*>& Live() {
    static std::vector<Renderer*> live;
    return live;
}

}  // namespace

const std::vector<Renderer*>& render::LiveRenderers() { return Live(); }

void Renderer::Describe(Type<Renderer>& type) {
    type.Base<Component>().Property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials);
}

void Renderer::Enable() {
    liveIndex = Live().size();
    Live().push_back(this);
}

// The last one takes the leaver's place, so that leaving costs the same however many there are.
void Renderer::Disable() {
    std::vector<Renderer*>& live = Live();
    // The slot must still hold this renderer, so a second Disable, or one without Enable, changes
    // nothing.
    if (liveIndex >= live.size() || live[liveIndex] != this) return;
    live[liveIndex] = live.back();
    // The moved renderer must learn its new slot: when A leaves A, B, C, the list becomes C, B and
    // C's index 0.
    live[liveIndex]->liveIndex = liveIndex;
    live.pop_back();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials_ = std::move(materials);
    owned.assign(sharedMaterials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials_.empty()) {
        SetSharedMaterials({std::move(material)});
    } else {
        sharedMaterials_.front() = std::move(material);
        owned.front() = false;
    }
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t index) {
    // The copy replaces the shared entry, so later calls return the same one. A null entry stays
    // null and not owned.
    if (!owned[index] && sharedMaterials_[index]) {
        sharedMaterials_[index] = std::make_shared<Material>(*sharedMaterials_[index]);
        owned[index] = true;
    }
    return sharedMaterials_[index];
}

std::shared_ptr<Material> Renderer::material() { return sharedMaterials_.empty() ? nullptr : OwnCopy(0); }

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t index = 0; index < sharedMaterials_.size(); ++index) OwnCopy(index);
    return sharedMaterials_;
}

Material* Renderer::MaterialFor(int submesh) const {
    if (sharedMaterials_.empty()) return nullptr;
    // With two materials, submesh 2 gets the one at index 1.
    return sharedMaterials_[std::min<std::size_t>(submesh, sharedMaterials_.size() - 1)].get();
}

}  // namespace engine
