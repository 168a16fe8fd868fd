/*
 * Runs one state machine per graph layer and turns the results into a single pose each frame.
 * Animate scales the frame time; for each layer, StepLayer then advances the clips, lets Decide
 * start a transition, ends a finished blend and has PoseLayer build the layer's pose, which is
 * blended over the layers before it. The setters only write into values, which Holds reads when
 * the next frame is stepped. Both values and layers run parallel to the graph's own lists, so
 * SetGraph refills them together.
 */
#include "engine/animation/animator.h"

#include "engine/base/log.h"

namespace engine {
namespace {

// A state without a clip counts this many seconds as one pass.
constexpr float kPassWithoutClip = 1;

// Info and Holds divide by this, so it has to stay above zero: a missing clip and a clip of length
// 0 both count as one second.
float PassLength(const AnimatorState& state) {
    return state.clip && state.clip->length > 0 ? state.clip->length : kPassWithoutClip;
}

}  // namespace

void Animator::Describe(Type<Animator>& type) {
    type.Base<AnimatedBody>().Property("graph", &Animator::graph, &Animator::SetGraph).Field("speed", &Animator::speed);
}

void Animator::SetGraph(std::shared_ptr<AnimatorGraph> graph) {
    // The old values and layers go even when the new graph is null. layerCount() is then 0, which
    // keeps the loops in Play and LayerIndex from touching a null graph_.
    graph_ = std::move(graph);
    values.clear();
    layers.clear();
    if (!graph_) return;
    // Has to run before the layers are copied, since it works out startIndex. A graph that is
    // already prepared passes through unchanged.
    graph_->Prepare();
    for (const AnimatorParameter& parameter : graph_->parameters) values.push_back(parameter.initial);
    for (const AnimatorLayer& layer : graph_->layers) {
        layers.push_back({.state = layer.startIndex, .weight = layer.weight});
    }
}

int Animator::Parameter(std::string_view name, ParameterKind kind) {
    int index = graph_ ? graph_->ParameterIndex(name) : -1;
    if (index >= 0 && graph_->parameters[index].type == kind) return index;
    // The set is keyed by the name alone, so a name asked for as two wrong kinds still gives one
    // warning.
    if (!warned.contains(name)) {
        warned.emplace(name);
        LogWarning("The animator on {} has no {} parameter {}", object()->path(),
                   kind == ParameterKind::Float  ? "float"
                   : kind == ParameterKind::Int  ? "integer"
                   : kind == ParameterKind::Bool ? "bool"
                                                 : "trigger",
                   name);
    }
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int index = Parameter(name, ParameterKind::Float); index >= 0) values[index] = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int index = Parameter(name, ParameterKind::Int); index >= 0) values[index] = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int index = Parameter(name, ParameterKind::Bool); index >= 0) values[index] = value;
}

void Animator::SetTrigger(std::string_view name) {
    // Setting it again before a transition has used it changes nothing, so two calls in one frame
    // fire one transition.
    if (int index = Parameter(name, ParameterKind::Trigger); index >= 0) values[index] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int index = Parameter(name, ParameterKind::Trigger); index >= 0) values[index] = 0;
}

float Animator::GetFloat(std::string_view name) {
    int index = Parameter(name, ParameterKind::Float);
    return index >= 0 ? static_cast<float>(values[index]) : 0;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    for (int index = 0; index < layerCount(); ++index) {
        if (layer >= 0 && index != layer) continue;
        const AnimatorLayer& definition = graph_->layers[index];
        int found = definition.StateIndex(state);
        if (found < 0) continue;
        LayerPlay& play = layers[index];
        play.state = found;
        // Turns passes into seconds: 1.5 passes of a 2 second clip start at 3 seconds.
        play.time = normalizedTime * PassLength(definition.states[found]);
        play.fresh = true;
        play.next = -1;
        return true;
    }
    return false;
}

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    // The state may be -1, which is what nextState passes outside a transition; that and a bad
    // layer both give an empty result.
    if (!IsIndexOf(layers, layer) || !IsIndexOf(graph_->layers[layer].states, state)) return {};
    const AnimatorState& definition = graph_->layers[layer].states[state];
    return {.name = definition.name,
            .normalizedTime = static_cast<float>(time / PassLength(definition)),
            .length = definition.clip ? definition.clip->length : 0,
            .loop = definition.clip && definition.clip->wrap == WrapMode::Loop};
}

