/*
 * Implements the nodes of the scene tree: their place, their switches, their components and the
 * messages sent between them. Transforms are lazy: a setter stores local values and marks the
 * subtree stale, and the first read of a world value computes it, parents first. Changes to links,
 * activity and lifetime go through World. RefreshActivity comes last in such a change, since
 * components can wake in it and must find the tree and the transform finished.
 */
#include "engine/scene/object.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// An axis with divisor 0 keeps its value instead of becoming infinite or NaN: (4, 6, 8) by (2, 0,
// 4) gives (2, 6, 2).
Vec3 DivideOrKeep(Vec3 value, Vec3 divisor) {
    for (int axis = 0; axis < 3; ++axis) {
        if (divisor[axis] != 0) value[axis] /= divisor[axis];
    }
    return value;
}

// Leaves the activity of the copy alone; both forms of Instantiate refresh it themselves, the
// second only after placing it.
Ref<Object> CopyOf(const Ref<Object>& original, const Ref<Object>& parent) {
    if (original) return &World::Instance().Copy(*original, parent.get());
    LogError("There is nothing to instantiate");
    return {};
}

}  // namespace

Ref<Object> Object::Create(std::string name, const Ref<Object>& parent) {
    Object& object = World::Instance().MakeObject(std::move(name), parent.get());
    World::Instance().RefreshActivity(object);
    return &object;
}

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

std::uint64_t Object::treeVersion() { return World::Instance().treeVersion; }

void Object::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) return LogError("{} cannot be on layer {}", path(), layer);
    if (std::exchange(layer_, layer) != layer) ++World::Instance().treeVersion;
}

void Object::SetLayerInTree(int layer) {
    SetLayer(layer);
    for (Object* child : children_) child->SetLayerInTree(layer);
}

void Object::SetActive(bool active) {
    if (std::exchange(activeSelf_, active) != active) World::Instance().RefreshActivity(*this);
}

void Object::ForgetWaking() {
    // Search::All, because descendants that are switched off have to forget as well.
    for (Component* component : ComponentsInTree(Search::All)) World::Instance().ForgetWaking(*component);
}

Ref<Object> Object::root() { return parent_ ? parent_->root() : this; }

bool Object::IsUnder(const Ref<Object>& ancestorOrSelf) const {
    return ancestorOrSelf == this || (parent_ && parent_->IsUnder(ancestorOrSelf));
}

