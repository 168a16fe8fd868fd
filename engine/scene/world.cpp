/*
 * Runs the lives of objects and components: builds and copies trees, wakes and switches components
 * as activity changes, calls the frame callbacks and destroys what was doomed. Creation only links
 * things in; RefreshActivity then compares a component's flags with the state of its object and
 * calls what is due. A component that goes live for the first time waits for RunStarts before it
 * joins the frame lists. Doomed things wait for RunDestruction, which makes the last callbacks and
 * then frees.
 */
#include "engine/scene/world.h"

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/scene/guard.h"

namespace engine {

// Never freed, so that no component is destroyed among the statics at exit. ResetWorld is the orderly end.
World& World::Instance() {
    static World* const world = std::make_unique<World>().release();
    return *world;
}

// isTemplate counts only for a root; below a parent, the parent's own state is taken instead.
Object& World::MakeObject(std::string name, Object* parent, bool isTemplate) {
    auto owned = std::make_unique<Object>(std::move(name));
    Object& object = *owned;
    // The hint saves a search when ids grow with each new object; a wrong hint would cost time,
    // not order.
    objects_.emplace_hint(objects_.end(), object.instanceId(), std::move(owned));
    object.isTemplate_ = parent ? parent->isTemplate_ : isTemplate;
    Link(object, parent);
    return object;
}

// Returns null, after logging, when the type has no factory.
Component* World::MakeComponent(Object& object, const TypeInfo& type) {
    if (!type.makeComponent) {
        LogError("{} is no component that can be added", type.name);
        return nullptr;
    }
    std::unique_ptr<Component> owned = type.makeComponent();
    Component* component = owned.get();
    components.emplace(component->instanceId(), std::move(owned));
    component->object_ = &object;
    component->type_ = &type;
    object.components.push_back(component);
    if (!object.isTemplate_) componentsByType_[&type].emplace(component->instanceId(), component);
    ++treeVersion;
    return component;
}

// The copy is built as a separate root and linked last. If parent lay inside the original tree,
// linking first would make CopyStructure walk into its own growing copy. Starting without a parent
// also makes the copy of a template an ordinary object.
Object& World::Copy(Object& original, Object* parent) {
    CopyMap copies;
    std::vector<Component*> originals = original.ComponentsInTree(Search::All);
    Object& copy = CopyStructure(original, nullptr, copies);
    // Fields are copied only once the whole structure exists, so the map handed to CopyFields
    // already holds the counterparts of the tree's objects and components, whatever their order.
    for (Component* from : originals) {
        auto* to = static_cast<Component*>(copies.at(from->instanceId()));
        from->type_->CopyFields(from->instance(), to->instance(), copies);
    }
    Link(copy, parent);
    return copy;
}

Object& World::CopyStructure(Object& original, Object* parent, CopyMap& copies) {
    Object& copy = MakeObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    // Only the switch is copied. The active state itself is worked out later by RefreshActivity.
    copy.activeSelf_ = original.activeSelf_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    copies[original.instanceId()] = &copy;
    for (Component* component : original.components) {
        copies[component->instanceId()] = MakeComponent(copy, *component->type_);
    }
    for (Object* child : original.children_) CopyStructure(*child, &copy, copies);
    return copy;
}

// Moves the object to the end of the new parent's children, or makes it a root when parent is
// null. Activity is not worked out again here; that is left to the caller.
void World::Link(Object& object, Object* parent) {
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = parent;
    if (parent) parent->children_.push_back(&object);
    object.MarkMoved();
    ++treeVersion;
}

// The whole tree gets its new state before any callback runs, so that each sees the others as they will be.
void World::RefreshActivity(Object& object) {
    std::vector<Component*> changed;
    MarkActivity(object, changed);
    // The raw pointers outlive the callbacks because Doom only queues, and freeing waits for
    // RunDestruction.
    for (Component* component : changed) RefreshActivity(*component);
}

void World::MarkActivity(Object& object, std::vector<Component*>& changed) {
    bool active = object.activeSelf_ && !object.isTemplate_ && (!object.parent_ || object.parent_->active_);
    // An unchanged object ends the descent, since its children depend on it only through active_.
    // If a root is switched on but its child's own switch is off, the child stays inactive and
    // nothing below it is visited.
    if (std::exchange(object.active_, active) == active) return;
    ++treeVersion;
    changed.insert(changed.end(), object.components.begin(), object.components.end());
    for (Object* child : object.children_) MarkActivity(*child, changed);
}

// Each condition is read anew, because each callback may have changed it.
void World::RefreshActivity(Component& component) {
    const Object& object = *component.object_;
    auto mayRun = [&] { return object.active_ && !object.dying && !component.finished; };

    // The flag is set before the call, so a refresh from inside Wake cannot wake the component
    // twice.
    if (mayRun() && !std::exchange(component.woken, true)) Call(component, &Component::Wake, "Wake");
    if (mayRun() && component.enabled_ && !std::exchange(component.live_, true)) {
        // A component that has already started rejoins the lists at once; a new one must pass
        // through RunStarts first.
        if (component.started) {
            JoinFrameLists(component);
        } else {
            waitingToStart.push_back(&component);
        }
        Call(component, &Component::Enable, "Enable");
    }
    // This is reached even after Wake or Enable ran above, so a component that switches itself off
    // in either gets its Disable in the same pass.
    if (!object.active_ || !component.enabled_) {
        component.StopAllRoutines();
        SwitchOff(component);
    }
}

void World::SwitchOff(Component& component) {
    // Only a live component hears Disable, which keeps each Disable paired with an earlier Enable.
    if (!std::exchange(component.live_, false)) return;
    LeaveFrameLists(component);
    Call(component, &Component::Disable, "Disable");
}

// Clearing both flags makes the next activation call Wake and Start again. A live component keeps
// its flags.
void World::ForgetWaking(Component& component) {
    if (!component.live_) component.woken = component.started = false;
}

void World::Call(Component& component, Method method, std::string_view name) {
    Guard(component.type_->name, name, [&] { (component.*method)(); });
}

void World::JoinFrameLists(Component& component) {
    const TypeInfo& type = *component.type_;
    // Indexed by FrameList, so the order must match the enum.
    const bool wanted[] = {type.hasPhysicsStep, type.hasUpdate, type.hasLateUpdate};
    for (FrameList list : {PhysicsSteps, Updates, LateUpdates}) {
        if (!wanted[list]) continue;
        component.frameSlots[list] = static_cast<int>(frameLists[list].size());
        frameLists[list].push_back(&component);
    }
}

void World::LeaveFrameLists(Component& component) {
    for (FrameList list : {PhysicsSteps, Updates, LateUpdates}) {
        // The slot is blanked, not erased, so that a RunList loop in progress keeps its indexes. A
        // slot of -1 means the component is not in that list.
        if (int slot = std::exchange(component.frameSlots[list], -1); slot >= 0) frameLists[list][slot] = nullptr;
    }
}

void World::RunStarts() {
    // Start may queue more components, which can reallocate the vector; the index stays good and
    // the newcomers start in this same pass.
    for (std::size_t index = 0; index < waitingToStart.size(); ++index) {
        Component* component = waitingToStart[index].get();
        // Toggling off and on before the first start queues a component twice; the started flag
        // drops the second entry. One that is not live is skipped with started still false, so
        // going live queues it again.
        if (!component || !component->live_ || std::exchange(component->started, true)) continue;
        // Joining comes before Start, so that a Start that disables its component finds the slots
        // to leave.
        JoinFrameLists(*component);
        Call(*component, &Component::Start, "Start");
    }
    waitingToStart.clear();
}

void World::RunList(FrameList list, Method method, std::string_view name) {
    RunStarts();
    std::vector<Component*>& members = frameLists[list];
    // Gaps are closed only here, before the loop, and the slots are renumbered: with A, a gap and
    // C, the slot of C goes from 2 to 1.
    if (std::erase(members, nullptr) > 0) {
        for (int slot = 0; Component * member : members) member->frameSlots[list] = slot++;
    }
    // The count is fixed beforehand, so components that join during the pass wait for the next
    // one. Each slot is tested in turn because an earlier callback may have blanked it.
    for (std::size_t slot = 0, count = members.size(); slot < count; ++slot) {
        if (members[slot]) Call(*members[slot], method, name);
    }
}

void World::RunPhysicsStep() { RunList(PhysicsSteps, &Component::PhysicsStep, "PhysicsStep"); }
void World::RunUpdate() { RunList(Updates, &Component::Update, "Update"); }
void World::RunLateUpdate() { RunList(LateUpdates, &Component::LateUpdate, "LateUpdate"); }

void World::Doom(Object& object) {
    if (object.isTemplate_) return LogError("The template {} cannot be destroyed", object.path());
    if (!std::exchange(object.doomed_, true)) doomedObjects.push_back(&object);
}

// Repeated entries do no harm: Finish handles a component once, and the Ref is tested again before
// freeing.
void World::Doom(Component& component) { doomedComponents.push_back(&component); }

// Everything that goes hears Disable and Destroy before any of it is freed. Those callbacks may doom more, or add to
// a dying tree, so the collecting is repeated until it finds nothing new.
void World::RunDestruction() {
    while (true) {
        std::vector<Component*> unfinished;
        for (const Ref<Component>& component : doomedComponents) {
            if (component && !component->finished) unfinished.push_back(component.get());
        }
        for (const Ref<Object>& object : doomedObjects) {
            if (object) CollectDying(*object, unfinished);
        }
        if (unfinished.empty()) break;
        Finish(unfinished);
    }
    for (const Ref<Component>& component : std::exchange(doomedComponents, {})) {
        if (component) Free(*component);
    }
    // Freeing a tree also frees doomed objects below it, so later entries may already be empty.
    for (const Ref<Object>& object : std::exchange(doomedObjects, {})) {
        if (object) Free(*object);
    }
}

void World::CollectDying(Object& object, std::vector<Component*>& unfinished) {
    // dying keeps RefreshActivity from waking or enabling anything on the object from now on.
    object.doomed_ = object.dying = true;
    for (Component* component : object.components) {
        if (!component->finished) unfinished.push_back(component);
    }
    for (Object* child : object.children_) CollectDying(*child, unfinished);
}

void World::Finish(std::span<Component* const> dying) {
    std::vector<Component*> finishing;
    // All are marked finished before the first callback, so none can be enabled again by another's
    // Disable. The flag also drops duplicates, such as a component doomed both by itself and with
    // its object.
    for (Component* component : dying) {
        if (!std::exchange(component->finished, true)) finishing.push_back(component);
    }
    for (Component* component : finishing) {
        component->StopAllRoutines();
        SwitchOff(*component);
    }
    for (Component* component : finishing) {
        // A component that never heard Wake does not hear Destroy either.
        if (component->woken) Call(*component, &Component::Destroy, "Destroy");
    }
}

// Works from the leaves up. Each nested call removes its entry from the list, which is what ends
// the loops.
void World::Free(Object& object) {
    while (!object.children_.empty()) Free(*object.children_.back());
    while (!object.components.empty()) Free(*object.components.back());
    Link(object, nullptr);
    object.life.End();
    objects_.erase(object.instanceId());
}

void World::Free(Component& component) {
    std::erase(component.object_->components, &component);
    componentsByType_[component.type_].erase(component.instanceId());
    component.life.End();
    components.erase(component.instanceId());
    ++treeVersion;
}

void World::DestroyRoots(const std::function<bool(const Object&)>& test) {
    // What the dying leave behind, a last effect for one, goes with them in a second round.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [id, object] : objects_) {
            // Queued directly, because Doom refuses templates. Freeing waits until the loop is
            // over, as it erases from objects_.
            if (!object->parent_ && test(*object)) doomedObjects.push_back(object.get());
        }
        RunDestruction();
    }
}

