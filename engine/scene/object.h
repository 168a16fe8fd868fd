#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/type.h"

namespace engine {

class Component;

/// Whether a search also looks at inactive objects.
enum class Search { Active, All };

/// A node of the scene: a name, a tag, a layer, a transform, children and components.
class Object final : public Referent {
public:
    /// An empty, active object at its parent's place.
    static Ref<Object> Create(std::string name, const Ref<Object>& parent = {});

    explicit Object(std::string name);
    Object(const Object&) = delete;
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    /// 0 to 31.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerInTree(int layer);

    /// Its own switch.
    bool activeSelf() const { return activeSelf_; }
    /// It and all its ancestors are switched on, and it is no template.
    bool active() const { return active_; }
    void SetActive(bool active);
    /// Templates are outside the scene: they never wake, and searches pass them by.
    bool isTemplate() const { return isTemplate_; }
    /// Its destruction has been asked for.
    bool doomed() const { return doomed_; }
    /// For pools: the next activation runs Wake and Start again on it and its descendants.
    void ForgetWaking();
    /// The tree survives scene loads for as long as this object is at its top.
    void KeepAcrossScenes(bool keep = true) { keptAcrossScenes = keep; }

    // The tree.

    Ref<Object> parent() const { return parent_; }
    Ref<Object> root();
    void SetParent(const Ref<Object>& parent, bool keepWorldPlace = true);
    bool IsUnder(const Ref<Object>& ancestorOrSelf) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Ref<Object> child(int index) const { return IsIndexOf(children_, index) ? children_[index] : nullptr; }
    /// A copy, safe to walk while the tree changes.
    std::vector<Ref<Object>> children() const { return {children_.begin(), children_.end()}; }
    /// No copy: for walks that run no foreign code.
    std::span<Object* const> childList() const { return children_; }
    /// The names from the top down, joined by "/".
    std::string path() const;
    /// A path of children, with "." and "..". Inactive ones count.
    Ref<Object> Find(std::string_view path);
    /// The shallowest descendant of that name. Inactive ones count.
    Ref<Object> FindDescendant(std::string_view name) const;
    /// Grows whenever any object changes its parent, order, layer, activity or components.
    static std::uint64_t treeVersion();

    // The transform. Without "local" a name means world space.

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    Vec3 position() const { return Vec3(worldMatrix()[3]); }
    Quat rotation() const { return RefreshPlace(), worldRotation; }
    Vec3 scale() const { return RefreshPlace(), worldScale; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void LookAt(Vec3 target, Vec3 up = kUp) { SetRotation(LookRotation(target - position(), up)); }
    const Mat4& worldMatrix() const { return RefreshPlace(), worldMatrix_; }
    Vec3 ToWorld(Vec3 localPoint) const { return Vec3(worldMatrix() * Vec4(localPoint, 1)); }
    Vec3 ToLocal(Vec3 worldPoint) const;
    /// Changes whenever its place in the world may have.
    std::uint32_t placeVersion() const { return RefreshPlace(), placeVersion_; }

    // Components. T may be a base class or an interface; "InChildren" and "InParents" begin with this object.

    /// On an active object it wakes inside this call.
    template <class T>
    Ref<T> Add() {
        return Add(TypeOf<T>()).template As<T>();
    }
    Ref<Component> Add(const TypeInfo& type);
    std::span<Component* const> componentList() const { return components; }
    Ref<Component> Get(const TypeInfo& type) const;

    template <class T>
    Ref<T> Get() const {
        for (Component* component : components) {
            if (T* found = Cast<T>(component)) return found;
        }
        return {};
    }
    template <class T>
    Ref<T> GetOrAdd() {
        Ref<T> found = Get<T>();
        return found ? found : Add<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        return Select<T>(components);
    }
    template <class T>
    Ref<T> GetInChildren(Search search = Search::Active) const {
        for (Component* component : ComponentsInTree(search)) {
            if (T* found = Cast<T>(component)) return found;
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Search search = Search::Active) const {
        return Select<T>(ComponentsInTree(search));
    }
    template <class T>
    Ref<T> GetInParents() const {
        Ref<T> found = Get<T>();
        return found || !parent_ ? found : parent_->GetInParents<T>();
    }

    // Messages reach every component of an active object that describes the name, disabled ones too. The result says
    // whether any did.

    enum class Reach { Self, Ancestors, Descendants };
    bool Deliver(std::string_view message, std::span<const Value> arguments, Reach reach = Reach::Self);

    template <class... Args>
    bool Send(std::string_view message, const Args&... arguments) {
        return Deliver(message, Array{ToValue(arguments)...});
    }
    /// To this object and its ancestors.
    template <class... Args>
    bool SendUp(std::string_view message, const Args&... arguments) {
        return Deliver(message, Array{ToValue(arguments)...}, Reach::Ancestors);
    }
    /// To this object and its descendants.
    template <class... Args>
    bool SendDown(std::string_view message, const Args&... arguments) {
        return Deliver(message, Array{ToValue(arguments)...}, Reach::Descendants);
    }

private:
    friend class World;

    template <class T, class Complete = Component>
    static T* Cast(std::type_identity_t<Complete>* component) {
        return dynamic_cast<T*>(component);
    }
    template <class T>
    static std::vector<Ref<T>> Select(const std::vector<Component*>& candidates) {
        std::vector<Ref<T>> selected;
        for (Component* component : candidates) {
            if (T* found = Cast<T>(component)) selected.push_back(found);
        }
        return selected;
    }

    /// Depth first. Search::Active leaves out the descendants that are switched off.
    std::vector<Component*> ComponentsInTree(Search search) const;
    void CollectComponents(Search search, std::vector<Component*>& collected) const;
    void MarkMoved();
    void RefreshPlace() const {
        if (placeIsStale) ComputePlace();
    }
    void ComputePlace() const;

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<Component*> components;

    bool activeSelf_ = true;
    bool active_ = false;
    bool isTemplate_ = false;
    bool keptAcrossScenes = false;
    bool doomed_ = false;
    bool dying = false;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1};
    mutable bool placeIsStale = true;
    mutable std::uint32_t placeVersion_ = 0;
    mutable Mat4 worldMatrix_{1};
    mutable Quat worldRotation;
    mutable Vec3 worldScale{1};
};

/// Copies a template or a living object with all below it. Only described fields are copied; references inside the
/// tree lead into the copy. The copy keeps the name, and wakes inside the call. This form keeps the local transform.
Ref<Object> Instantiate(const Ref<Object>& original, const Ref<Object>& parent = {});
Ref<Object> Instantiate(const Ref<Object>& original, Vec3 position, Quat rotation, const Ref<Object>& parent = {});

/// Takes effect at the end of the frame, or `delay` seconds later. Asking twice, or for nothing, is harmless.
void Destroy(const Ref<Object>& object, float delay = 0);
void Destroy(const Ref<Component>& component, float delay = 0);

}  // namespace engine