void Object::SetParent(const Ref<Object>& parent, bool keepWorldPlace) {
    if (parent == parent_ || dying) return;
    // An object under itself or its own descendant would close a loop that root and path would
    // follow without end. Templates and living objects may not share a tree.
    if (parent && (parent->IsUnder(this) || parent->isTemplate_ != isTemplate_)) {
        return LogError("{} cannot be put under {}", path(), parent->path());
    }
    // Read before Link, since afterwards the same local values mean another place in the world.
    Vec3 oldPosition = position();
    Quat oldRotation = rotation();
    Vec3 oldScale = scale();
    World::Instance().Link(*this, parent.get());
    if (keepWorldPlace) {
        SetPosition(oldPosition);
        SetRotation(oldRotation);
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5. On an axis where the
        // parent's scale is 0 the old world scale is taken as the local one.
        SetLocalScale(parent_ ? DivideOrKeep(oldScale, parent_->scale()) : oldScale);
    }
    World::Instance().RefreshActivity(*this);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// The path is always relative, even with a leading slash, and an empty one gives this object. A
// step that leads nowhere, such as ".." at the top, gives null. Among children of the same name
// the first wins.
Ref<Object> Object::Find(std::string_view path) {
    Object* found = this;
    for (const std::string& step : SplitSkippingEmpty(path, '/')) {
        if (step == "..") {
            found = found->parent_;
        } else if (step != ".") {
            auto child = std::ranges::find(found->children_, step, &Object::name_);
            found = child == found->children_.end() ? nullptr : *child;
        }
        if (!found) break;
    }
    return found;
}

Ref<Object> Object::FindDescendant(std::string_view name) const {
    std::vector<Object*> waiting = children_;
    // The list grows while it is walked, so it is indexed: insert may invalidate iterators.
    // Appending children at the end visits a whole level before the next, which is what makes the
    // result the shallowest.
    for (std::size_t index = 0; index < waiting.size(); ++index) {
        Object* object = waiting[index];
        if (object->name_ == name) return object;
        waiting.insert(waiting.end(), object->children_.begin(), object->children_.end());
    }
    return {};
}

void Object::SetLocalPosition(Vec3 position) {
    if (std::exchange(localPosition_, position) != position) MarkMoved();
}

void Object::SetLocalRotation(Quat rotation) {
    if (rotation == localRotation_) return;
    // SetRotation and ToLocal use the conjugate as the inverse, which holds only for a quaternion
    // of unit length.
    localRotation_ = glm::normalize(rotation);
    MarkMoved();
}

void Object::SetLocalScale(Vec3 scale) {
    if (std::exchange(localScale_, scale) != scale) MarkMoved();
}

void Object::SetPosition(Vec3 position) { SetLocalPosition(parent_ ? parent_->ToLocal(position) : position); }

void Object::SetRotation(Quat rotation) {
    // World rotation is the parent's times the local one, so the parent's inverse has to stand on
    // the left.
    SetLocalRotation(parent_ ? glm::conjugate(parent_->rotation()) * rotation : rotation);
}

// Works from the top of the tree down and at each level undoes position, then rotation, then
// scale. Without a parent or rotation, x = 10 for an object at 4 with scale 2 gives (10 - 4) / 2 =
// 3.
Vec3 Object::ToLocal(Vec3 worldPoint) const {
    Vec3 inParent = parent_ ? parent_->ToLocal(worldPoint) : worldPoint;
    return DivideOrKeep(glm::conjugate(localRotation_) * (inParent - localPosition_), localScale_);
}

// A stale object has only stale descendants, so the walk stops there.
void Object::MarkMoved() {
    if (std::exchange(placeIsStale, true)) return;
    for (Object* child : children_) child->MarkMoved();
}

void Object::ComputePlace() const {
    worldMatrix_ = Compose(localPosition_, localRotation_, localScale_);
    worldRotation = localRotation_;
    worldScale = localScale_;
    if (parent_) {
        // This call has to come first: worldMatrix() refreshes the parent, and only then are its
        // worldRotation and worldScale good to read directly.
        worldMatrix_ = parent_->worldMatrix() * worldMatrix_;
        worldRotation = parent_->worldRotation * worldRotation;
        worldScale *= parent_->worldScale;
    }
    placeIsStale = false;
    // Counts computations, not moves: several moves between two reads raise it by one.
    // placeVersion() refreshes before it answers, so comparing versions still notices them.
    ++placeVersion_;
}

Ref<Component> Object::Add(const TypeInfo& type) {
    Component* component = World::Instance().MakeComponent(*this, type);
    if (component) World::Instance().RefreshActivity(*component);
    return component;
}

Ref<Component> Object::Get(const TypeInfo& type) const {
    // Derived types match too, and of several matches the first in the list wins.
    auto found = std::ranges::find_if(components, [&](Component* component) { return component->type().IsA(type); });
    return found == components.end() ? nullptr : *found;
}

std::vector<Component*> Object::ComponentsInTree(Search search) const {
    std::vector<Component*> collected;
    CollectComponents(search, collected);
    return collected;
}

void Object::CollectComponents(Search search, std::vector<Component*>& collected) const {
    collected.insert(collected.end(), components.begin(), components.end());
    for (Object* child : children_) {
        // Only children are tested, so the components of the object where the search starts are
        // included even when it is switched off.
        if (search == Search::All || child->activeSelf_) child->CollectComponents(search, collected);
    }
}

// The pointers stay good while the receivers run, since nothing is freed before the end of the frame.
bool Object::Deliver(std::string_view message, std::span<const Value> arguments, Reach reach) {
    // The list is complete before the first receiver runs, so receivers may add components or
    // change parents without upsetting the walk. Components added meanwhile miss this message.
    std::vector<Component*> receivers = reach == Reach::Descendants ? ComponentsInTree(Search::Active) : components;
    for (Object* above = parent_; above && reach == Reach::Ancestors; above = above->parent_) {
        receivers.insert(receivers.end(), above->components.begin(), above->components.end());
    }
    bool received = false;
    for (Component* receiver : receivers) {
        // Activity is checked just before each call, so a receiver that deactivates an object
        // keeps the message from that object's remaining components. The |= does not
        // short-circuit, so an earlier success stops nobody.
        if (receiver->object()->active_) received |= receiver->Receive(message, arguments);
    }
    return received;
}

Ref<Object> Instantiate(const Ref<Object>& original, const Ref<Object>& parent) {
    Ref<Object> copy = CopyOf(original, parent);
    if (copy) World::Instance().RefreshActivity(*copy);
    return copy;
}

Ref<Object> Instantiate(const Ref<Object>& original, Vec3 position, Quat rotation, const Ref<Object>& parent) {
    Ref<Object> copy = CopyOf(original, parent);
    if (!copy) return copy;
    // Placed before the refresh, so that Wake already sees the final position and rotation.
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    World::Instance().RefreshActivity(*copy);
    return copy;
}

void Destroy(const Ref<Object>& object, float delay) {
    if (!object) return;
    if (delay <= 0) return World::Instance().Doom(*object);
    // The timed call comes back to this function with delay 0, so the null test runs again when
    // the time is up.
    World::Instance().scheduler.Schedule({object.get(), [object] { Destroy(object); }}, delay, 0, {});
}

void Destroy(const Ref<Component>& component, float delay) {
    if (!component) return;
    if (delay <= 0) return World::Instance().Doom(*component);
    // Scheduled in the name of the object rather than the component, so CancelCalls on the
    // component does not call it off.
    World::Instance().scheduler.Schedule({component->object(), [component] { Destroy(component); }}, delay, 0, {});
}

}  // namespace engine
