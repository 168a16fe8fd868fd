/*
 * Keeps used objects inactive and hands them out again instead of destroying and copying each
 * time. One pool files its copies by template name, with a local cache that goes with its master
 * object and a preloaded global cache under a holder kept across scenes; the other files them by
 * the instance id of the source object. A marker component on each copy remembers where it came
 * from. Destroying only starts a routine on the master object, which later reads the marker and
 * parks the copy for the next Instantiate to revive.
 */
#include "game/net/object_pools.h"

#include <algorithm>

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"

namespace velk {

using engine::Object;
using engine::Ref;

namespace {

using Stack = std::vector<Ref<Object>>;

// Returned by reference so that CreateInstance can fill it, while ClearLocalCache can see that it
// is still null.
std::shared_ptr<KelvorPrefabPool>& Instance() {
    static std::shared_ptr<KelvorPrefabPool> instance;
    return instance;
}

// Callbacks by instance id of the object, shared by all pools of this kind.
std::map<std::uint64_t, std::function<void(Ref<Object>)>>& Donts() {
    static std::map<std::uint64_t, std::function<void(Ref<Object>)>> donts;
    return donts;
}

/// The next live entry; entries destroyed while they were kept are dropped.
Ref<Object> PopLive(Stack& stack) {
    // Takes the copy parked last first. Dead entries met on the way are removed for good, and null
    // means the stack is now empty.
    while (!stack.empty()) {
        Ref<Object> object = stack.back();
        stack.pop_back();
        if (object && !object->doomed()) return object;
    }
    return nullptr;
}

/// Takes a kept copy out, placed and awake again.
Ref<Object> Revive(const Ref<Object>& object, engine::Vec3 position, engine::Quat rotation) {
    // Moved and turned while inactive, and its waking forgotten before it is activated, so the
    // object wakes at its new place as a fresh copy would.
    object->SetActive(false);
    object->SetParent(nullptr);
    object->SetPosition(position);
    object->SetRotation(rotation);
    object->ForgetWaking();
    object->SetActive(true);
    return object;
}

/// Parks the object on its stack, or destroys it when the stack is full. False when it was there already.
bool Park(Stack& stack, const Ref<Object>& object, const Ref<Object>& holder, std::size_t limit) {
    // Destroying an object twice starts two routines, and both end here. Without this test the
    // object would lie on the stack twice and be handed to two users at once.
    if (std::ranges::any_of(stack, [&](const Ref<Object>& kept) { return kept.get() == object.get(); })) return false;
    if (stack.size() > limit) {
        engine::Destroy(object);
        return true;
    }
    object->SetParent(holder);
    object->SetActive(false);
    stack.push_back(object);
    return true;
}

}  // namespace

void KelvorCachedObjectBehaviour::Describe(engine::Type<KelvorCachedObjectBehaviour>& type) {
    type.Field("PrefabPrototypeId", &KelvorCachedObjectBehaviour::PrefabPrototypeId);
}

void KelvorCachedMasterBehaviour::Describe(engine::Type<KelvorCachedMasterBehaviour>& type) {
    type.Base<engine::Component>();
}

void KelvorCachedMasterBehaviour::Destroy() {
    // The parked copies are children of the master's object and go with it, so their entries are
    // dropped. The link is weak, so the master never keeps the pool alive.
    if (auto owner = pool.lock()) owner->localCache.clear();
}

// The reference is taken by value so that the routine holds its own across the wait. If the pool
// is gone by then, the object is left as it is.
engine::Routine KelvorCachedMasterBehaviour::ReturnLater(Ref<Object> object) {
    co_await engine::NextFrame();
    if (auto owner = pool.lock()) owner->Keep(object);
}

// The pool has to be owned by a shared pointer, since Destroy links the master to it through
// weak_from_this.
std::shared_ptr<KelvorPrefabPool> KelvorPrefabPool::CreateInstance() {
    if (!Instance()) Instance() = std::make_shared<KelvorPrefabPool>();
    return Instance();
}

// Tries the local cache, then the preloaded global one, and makes a new copy only when neither has
// a live entry.
Ref<Object> KelvorPrefabPool::Instantiate(std::string_view prefabId, engine::Vec3 position, engine::Quat rotation) {
    if (auto local = localCache.find(prefabId); local != localCache.end()) {
        if (Ref<Object> object = PopLive(local->second)) return Revive(object, position, rotation);
    }
    if (auto global = globalCache.find(prefabId); global != globalCache.end()) {
        if (Ref<Object> object = PopLive(global->second)) return Revive(object, position, rotation);
    }
    return MakeNew(prefabId, position, rotation);
}

Ref<Object> KelvorPrefabPool::MakeNew(std::string_view prefabId, engine::Vec3 position, engine::Quat rotation) {
    Ref<Object> prefab = engine::LoadTemplate(prefabId);
    if (!prefab) return engine::LogError("{} prefab is non loaded", prefabId), nullptr;
    Ref<Object> copy = engine::Instantiate(prefab, position, rotation);
    // Keep files the returned copy under this name, so it must be the name that Instantiate looks
    // up.
    copy->GetOrAdd<KelvorCachedObjectBehaviour>()->PrefabPrototypeId = std::string(prefabId);
    return copy;
}

void KelvorPrefabPool::Destroy(const Ref<Object>& object) {
    if (!object) return;
    if (auto dont = Donts().find(object->instanceId()); dont != Donts().end()) {
        // The callback is moved out and its entry erased before it runs. It therefore applies
        // once, and a callback that passes the object to Destroy again takes the normal way into
        // the cache.
        auto callback = std::move(dont->second);
        Donts().erase(dont);
        if (callback) callback(object);
        return;
    }
    // Made on first use, and again once the former master has been destroyed.
    if (!cachedMaster) {
        Ref<Object> holder = Object::Create("KelvorLocalPrefabPool");
        cachedMaster = holder->Add<KelvorCachedMasterBehaviour>();
        cachedMaster->pool = weak_from_this();
    }
    cachedMaster->StartRoutine(cachedMaster->ReturnLater(object));
}

void KelvorPrefabPool::Keep(const Ref<Object>& object) {
    // A frame has passed since Destroy, so the object may have been destroyed in the meantime.
    if (!object || object->doomed()) return;
    auto marker = object->GetInChildren<KelvorCachedObjectBehaviour>(engine::Search::All);
    // Without a marker there is no name to file the object under, so it is destroyed instead.
    if (!marker || !cachedMaster) return engine::Destroy(object);
    // The marker holds only the name, so a copy that was taken from the global cache comes back to
    // the local one.
    if (Park(localCache[marker->PrefabPrototypeId], object, cachedMaster->object(), MAX_CACHED)) marker->Reused = true;
}

bool KelvorPrefabPool::Precahce(std::string_view prefabId) {
    if (!globalPoolGO) {
        globalPoolGO = Object::Create("KelvorPrefabPool");
        globalPoolGO->KeepAcrossScenes();
    }
    Ref<Object> copy = MakeNew(prefabId, engine::Vec3(0), engine::Quat());
    if (!copy) return false;
    copy->SetParent(globalPoolGO);
    copy->SetActive(false);
    // Searched by view first, so a key string is built only for a name that has no stack yet.
    auto stack = globalCache.find(prefabId);
    if (stack == globalCache.end()) stack = globalCache.emplace(std::string(prefabId), Stack()).first;
    stack->second.push_back(copy);
    return true;
}

// With 2 copies kept and a count of 5, three are added and 5 is returned. A failed copy ends the
// loop, which could otherwise never reach the count for a template that does not load. A count
// already met adds nothing.
int KelvorPrefabPool::PrecacheUpTo(std::string_view prefabId, int count) {
    while (GetCacheCount(prefabId) < count && Precahce(prefabId)) {
    }
    return GetCacheCount(prefabId);
}

// Counts the global cache only; copies parked locally do not show here.
int KelvorPrefabPool::GetCacheCount(std::string_view prefabId) const {
    auto stack = globalCache.find(prefabId);
    if (stack == globalCache.end()) return 0;
    return static_cast<int>(std::ranges::count_if(stack->second, [](const Ref<Object>& kept) { return bool(kept); }));
}

// Makes the next Destroy of this object run the callback instead of caching it. A second call for
// the same object replaces the first callback.
void KelvorPrefabPool::Dont(const Ref<Object>& object, std::function<void(Ref<Object>)> callback) {
    if (object) Donts()[object->instanceId()] = std::move(callback);
}

void KelvorPrefabPool::ClearDont(const Ref<Object>& object) {
    if (object) Donts().erase(object->instanceId());
}

void KelvorPrefabPool::ClearLocalCache() {
    if (auto pool = Instance()) pool->localCache.clear();
}

namespace {

struct LocalPool {
    // Parked copies by the instance id of the source they were copied from.
    std::map<std::uint64_t, Stack> stacks;
    Ref<CachedMasterBehaviour> master;
};

LocalPool& Local() {
    static LocalPool pool;
    return pool;
}

CachedMasterBehaviour& Master() {
    if (!Local().master) Local().master = Object::Create("CachedMaster")->Add<CachedMasterBehaviour>();
    return *Local().master;
}

}  // namespace

void CachedObjectBehaviour::Describe(engine::Type<CachedObjectBehaviour>& type) {
    type.Field("prototype", &CachedObjectBehaviour::prototype);
}

void CachedMasterBehaviour::Describe(engine::Type<CachedMasterBehaviour>& type) { type.Base<engine::Component>(); }

// The parked copies hang under this object and go with it, so the stacks must not keep them.
void CachedMasterBehaviour::Destroy() { CachedObject::ClearCache(); }

engine::Routine CachedMasterBehaviour::ReturnLater(Ref<Object> object, float delay) {
    // A delay of 2.5 waits that many seconds; 0 or a negative delay still waits for the next
    // frame.
    co_await (delay > 0 ? engine::Seconds(delay) : engine::NextFrame());
    if (!object || object->doomed()) co_return;
    auto marker = object->GetInChildren<CachedObjectBehaviour>(engine::Search::All);
    // If the source is gone, its instance id can no longer be read to find a stack, so the copy is
    // destroyed.
    if (!marker || !marker->prototype) co_return engine::Destroy(object);
    // The member function is named through this because the parameter object hides it.
    Park(Local().stacks[marker->prototype->instanceId()], object, this->object(), CachedObject::MAX_CACHED);
}

Ref<Object> CachedObject::Instantiate(const Ref<Object>& source, engine::Vec3 position, engine::Quat rotation) {
    if (!source) return engine::LogError("CachedObject.Instantiate got no object to copy"), nullptr;
    if (auto stack = Local().stacks.find(source->instanceId()); stack != Local().stacks.end()) {
        if (Ref<Object> object = PopLive(stack->second)) return Revive(object, position, rotation);
    }
    Ref<Object> copy = engine::Instantiate(source, position, rotation);
    // A source that carries a marker passes it on to its copy. That marker is pointed at the new
    // source rather than a second one being added.
    auto marker = copy->GetInChildren<CachedObjectBehaviour>(engine::Search::All);
    (marker ? marker : copy->Add<CachedObjectBehaviour>())->prototype = source;
    return copy;
}

void CachedObject::Destroy(const Ref<Object>& object, float delay) {
    if (!object) return;
    // The routine runs on the master and not on the object, so the wait does not depend on the
    // object staying active.
    CachedMasterBehaviour& master = Master();
    master.StartRoutine(master.ReturnLater(object, delay));
}

void CachedObject::ClearCache() { Local().stacks.clear(); }

}  // namespace velk
