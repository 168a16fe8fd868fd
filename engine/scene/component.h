#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "engine/scene/callback.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"

namespace engine {

/// A piece of behaviour on an object. A class that overrides no per-frame callback costs nothing per frame.
/// Constructors and destructors must not touch the scene: they also run for templates.
class Component : public Referent {
public:
    static void Describe(Type<Component>& type);

    Component() = default;
    Component(const Component&) = delete;
    ~Component() override;

    /// Once, when its object is first active, even if the component is disabled.
    virtual void Wake() {}
    virtual void Enable() {}
    /// Once, before its first frame.
    virtual void Start() {}
    virtual void PhysicsStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Disable() {}
    /// Only for a component that woke. To ask for destruction call engine::Destroy.
    virtual void Destroy() {}

    /// Never null.
    Object* object() const { return object_; }
    const TypeInfo& type() const { return *type_; }
    /// The address that its TypeInfo works on.
    void* instance() { return dynamic_cast<void*>(this); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Between Enable and Disable: it is enabled, on an active object.
    bool live() const { return live_; }

    /// Runs the first step at once. The routine ends when this component is disabled or destroyed, or its object is
    /// deactivated; on a disabled component or an inactive object it does not start.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Timed calls run on game time, even while the object is inactive, and end with the component. The key is for
    /// cancelling them; an empty key there means all.
    void CallLater(float delay, std::function<void()> function, std::string_view key = {});
    void CallRepeatedly(float delay, float period, std::function<void()> function, std::string_view key = {});
    void CancelCalls(std::string_view key = {});
    bool HasCall(std::string_view key = {}) const;

    /// Calls a described message of this one component. False when it has none of that name; arguments that do not fit
    /// are logged.
    bool Receive(std::string_view message, std::span<const Value> arguments = {});
    /// False, silently, when the arguments do not fit.
    bool TryCall(std::string_view name, const TypeInfo::Message& message, std::span<const Value> arguments);

private:
    friend class World;

    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::array<int, 3> frameSlots{-1, -1, -1};  // its places in the world's per-frame lists
    bool enabled_ = true;
    bool live_ = false;
    bool woken = false;
    bool started = false;
    bool finished = false;
    bool hostsRoutines = false;
};

}  // namespace engine
