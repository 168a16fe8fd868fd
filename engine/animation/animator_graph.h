#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

/// The states, transitions and parameters that an Animator plays. A graph is content: docs/content/animator.md.
namespace engine {

enum class ParameterKind { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    static void Describe(Type<AnimatorParameter>& type);

    std::string name;
    ParameterKind type = ParameterKind::Float;
    float initial = 0;  // "default" in content; a bool is 0 or 1
};

/// One test of a parameter, written as text: "Speed > 0.1", "JumpDir == 1", "Grounded", "not Grounded", "IsJump".
struct AnimatorCondition {
    enum class Test { Greater, Less, Equal, NotEqual, True, False };

    static std::optional<AnimatorCondition> FromContent(const Value& value);

    std::string parameter;
    Test test = Test::True;
    float value = 0;
    int index = -1;  // of the parameter, once the graph is prepared
};

struct AnimatorState {
    static void Describe(Type<AnimatorState>& type);

    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none holds the bones as the layers below leave them
    float speed = 1;
};

struct AnimatorTransition {
    static void Describe(Type<AnimatorTransition>& type);

    std::string from;  // a state, or "any"
    std::string to;
    std::vector<AnimatorCondition> when;  // all of them
    std::optional<float> exitTime;        // the share of the clip that has to have played first
    float duration = 0.1f;                // seconds of blending into the next state

    int fromIndex = -1;  // -1 for any state
    int toIndex = -1;
};

struct AnimatorLayer {
    static void Describe(Type<AnimatorLayer>& type);

    std::string name;
    float weight = 1;  // the first layer always counts fully
    /// The bones it moves, with all below them; empty for every bone.
    std::vector<std::string> mask;
    std::string start;  // the state it begins in; without one, its first
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int startIndex = 0;
    int StateIndex(std::string_view name) const;
};

class AnimatorGraph {
public:
    static void Describe(Type<AnimatorGraph>& type);
    static std::shared_ptr<AnimatorGraph> Load(std::string_view name);

    /// Resolves the names and logs what does not fit. Animators call it; calling it again does nothing.
    void Prepare();
    int ParameterIndex(std::string_view name) const;

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

private:
    bool Resolve(AnimatorLayer& layer, AnimatorTransition& transition);

    bool prepared = false;
};

}  // namespace engine
