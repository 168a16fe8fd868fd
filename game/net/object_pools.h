#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/net/networking_peer_base.h"

/// Pools of deactivated copies, so that making an often-made object again is a reactivation, not a load and a copy.
/// A copy comes back one frame after it is handed in, at most 257 per key are kept (the rest are destroyed), and a
/// reused copy wakes and starts again. Entries that were destroyed while they were kept are passed over.
namespace velk {

/// Marks a copy that the network pool made.
class KelvorCachedObjectBehaviour : public engine::Component {
public:
    static void Describe(engine::Type<KelvorCachedObjectBehaviour>& type);

    std::string PrefabPrototypeId;
    bool Reused = false;
};

/// The parent of the copies handed back during a scene; when the scene goes, it and they go, and the pool forgets them.
class KelvorCachedMasterBehaviour : public engine::Component {
public:
    static void Describe(engine::Type<KelvorCachedMasterBehaviour>& type);
    void Destroy() override;
    engine::Routine ReturnLater(engine::Ref<engine::Object> object);

    std::weak_ptr<class KelvorPrefabPool> pool;
};

/// The pool of network instantiation: the peer asks it for a copy of a named template and hands objects back.
class KelvorPrefabPool final : public IKvnPrefabPool, public std::enable_shared_from_this<KelvorPrefabPool> {
public:
    static constexpr std::size_t MAX_CACHED = 256;

    static std::shared_ptr<KelvorPrefabPool> CreateInstance();

    engine::Ref<engine::Object> Instantiate(std::string_view prefabId, engine::Vec3 position,
                                            engine::Quat rotation) override;
    void Destroy(const engine::Ref<engine::Object>& object) override;

    /// Parks one copy that survives scene changes; false when none can be made.
    bool Precahce(std::string_view prefabId);
    /// Parks copies until `count` are kept, and stops at the first that cannot be made. The number kept.
    int PrecacheUpTo(std::string_view prefabId, int count);
    int GetCacheCount(std::string_view prefabId) const;

    /// The next Destroy of that object calls this instead of pooling or destroying it.
    static void Dont(const engine::Ref<engine::Object>& object,
                     std::function<void(engine::Ref<engine::Object>)> callback);
    static void ClearDont(const engine::Ref<engine::Object>& object);
    static void ClearLocalCache();

private:
    friend class KelvorCachedMasterBehaviour;
    using Stack = std::vector<engine::Ref<engine::Object>>;

    engine::Ref<engine::Object> Pop(Stack& stack);
    engine::Ref<engine::Object> MakeNew(std::string_view prefabId, engine::Vec3 position, engine::Quat rotation);
    void Keep(const engine::Ref<engine::Object>& object);

    engine::Ref<engine::Object> globalPoolGO;
    std::map<std::string, Stack, std::less<>> globalCache;
    std::map<std::string, Stack, std::less<>> localCache;
    engine::Ref<KelvorCachedMasterBehaviour> cachedMaster;
};

/// Marks a copy that CachedObject made, with the object it was copied from.
class CachedObjectBehaviour : public engine::Component {
public:
    static void Describe(engine::Type<CachedObjectBehaviour>& type);

    engine::Ref<engine::Object> prototype;
};

/// Runs the local pool's returns and parents the copies it keeps; when it goes with a scene, the pool starts empty.
class CachedMasterBehaviour : public engine::Component {
public:
    static void Describe(engine::Type<CachedMasterBehaviour>& type);
    void Destroy() override;
    engine::Routine ReturnLater(engine::Ref<engine::Object> object, float delay);
};

/// The pool of local objects (sounds, effects, shots), keyed by the object copied.
class CachedObject {
public:
    static constexpr std::size_t MAX_CACHED = 256;

    static engine::Ref<engine::Object> Instantiate(const engine::Ref<engine::Object>& source, engine::Vec3 position,
                                                   engine::Quat rotation);
    /// After `delay` seconds, or at the next frame.
    static void Destroy(const engine::Ref<engine::Object>& object, float delay = 0);
    static void ClearCache();
};

}  // namespace velk