void World::LoadRequestedScenes() {
    // The list is taken out first, so a scene requested during loading waits for the next call.
    for (const std::shared_ptr<SceneLoad>& load : std::exchange(requestedScenes, {})) {
        Load(*load);
        // Set even when the scene does not exist, so that nobody waits for it forever.
        load->finished = true;
    }
}

void World::Load(const SceneLoad& load) {
    if (!SceneExists(load.name)) return LogError("There is no scene \"{}\"", load.name);
    if (load.mode == SceneMode::Replace) {
        DestroyRoots([](const Object& root) { return !root.isTemplate_ && !root.keptAcrossScenes; });
        sceneName = load.name;
    }
    Object& holder = *BuildScene(load.name, false);
    std::vector<Component*> waking;
    // Iterates over a copy, because Link removes each root from the holder's children.
    for (Object* root : std::vector(holder.children_)) {
        Link(*root, nullptr);
        MarkActivity(*root, waking);
    }
    // The holder is empty by now, so freeing it takes nothing of the scene along, and it is gone
    // before the first Wake.
    Free(holder);
    for (Component* component : waking) RefreshActivity(*component);
    sceneLoaded(load.name);
}

void World::Clear() {
    // Templates go in a second pass, so they still exist while the ordinary objects run their last
    // callbacks.
    DestroyRoots([](const Object& root) { return !root.isTemplate_; });
    DestroyRoots([](const Object&) { return true; });
    // Reset last, to drop whatever those callbacks scheduled or requested.
    scheduler = {};
    requestedScenes.clear();
    sceneName.clear();
}

}  // namespace engine
