#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/base/value.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioClip;
class Component;
class Object;
}  // namespace engine

/// The service locator of the client. Each application singleton is a component that takes its slot when it wakes and
/// gives it back when it is destroyed; the rest of the program reaches it only through the slot, which may be empty
/// at any time, so every caller checks it.
namespace velk {

class ObjectsHolderScript;
class ServerScript;
class InventoryScript;
class WorldHolderScript;
class IPlatform;
class GameParamsScript;
class BattleControllerScript;
class GUIConsole;
class MusicManagerScript;
class AssetsScript2;
class AssetsScript3;
class AssetBundle4;
class AssetBundle5;
class AssetsScript6;
class ResourceManager;

/// A non-owning reference to one singleton. The latest to take it holds it; an owner that goes gives it back only if
/// it still holds it, so that a newer one stays reachable.
template <class T>
class Slot {
public:
    T* get() const { return held.get(); }
    T* operator->() const { return held.operator->(); }
    explicit operator bool() const { return static_cast<bool>(held); }
    /// The same singleton as another of its classes, such as the component that it is.
    template <class Other>
    engine::Ref<Other> As() const {
        return held.template As<Other>();
    }

    void Take(T* owner) { held = owner; }
    void Release(const T* owner) {
        if (held.get() == owner) held = nullptr;
    }

private:
    engine::Ref<T> held;
};

class Velk {
public:
    static Slot<ObjectsHolderScript> OH;
    static Slot<ServerScript> SS;
    static Slot<InventoryScript> IS;
    static Slot<WorldHolderScript> WHS;
    static Slot<IPlatform> SN;
    static Slot<GameParamsScript> GPS;
    static Slot<BattleControllerScript> BCS;
    static Slot<GUIConsole> console;
    static Slot<MusicManagerScript> MM;
    static Slot<AssetsScript2> ASS2;
    static Slot<AssetsScript3> ASS3;
    static Slot<AssetBundle4> ASS4;
    static Slot<AssetBundle5> ASS5;
    static Slot<AssetsScript6> ASS6;
    /// The resource loaders, made with the locator and kept for the whole run.
    static ResourceManager RM;
    /// Hosts the deferred calls of owners that are no components. The application state holder takes it when it
    /// wakes, so that those calls survive scene changes.
    static Slot<engine::Component> appHost;

    /// Calls the method of that name on every component that has one, on every active object, once per object. One
    /// parameter is passed as itself; none or several as one array. A method that is missing everywhere is no error.
    static void SendMonoMessage(std::string_view method, const engine::Array& parameters = {});
    /// The room ban list: the server ids, as decimal text, of the players banned from rooms, by the backend's answers
    /// to bans and by the ban list refreshes of the home tab. It holds at most kBanListLength ids.
    static constexpr std::size_t kBanListLength = 500;
    static inline std::set<std::string> banList;
    /// The backend has banned the player of this id from the room: he joins the room ban list, and when that is the
    /// local player, he leaves the battle.
    static void BanOther(int serverId);

    /// A copy of the sound holder's one-shot sound object from the local pool, playing the clip at the point and
    /// going back to the pool when it ends. `distance` -1 keeps the template's greatest distance. Nothing without
    /// the sound holder. The volume is the template's.
    static engine::Ref<engine::Object> PlayClipAtPoint(std::shared_ptr<engine::AudioClip> clip, engine::Vec3 position,
                                                       float volume, float pitch, float distance);
    /// The same, but a clip plays at most once in a frame, however many hits ask for it.
    static engine::Ref<engine::Object> PlayClipAtPointOnce(std::shared_ptr<engine::AudioClip> clip,
                                                           engine::Vec3 position, float volume, float pitch,
                                                           float distance);
    /// A copy of the sound holder's flat one-shot sound object, playing the clip wherever the listener is. The volume
    /// is the template's.
    static engine::Ref<engine::Object> PlayClip(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch);
    /// A copy of the one-shot sound object that follows `parent` while it plays; `clipLength` above 0 is how long it
    /// stays, else the clip's length.
    static engine::Ref<engine::Object> PlayClipAtObject(std::shared_ptr<engine::AudioClip> clip,
                                                        const engine::Ref<engine::Object>& parent, float volume,
                                                        float pitch, float clipLength);
};

}  // namespace velk