AnimatorStateInfo Animator::currentState(int layer) const {
    return IsIndexOf(layers, layer) ? Info(layer, layers[layer].state, layers[layer].time) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::nextState(int layer) const {
    return IsIndexOf(layers, layer) ? Info(layer, layers[layer].next, layers[layer].nextTime) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const { return IsIndexOf(layers, layer) && layers[layer].next >= 0; }

int Animator::LayerIndex(std::string_view name) const {
    for (int index = 0; index < layerCount(); ++index) {
        if (graph_->layers[index].name == name) return index;
    }
    return -1;
}

void Animator::Advance(const AnimatorState& state, double& time, bool& fresh, float delta,
                       std::vector<const ClipEvent*>& events) {
    double from = time;
    // Time is not wrapped here, so a looping clip counts on past its length; normalizedTime and
    // exit times rely on that. A speed below 0 counts as 0.
    time += double{delta} * std::max(state.speed, 0.f);
    // While time stands still only a fresh state is asked for its events, so a paused one does not
    // collect them again every frame.
    if (state.clip && (time > from || fresh)) state.clip->CollectEvents(from, time, fresh, events);
    fresh = false;
}

bool Animator::Holds(const AnimatorTransition& transition, const LayerPlay& play, const AnimatorLayer& layer) const {
    // A transition from any state is refused when it leads to the state already playing; otherwise
    // it would restart that state again and again while its conditions hold.
    if (transition.fromIndex >= 0 ? transition.fromIndex != play.state : transition.toIndex == play.state) {
        return false;
    }
    // Counted in passes since the state began: 1.5 seconds into a 2 second clip is 0.75, so an
    // exit time of 0.8 waits until 1.6 seconds. Once reached it stays reached, in later loops too.
    if (transition.exitTime && play.time / PassLength(layer.states[play.state]) < *transition.exitTime) return false;
    // An empty list passes, so a transition can hang on its exit time alone.
    return std::ranges::all_of(transition.when, [&](const AnimatorCondition& condition) {
        double value = values[condition.index];
        switch (condition.test) {
            case AnimatorCondition::Test::Greater: return value > condition.value;
            case AnimatorCondition::Test::Less: return value < condition.value;
            case AnimatorCondition::Test::Equal: return value == condition.value;
            case AnimatorCondition::Test::NotEqual: return value != condition.value;
            case AnimatorCondition::Test::True: return value != 0;
            case AnimatorCondition::Test::False: return value == 0;
        }
        return false;
    });
}

// Transitions from any state come first; a blend runs to its end before the next transition is looked at.
void Animator::Decide(LayerPlay& play, const AnimatorLayer& layer) {
    if (play.next >= 0) return;
    for (bool fromAny : {true, false}) {
        for (const AnimatorTransition& transition : layer.transitions) {
            // Each round looks at one kind of transition only; within it, the first in the list
            // that holds wins.
            if ((transition.fromIndex < 0) != fromAny || !Holds(transition, play, layer)) continue;
            // Triggers are used up here, once the transition is sure to be taken. Clearing them in
            // Holds would lose one whenever another condition fails.
            for (const AnimatorCondition& condition : transition.when) {
                if (graph_->parameters[condition.index].type == ParameterKind::Trigger) values[condition.index] = 0;
            }
            play.next = transition.toIndex;
            play.nextTime = 0;
            play.nextFresh = true;
            play.elapsed = 0;
            play.duration = transition.duration;
            return;
        }
    }
}

void Animator::StepLayer(int index, float delta, std::vector<const ClipEvent*>& events) {
    LayerPlay& play = layers[index];
    const AnimatorLayer& layer = graph_->layers[index];
    // Such a layer has startIndex 0, which would reach into an empty list below.
    if (layer.states.empty()) return;
    Advance(layer.states[play.state], play.time, play.fresh, delta, events);
    if (play.next >= 0) {
        Advance(layer.states[play.next], play.nextTime, play.nextFresh, delta, events);
        // Follows the animator's speed but not the state's: at animator speed 0.5, a 0.1 second
        // blend takes 0.2 seconds.
        play.elapsed += delta;
    }
    // Comes after the advance, so exit times see this frame's time, and before the check below, so
    // a transition of duration 0 starts and ends in the same step.
    Decide(play, layer);
    if (play.next >= 0 && play.elapsed >= play.duration) {
        play.state = std::exchange(play.next, -1);
        // The new state brings its own time along, so its clip goes on from where the blend left
        // it.
        play.time = play.nextTime;
        play.fresh = play.nextFresh;
    }
    PoseLayer(play, layer);
}

void Animator::PoseLayer(LayerPlay& play, const AnimatorLayer& layer) {
    // With 0.025 of 0.1 seconds elapsed this is 0.25, so the two clips weigh 0.75 and 0.25.
    // Testing the duration first avoids a division by zero.
    float blend = play.next >= 0 && play.duration > 0 ? Clamp01(play.elapsed / play.duration) : 0;
    std::pair<const AnimatorState*, double> parts[] = {{&layer.states[play.state], play.time},
                                                       {play.next >= 0 ? &layer.states[play.next] : nullptr, 0}};
    if (play.next >= 0) parts[1].second = play.nextTime;
    for (const auto& [state, time] : parts) {
        if (state && state->clip) Bind(*state->clip);
    }
    // Kept between frames and built again only when its size no longer matches the bone count.
    if (!layer.mask.empty() && play.mask.size() != boneCount()) play.mask = Mask(layer.mask);
    const std::vector<bool>* mask = layer.mask.empty() ? nullptr : &play.mask;
    FreshPose(play.pose);
    for (int part = 0; part < 2; ++part) {
        const auto& [state, time] = parts[part];
        if (!state || !state->clip) continue;
        float weight = part == 0 ? 1 - blend : blend;
        Accumulate(play.pose, *state->clip, state->clip->LocalTime(time), weight, mask);
    }
    Normalize(play.pose);
}

void Animator::Animate(float delta) {
    if (!graph_) return;
    delta *= std::max(speed, 0.f);
    std::vector<const ClipEvent*> events;
    FreshPose(pose);
    for (int index = 0; index < layerCount(); ++index) {
        StepLayer(index, delta, events);
        Blend(pose, layers[index].pose, index == 0 ? 1 : layers[index].weight);
    }
    Write(pose);
    // Events are gathered while the layers step and sent last, when the loop is over and the pose
    // is written.
    Send(events);
}

}  // namespace engine
