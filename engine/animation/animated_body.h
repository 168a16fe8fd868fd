#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace engine {

/// What the clip player and the animator share: the bones, which are descendants found by name under the object; the
/// mixing of weighted clip samples into their local transforms; and a call in each frame's animation pass, which
/// comes after Update and before LateUpdate, so that LateUpdate may override a bone. A bone that no playing clip
/// moves is left alone.
class AnimatedBody : public Component {
public:
    static void Describe(Type<AnimatedBody>& type);

    void Enable() override;
    void Disable() override;

    /// The descendant of that name; null when there is none.
    Ref<Object> Bone(std::string_view name);

    /// Runs the animation pass of every live body.
    static void AnimateAll(float delta);

protected:
    /// One bone's mixed channels: position, rotation and scale, each with how much of it is laid over the bone's
    /// pose at rest (0 to 1).
    struct Sample {
        Vec3 position{0};
        Vec4 rotation{0};  // a weighted sum of quaternions, x y z w
        Vec3 scale{0};
        std::array<float, 3> weight{};
    };
    using Pose = std::vector<Sample>;

    virtual void Animate(float delta) = 0;

    /// Finds the bones that the clip moves.
    void Bind(const AnimationClip& clip);
    std::size_t boneCount() const { return bones.size(); }
    /// Sized for every bone found so far, and empty.
    Pose& FreshPose(Pose& pose) const;
    /// Adds the clip at that local time. With a mask, only bones whose entry is true take part.
    void Accumulate(Pose& pose, const AnimationClip& clip, float time, float weight,
                    const std::vector<bool>* mask = nullptr);
    /// Turns sums into averages, each weighed up to 1.
    static void Normalize(Pose& pose);
    /// Lays `layer` over `result`, by `weight` times each channel's own weight.
    static void Blend(Pose& result, const Pose& layer, float weight);
    void Write(const Pose& pose);
    /// For each bone, whether it or one of its ancestors below this object is named.
    std::vector<bool> Mask(const std::vector<std::string>& names);
    /// Sends each event's message to this object; a component that these calls destroy stops at once.
    void Send(const std::vector<const ClipEvent*>& events);

private:
    struct BoneSlot {
        std::string name;
        Ref<Object> object;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale;
    };

    int BoneIndex(const std::string& name);

    std::vector<BoneSlot> bones;
    std::unordered_map<std::string, int> boneIndex;
    std::unordered_map<std::string, std::uint64_t> missing;  // names not found, and the tree's version then
};

}  // namespace engine
