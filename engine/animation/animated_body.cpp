/*
 * Mixes weighted clip samples into the local transforms of bones. Enabled bodies sit in one map,
 * and the hook on the animation phase calls Animate on each that is live. A pose is cleared by
 * FreshPose, summed by Accumulate, averaged by Normalize, if need be laid over another by Blend,
 * and applied by Write. Normalize must come before Blend and Write, which expect averages and
 * weights up to 1. Poses and masks share their indices with `bones`, which only grows, so an index
 * keeps its meaning.
 */
#include "engine/animation/animated_body.h"

#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

std::map<std::uint64_t, AnimatedBody*>& Live() {
    static std::map<std::uint64_t, AnimatedBody*> live;  // in the order of creation
    return live;
}

const FrameHook animate(FramePhase::Animation, [] { AnimatedBody::AnimateAll(Time::delta()); });

Vec4 AsVector(Quat rotation) { return {rotation.x, rotation.y, rotation.z, rotation.w}; }

Quat AsRotation(Vec4 sum) {
    // A sum this close to zero has no direction left, and normalizing it would divide by almost
    // nothing.
    if (LengthSquared(Vec3(sum)) + sum.w * sum.w < 1e-12f) return {};
    Vec4 unit = glm::normalize(sum);
    // The quaternion takes w first, while the vector keeps it last.
    return {unit.w, unit.x, unit.y, unit.z};
}

// Quaternions q and -q are one rotation; a sum must take them on the same side.
Vec4 Aligned(Vec4 rotation, Vec4 toward) { return glm::dot(rotation, toward) < 0 ? -rotation : rotation; }

}  // namespace

void AnimatedBody::Describe(Type<AnimatedBody>& type) { type.Base<Component>(); }

void AnimatedBody::Enable() { Live()[instanceId()] = this; }

void AnimatedBody::Disable() { Live().erase(instanceId()); }

void AnimatedBody::AnimateAll(float delta) {
    // The walk goes over a copy, because an Animate may enable or disable bodies and so change the
    // map under the loop.
    std::vector<Ref<AnimatedBody>> bodies;
    for (auto& [id, body] : Live()) bodies.emplace_back(body);
    for (const Ref<AnimatedBody>& body : bodies) {
        if (body && body->live()) body->Animate(delta);
    }
}

Ref<Object> AnimatedBody::Bone(std::string_view name) {
    int index = BoneIndex(std::string(name));
    return index >= 0 ? bones[index].object : nullptr;
}

// Answers from `boneIndex` while the bone's object still exists. A name not found is kept with the
// tree's version, so the search runs again only after the tree has changed. An object found anew
// takes the old slot of its name, which keeps the indices in poses and masks right, and its
// transform at that moment becomes the rest pose.
int AnimatedBody::BoneIndex(const std::string& name) {
    if (auto found = boneIndex.find(name); found != boneIndex.end()) {
        if (bones[found->second].object) return found->second;
        boneIndex.erase(found);
    }
    if (auto absent = missing.find(name); absent != missing.end() && absent->second == Object::treeVersion()) {
        return -1;
    }
    Ref<Object> found = object()->FindDescendant(name);
    if (!found) {
        missing[name] = Object::treeVersion();
        return -1;
    }
    missing.erase(name);
    auto same = std::ranges::find(bones, name, &BoneSlot::name);
    if (same == bones.end()) same = bones.insert(bones.end(), BoneSlot{.name = name});
    *same = {name, found, found->localPosition(), found->localRotation(), found->localScale()};
    int index = static_cast<int>(same - bones.begin());
    boneIndex[name] = index;
    return index;
}

// The indices are dropped; the call is for its effect on `bones`, so that rest poses are recorded
// now and not in the middle of play.
void AnimatedBody::Bind(const AnimationClip& clip) {
    for (const BoneTrack& track : clip.tracks()) BoneIndex(track.bone);
}

AnimatedBody::Pose& AnimatedBody::FreshPose(Pose& pose) const {
    pose.assign(bones.size(), Sample{});
    return pose;
}

void AnimatedBody::Accumulate(Pose& pose, const AnimationClip& clip, float time, float weight,
                              const std::vector<bool>* mask) {
    if (weight <= 0) return;
    for (const BoneTrack& track : clip.tracks()) {
        int index = BoneIndex(track.bone);
        if (index < 0) continue;
        // A bone found after the mask was made has no entry in it and stays out.
        if (mask && !(IsIndexOf(*mask, index) && (*mask)[index])) continue;
        // BoneIndex may just have added a bone, so the pose can be too short. It must grow before
        // the reference below is taken, since growing moves the samples.
        if (pose.size() < bones.size()) pose.resize(bones.size());
        Sample& sample = pose[index];
        if (!track.position.empty()) {
            sample.position += track.position.At(time) * weight;
            sample.weight[0] += weight;
        }
        if (!track.rotation.empty()) {
            Vec4 rotation = AsVector(track.rotation.At(time));
            sample.rotation += Aligned(rotation, sample.rotation) * weight;
            sample.weight[1] += weight;
        }
        if (!track.scale.empty()) {
            sample.scale += track.scale.At(time) * weight;
            sample.weight[2] += weight;
        }
    }
}

