/*
 * Prepares clips for play and answers what a playhead meets. Prepare splits each bone's keys into
 * separate channels, because a key may leave some out, and it must run before the tracks are read;
 * Load does so itself. LocalTime then turns elapsed time into a time within the clip, at which
 * Channel::At samples. CollectEvents takes elapsed time instead, so that it can tell one pass of a
 * loop from the next.
 */
#include "engine/animation/animation_clip.h"

#include "engine/assets/content_check.h"
#include "engine/base/log.h"

namespace engine {
namespace {

const ContentCheck clipCheck("animations", [](const std::string& name) { LoadAsset<AnimationClip>(name); });

template <class T>
T Mix(const T& from, const T& to, float t) {
    if constexpr (std::same_as<T, Quat>) {
        return Slerp(from, to, t);
    } else {
        return Lerp(from, to, t);
    }
}

template <class T>
void Append(Channel<T>& channel, float time, const std::optional<T>& value) {
    if (!value) return;
    channel.times.push_back(time);
    channel.values.push_back(*value);
}

// Keeps the written order of equal times. (The library's stable sort warns in this standard library.)
template <class T>
void SortByTime(std::vector<T>& entries) {
    // The index is the second thing compared, so it settles equal times.
    std::vector<std::pair<float, std::size_t>> order;
    for (std::size_t index = 0; index < entries.size(); ++index) order.emplace_back(entries[index].time, index);
    std::ranges::sort(order);
    std::vector<T> sorted;
    for (const auto& [time, index] : order) sorted.push_back(std::move(entries[index]));
    entries = std::move(sorted);
}

}  // namespace

// Holds the first value before the first key and the last value after the last. The channel must
// not be empty.
template <class T>
T Channel<T>::At(float time) const {
    // The key found lies strictly after `time` and the one before it does not, so the two never
    // share a time. With keys at 1 s and 3 s, a time of 1.5 s mixes them by 0.25. Of several keys
    // at exactly `time`, the last written one counts.
    auto after = std::ranges::upper_bound(times, time);
    if (after == times.begin()) return values.front();
    if (after == times.end()) return values.back();
    auto index = after - times.begin();
    float start = times[index - 1], end = times[index];
    return Mix(values[index - 1], values[index], InverseLerp(start, end, time));
}

// At is defined in this file, so its code for the two channel types must be made here for other
// files to link to.
template struct Channel<Vec3>;
template struct Channel<Quat>;

void BoneKey::Describe(Type<BoneKey>& type) {
    type.Field("time", &BoneKey::time)
        .Field("position", &BoneKey::position)
        .Field("rotation", &BoneKey::rotation)
        .Field("quaternion", &BoneKey::quaternion)
        .Field("scale", &BoneKey::scale);
}

void ClipEvent::Describe(Type<ClipEvent>& type) {
    type.Field("time", &ClipEvent::time).Field("message", &ClipEvent::message);
}

void AnimationClip::Describe(Type<AnimationClip>& type) {
    type.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("wrap", &AnimationClip::wrap)
        .Field("bones", &AnimationClip::bones)
        .Field("events", &AnimationClip::events);
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view name) {
    auto clip = std::static_pointer_cast<AnimationClip>(detail::LoadDescribedAsset(TypeOf<AnimationClip>(), name));
    if (!clip) return nullptr;
    // For a name without a slash, npos + 1 wraps to 0 and the whole name is taken.
    if (clip->name.empty()) clip->name = name.substr(name.rfind('/') + 1);
    clip->Prepare();
    return clip;
}

void AnimationClip::Prepare() {
    // A second run would add every track again.
    if (std::exchange(prepared, true)) return;
    float last = 0;
    for (auto& [bone, keys] : bones) {
        SortByTime(keys);
        BoneTrack& track = tracks_.emplace_back(BoneTrack{.bone = bone});
        for (const BoneKey& key : keys) {
            if (key.time < 0) LogError("The clip {} has a key of {} before its start", name, bone);
            Append(track.position, key.time, key.position);
            Append(track.rotation, key.time, key.rotation);
            if (key.quaternion) {
                Vec4 q = *key.quaternion;
                // Content may give a quaternion of any length, while Slerp works on unit ones.
                Append(track.rotation, key.time, std::optional(glm::normalize(Quat(q.w, q.x, q.y, q.z))));
            }
            Append(track.scale, key.time, key.scale);
            last = std::max(last, key.time);
        }
    }
    SortByTime(events);
    for (const ClipEvent& event : events) last = std::max(last, event.time);
    // Keys up to 1.2 s and an event at 1.5 s give a length of 1.5 s. This has to precede the loop
    // below, which measures events against the length.
    if (length <= 0) length = last;
    for (const ClipEvent& event : events) {
        if (event.time < 0 || event.time > length) {
            LogError("The clip {} has its event {} at {} s, outside its {} s", name, event.message, event.time, length);
        }
    }
}

// In a loop of 2 s, 5 s elapsed stand at 1 s, and exactly 2 s stand at 0. Other clips stay at
// their end. A clip without length returns early, before the division.
float AnimationClip::LocalTime(double elapsed) const {
    if (length <= 0) return 0;
    if (wrap == WrapMode::Loop) return static_cast<float>(elapsed - std::floor(elapsed / length) * length);
    return static_cast<float>(std::clamp(elapsed, 0.0, double{length}));
}

void AnimationClip::CollectEvents(double from, double to, bool fromIncluded,
                                  std::vector<const ClipEvent*>& found) const {
    // Leaving `from` out and taking `to` in lets one call start where the last one ended without
    // giving an event twice.
    auto passes = [&](double moment) { return (moment > from || (fromIncluded && moment == from)) && moment <= to; };
    if (events.empty()) return;
    if (wrap != WrapMode::Loop || length <= 0) {
        for (const ClipEvent& event : events) {
            if (passes(event.time)) found.push_back(&event);
        }
        return;
    }
    // An event at the very end of a loop is the same moment as the start of the next pass.
    std::vector<std::tuple<double, std::size_t, const ClipEvent*>> passed;
    // Begins with the pass that contains `from`. With a length of 2 and an event at 0.5, going
    // from 1.5 to 4.6 tries 0.5, 2.5 and 4.5 and keeps the last two.
    for (double start = std::floor(from / length) * length; start <= to; start += length) {
        for (const ClipEvent& event : events) {
            double moment = start + (event.time < length ? event.time : 0);
            if (passes(moment)) passed.emplace_back(moment, passed.size(), &event);
        }
    }
    // An event at the clip's end was visited last in its pass but has the moment of its start, so
    // the list can be out of order. The running number keeps events of one moment in the order
    // they were found.
    std::ranges::sort(passed);
    for (const auto& [moment, order, event] : passed) found.push_back(event);
}

}  // namespace engine
