#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_body.h"
#include "engine/animation/animator_graph.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;          // empty when there is no such state
    float normalizedTime = 0;  // passes of its clip: 1.5 is halfway through the second
    float length = 0;          // seconds of its clip
    bool loop = false;
};

/// Plays a graph of states on the bones below its object, one state machine per layer, moved by parameters that game
/// code sets. A trigger stays set until a transition that tests it is taken. Higher layers lie over lower ones by
/// their weight, on the bones of their mask. Clip events of the states that play are sent to the object.
class Animator : public AnimatedBody {
public:
    static void Describe(Type<Animator>& type);

    const std::shared_ptr<AnimatorGraph>& graph() const { return graph_; }
    /// Starts every layer in its first state, and every parameter at its default.
    void SetGraph(std::shared_ptr<AnimatorGraph> graph);

    // A name that the graph does not have, or has as another kind, is logged once as a warning.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name);

    /// Goes to the state at once, ending any blend. With layer -1, in the first layer that has it. False when none has.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo currentState(int layer = 0) const;
    /// The state a transition leads to; empty outside one.
    AnimatorStateInfo nextState(int layer = 0) const;
    bool isInTransition(int layer = 0) const;

    int layerCount() const { return static_cast<int>(layers.size()); }
    /// -1 for none.
    int LayerIndex(std::string_view name) const;

    float speed = 1;

protected:
    void Animate(float delta) override;

private:
    struct LayerPlay {
        int state = 0;
        double time = 0;  // seconds since the state began, at its speed
        bool fresh = true;
        int next = -1;
        double nextTime = 0;
        bool nextFresh = true;
        float elapsed = 0;  // seconds of the transition
        float duration = 0;
        float weight = 1;
        std::vector<bool> mask;
        Pose pose;
    };

    int Parameter(std::string_view name, ParameterKind kind);
    void Advance(const AnimatorState& state, double& time, bool& fresh, float delta,
                 std::vector<const ClipEvent*>& events);
    bool Holds(const AnimatorTransition& transition, const LayerPlay& play, const AnimatorLayer& layer) const;
    void Decide(LayerPlay& play, const AnimatorLayer& layer);
    void StepLayer(int index, float delta, std::vector<const ClipEvent*>& events);
    void PoseLayer(LayerPlay& play, const AnimatorLayer& layer);
    AnimatorStateInfo Info(int layer, int state, double time) const;

    std::shared_ptr<AnimatorGraph> graph_;
    std::vector<double> values;  // per parameter; bools and triggers are 0 or 1
    std::vector<LayerPlay> layers;
    std::set<std::string, std::less<>> warned;
    Pose pose;
};

}  // namespace engine
