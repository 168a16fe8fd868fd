#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/type.h"

/// Keyframes for named bones, and events at moments of them. A clip is content: docs/content/clips.md.
namespace engine {

/// What a clip does when it has played to its end.
enum class WrapMode {
    Once,   // it stops on its last frame
    Loop,   // it starts again
    Clamp,  // it holds its last frame and goes on playing
};

/// The local transform of one bone at one moment; a key need not give all three.
struct BoneKey {
    static void Describe(Type<BoneKey>& type);

    float time = 0;  // seconds
    std::optional<Vec3> position;
    std::optional<Quat> rotation;    // Euler angles in content
    std::optional<Vec4> quaternion;  // x, y, z, w: the other way to give a rotation
    std::optional<Vec3> scale;
};

/// A described message, without arguments, that is sent to the animated object when play passes `time`.
struct ClipEvent {
    static void Describe(Type<ClipEvent>& type);

    float time = 0;
    std::string message;
};

/// The values of one channel of one bone, in time order.
template <class T>
struct Channel {
    std::vector<float> times;
    std::vector<T> values;

    bool empty() const { return times.empty(); }
    T At(float time) const;
};

struct BoneTrack {
    std::string bone;
    Channel<Vec3> position;
    Channel<Quat> rotation;
    Channel<Vec3> scale;
};

class AnimationClip {
public:
    static void Describe(Type<AnimationClip>& type);
    /// "animations/figure/walk" is named "walk" unless its file says otherwise.
    static std::shared_ptr<AnimationClip> Load(std::string_view name);

    /// Sorts what content gave and logs its faults. Players call it; calling it again does nothing.
    void Prepare();

    /// Where a playhead that has run `elapsed` seconds since the start stands in the clip.
    float LocalTime(double elapsed) const;
    /// Whether a playhead at `elapsed` has run to the end: never for a looping clip.
    bool Finished(double elapsed) const { return wrap != WrapMode::Loop && elapsed >= length; }
    /// The events that a playhead passes going from `from` to `to` seconds since the start, once for each pass of a
    /// looping clip. The moment `from` itself counts only when `fromIncluded`.
    void CollectEvents(double from, double to, bool fromIncluded, std::vector<const ClipEvent*>& events) const;

    const std::vector<BoneTrack>& tracks() const { return tracks_; }

    std::string name;
    float length = 0;  // seconds; without one, the time of its last key or event
    WrapMode wrap = WrapMode::Once;
    std::map<std::string, std::vector<BoneKey>> bones;
    std::vector<ClipEvent> events;

private:
    std::vector<BoneTrack> tracks_;
    bool prepared = false;
};

}  // namespace engine
