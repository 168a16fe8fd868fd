/*
 * Defines the shared slots and the helpers built on them: room bans, broadcasts by method name and
 * one-shot sounds. The sound helpers take a copy of a prefab from the pool, set its audio source,
 * start it and schedule its return, so a caller need not clean up. They give an empty reference
 * when the clip, the sound holder or its prefab is absent, which callers must expect. Pooled
 * copies carry settings over from earlier uses, so clip and pitch are written each time.
 */
#include "game/core/velk.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/net/object_pools.h"

namespace velk {

Slot<ObjectsHolderScript> Velk::OH;
Slot<ServerScript> Velk::SS;
Slot<InventoryScript> Velk::IS;
Slot<WorldHolderScript> Velk::WHS;
Slot<IPlatform> Velk::SN;
Slot<GameParamsScript> Velk::GPS;
Slot<BattleControllerScript> Velk::BCS;
Slot<GUIConsole> Velk::console;
Slot<MusicManagerScript> Velk::MM;
Slot<AssetsScript2> Velk::ASS2;
Slot<AssetsScript3> Velk::ASS3;
Slot<AssetBundle4> Velk::ASS4;
Slot<AssetBundle5> Velk::ASS5;
Slot<AssetsScript6> Velk::ASS6;
ResourceManager Velk::RM;
Slot<engine::Component> Velk::appHost;

void Velk::BanOther(int serverId) {
    // A full list takes no further ids, but the check below still runs, so the local player leaves
    // the battle even when his id was not stored.
    if (banList.size() < kBanListLength) banList.insert(std::to_string(serverId));
    if (!GPS || GPS->playerId != serverId || !BCS) return;
    engine::Log("Ban From server");
    BCS->ExitGame();
}

void Velk::SendMonoMessage(std::string_view method, const engine::Array& parameters) {
    engine::Value argument = parameters.size() == 1 ? parameters.front() : engine::Value(parameters);
    engine::Broadcast(method, std::span(&argument, 1));
}

engine::Ref<engine::Object> Velk::PlayClipAtPoint(std::shared_ptr<engine::AudioClip> clip, engine::Vec3 position,
                                                  float /*volume*/, float pitch, float distance) {
    if (!clip || !ASS4 || !ASS4->soundPrefab) return {};
    auto copy = CachedObject::Instantiate(ASS4->soundPrefab, position, engine::Quat{});
    if (!copy) return {};
    if (auto source = copy->Get<engine::AudioSource>()) {
        // Copied rather than moved, because the clip's length is still needed below.
        source->clip = clip;
        source->pitch = pitch;
        // A pooled copy may keep the distance of its last use.
        auto own = ASS4->soundPrefab->Get<engine::AudioSource>();
        source->maxDistance = distance != -1 ? distance : own ? own->maxDistance : source->maxDistance;
        source->Play();
    }
    // Pitch changes the playing time: a 3 second clip at pitch 2 goes back after 1.5 seconds. The
    // floor of 0.01 avoids dividing by zero or a negative pitch. The return is scheduled even if
    // the copy has no audio source, so it does not stay out of the pool.
    CachedObject::Destroy(copy, clip->length() / std::max(pitch, 0.01f));
    return copy;
}

namespace {

/// Sets the pooled copy's clip and pitch, plays it and gives it back to the pool after `length` seconds.
void PlayCopy(const engine::Ref<engine::Object>& copy, std::shared_ptr<engine::AudioClip> clip, float pitch,
              float length) {
    if (auto source = copy->Get<engine::AudioSource>()) {
        source->clip = std::move(clip);
        source->pitch = pitch;
        source->Play();
    }
    CachedObject::Destroy(copy, length);
}

float PlayLength(const engine::AudioClip& clip, float pitch) { return clip.length() / std::max(pitch, 0.01f); }

}  // namespace

engine::Ref<engine::Object> Velk::PlayClip(std::shared_ptr<engine::AudioClip> clip, float /*volume*/, float pitch) {
    if (!clip || !ASS4 || !ASS4->soundPrefab2D) return {};
    auto copy = CachedObject::Instantiate(ASS4->soundPrefab2D, engine::Vec3{0}, engine::Quat{});
    if (!copy) return {};
    copy->SetLocalPosition(engine::Vec3{0});
    // Worked out before the call, since PlayCopy is handed the clip by move and the pointer is
    // empty afterwards.
    float length = PlayLength(*clip, pitch);
    PlayCopy(copy, std::move(clip), pitch, length);
    return copy;
}

engine::Ref<engine::Object> Velk::PlayClipAtObject(std::shared_ptr<engine::AudioClip> clip,
                                                   const engine::Ref<engine::Object>& parent, float /*volume*/,
                                                   float pitch, float clipLength) {
    if (!clip || !parent || !ASS4 || !ASS4->soundPrefab) return {};
    auto copy = CachedObject::Instantiate(ASS4->soundPrefab, parent->position(), engine::Quat{});
    if (!copy) return {};
    copy->SetParent(parent, false);
    // The zero offset puts the copy exactly on its parent, whose movement it then follows.
    copy->SetLocalPosition(engine::Vec3{0});
    // A given length is taken as it is, without scaling by pitch.
    float length = clipLength > 0 ? clipLength : PlayLength(*clip, pitch);
    PlayCopy(copy, std::move(clip), pitch, length);
    return copy;
}

// The clip alone decides, not the position: a second request in the same frame gets an empty
// reference, even for a point elsewhere.
engine::Ref<engine::Object> Velk::PlayClipAtPointOnce(std::shared_ptr<engine::AudioClip> clip, engine::Vec3 position,
                                                      float volume, float pitch, float distance) {
    // The raw pointers serve for comparison and are never dereferenced, so they need not keep the
    // clips alive. The list is emptied at the first call of a new frame.
    static std::vector<const engine::AudioClip*> playedThisFrame;
    static int frame = -1;
    if (frame != engine::Time::frame()) {
        frame = engine::Time::frame();
        playedThisFrame.clear();
    }
    if (!clip || std::ranges::find(playedThisFrame, clip.get()) != playedThisFrame.end()) return {};
    // Noted before playing, so the clip counts as used for this frame even if PlayClipAtPoint
    // returns nothing.
    playedThisFrame.push_back(clip.get());
    return PlayClipAtPoint(std::move(clip), position, volume, pitch, distance);
}

}  // namespace velk
