#pragma once

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/signal.h"

namespace engine {

/// Owns every object and component and runs their lives. Internal to the scene and the content loader.
///
/// Memory is freed only by RunDestruction, which the frame loop calls when no callback is running. That is why any
/// callback may create, destroy or toggle anything.
class World {
public:
    using Instances = std::map<std::uint64_t, Component*>;

    static World& Instance();

    const std::map<std::uint64_t, std::unique_ptr<Object>>& objects() const { return objects_; }
    /// Templates' components are left out.
    const std::unordered_map<const TypeInfo*, Instances>& componentsByType() const { return componentsByType_; }

    // What these make stays asleep until RefreshActivity.
    Object& MakeObject(std::string name, Object* parent, bool isTemplate = false);
    Component* MakeComponent(Object& object, const TypeInfo& type);
    Object& Copy(Object& original, Object* parent);

    void Link(Object& object, Object* parent);
    /// Brings the tree in line with its switches, calling Wake, Enable and Disable.
    void RefreshActivity(Object& object);
    void RefreshActivity(Component& component);
    void ForgetWaking(Component& component);
    /// While content builds a tree, switches are only noted.
    void SetActiveQuietly(Object& object, bool active) { object.activeSelf_ = active; }

    void Doom(Object& object);
    void Doom(Component& component);

    void LoadRequestedScenes();
    void RunStarts();
    void RunPhysicsStep();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestruction();
    void Clear();

    Scheduler scheduler;
    std::vector<std::shared_ptr<SceneLoad>> requestedScenes;
    std::string sceneName;
    Signal<const std::string&> sceneLoaded;
    std::uint64_t treeVersion = 1;

private:
    enum FrameList { PhysicsSteps, Updates, LateUpdates };
    using Method = void (Component::*)();

    static void Call(Component& component, Method method, std::string_view name);
    void RunList(FrameList list, Method method, std::string_view name);
    void JoinFrameLists(Component& component);
    void LeaveFrameLists(Component& component);
    void SwitchOff(Component& component);
    void MarkActivity(Object& object, std::vector<Component*>& changed);
    Object& CopyStructure(Object& original, Object* parent, CopyMap& copies);
    void Load(const SceneLoad& load);
    void DestroyRoots(const std::function<bool(const Object&)>& test);
    void CollectDying(Object& object, std::vector<Component*>& unfinished);
    void Finish(std::span<Component* const> dying);
    void Free(Object& object);
    void Free(Component& component);

    std::map<std::uint64_t, std::unique_ptr<Object>> objects_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Component>> components;
    std::unordered_map<const TypeInfo*, Instances> componentsByType_;
    std::array<std::vector<Component*>, 3> frameLists;  // with gaps where one has left
    std::vector<Ref<Component>> waitingToStart;
    std::vector<Ref<Object>> doomedObjects;
    std::vector<Ref<Component>> doomedComponents;
};

}  // namespace engine