// Weights 1 and 1 on positions 2 and 4 sum to 6, which becomes 3 with its weight cut from 2 to 1.
// A lone weight of 0.5 on position 4 comes back to 4 and keeps its 0.5, so that Write goes only
// halfway from the rest pose.
void AnimatedBody::Normalize(Pose& pose) {
    for (Sample& sample : pose) {
        if (sample.weight[0] > 0) sample.position /= sample.weight[0];
        // Scaling to unit length takes the place of dividing by the weight.
        if (sample.weight[1] > 0) sample.rotation = AsVector(AsRotation(sample.rotation));
        if (sample.weight[2] > 0) sample.scale /= sample.weight[2];
        for (float& weight : sample.weight) weight = std::min(weight, 1.f);
    }
}

void AnimatedBody::Blend(Pose& result, const Pose& layer, float weight) {
    if (result.size() < layer.size()) result.resize(layer.size());
    for (std::size_t bone = 0; bone < layer.size(); ++bone) {
        const Sample& over = layer[bone];
        Sample& under = result[bone];
        std::array<float, 3> share;
        for (int channel = 0; channel < 3; ++channel) {
            share[channel] = over.weight[channel] * weight;
            // Going on only with a share above 0 also keeps `covered` above 0 for the divisions.
            if (share[channel] <= 0) continue;
            // The bone at rest shows through both; what it keeps is the product of what each leaves.
            float covered = 1 - (1 - under.weight[channel]) * (1 - share[channel]);
            // With 0.5 under and a share of 0.5, `covered` is 0.75, `keep` is 1/3 and `take` is
            // 2/3. The two add up to 1, so the result is again an average.
            float keep = under.weight[channel] * (1 - share[channel]) / covered;
            float take = share[channel] / covered;
            if (channel == 0) under.position = under.position * keep + over.position * take;
            if (channel == 1) {
                under.rotation =
                    AsVector(AsRotation(under.rotation * keep + Aligned(over.rotation, under.rotation) * take));
            }
            if (channel == 2) under.scale = under.scale * keep + over.scale * take;
            under.weight[channel] = covered;
        }
    }
}

// A channel of weight 0 is not written, so whatever set it last stands.
void AnimatedBody::Write(const Pose& pose) {
    for (std::size_t index = 0; index < pose.size() && index < bones.size(); ++index) {
        const Sample& sample = pose[index];
        const BoneSlot& bone = bones[index];
        Object* target = bone.object.get();
        if (!target) continue;
        if (sample.weight[0] > 0) {
            target->SetLocalPosition(Lerp(bone.restPosition, sample.position, sample.weight[0]));
        }
        if (sample.weight[1] > 0) {
            target->SetLocalRotation(Slerp(bone.restRotation, AsRotation(sample.rotation), sample.weight[1]));
        }
        if (sample.weight[2] > 0) target->SetLocalScale(Lerp(bone.restScale, sample.scale, sample.weight[2]));
    }
}

std::vector<bool> AnimatedBody::Mask(const std::vector<std::string>& names) {
    // No names means no restriction, so every entry starts true. The mask covers the bones found
    // so far, so bind the clips first.
    std::vector<bool> mask(bones.size(), names.empty());
    if (names.empty()) return mask;
    for (std::size_t index = 0; index < bones.size(); ++index) {
        for (Object* step = bones[index].object.get(); step && step != object(); step = step->parent().get()) {
            if (std::ranges::find(names, step->name()) != names.end()) {
                mask[index] = true;
                break;
            }
        }
    }
    return mask;
}

void AnimatedBody::Send(const std::vector<const ClipEvent*>& events) {
    // The texts are copied because a called component may let go of the clip that the events
    // belong to.
    std::vector<std::string> messages;
    for (const ClipEvent* event : events) messages.push_back(event->message);
    Ref<AnimatedBody> self = this;
    for (const std::string& message : messages) {
        // `self` comes first, since live() must not be called on a destroyed body.
        if (!self || !live()) return;
        if (!object()->Deliver(message, {})) {
            LogWarning("Nothing on {} takes the clip event {}", object()->path(), message);
        }
    }
}

}  // namespace engine
