/*
 * Reads animator graphs from content and turns the names in them into indices that can be used
 * every frame without a search. Load fills the fields listed by the Describe methods, with
 * FromContent parsing each condition from text, and then calls Prepare. Prepare settles each
 * layer's start state, prepares its clips and passes its transitions to Resolve, dropping those
 * that fail. What is left after that can be indexed without further checks.
 */
#include "engine/animation/animator_graph.h"

#include "engine/assets/content_check.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace engine {
namespace {

// The check only loads the named graph and discards the result.
const ContentCheck graphCheck("animators", [](const std::string& name) { LoadAsset<AnimatorGraph>(name); });

using Test = AnimatorCondition::Test;

// Floats have no equality tests, and a trigger can only be tested as set, so "not Jump" is refused
// when Jump is a trigger. Resolve drops a transition with a condition that fails here.
bool Fits(Test test, ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Float: return test == Test::Greater || test == Test::Less;
        case ParameterKind::Int: return test != Test::True && test != Test::False;
        case ParameterKind::Bool: return test == Test::True || test == Test::False;
        case ParameterKind::Trigger: return test == Test::True;
    }
    return false;
}

}  // namespace

void AnimatorParameter::Describe(Type<AnimatorParameter>& type) {
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("default", &AnimatorParameter::initial);
}

// The number of words picks the form: one is a plain name, two need "not" in front, three are a
// name, a comparison and a number. "Speed > 0.1" gives Speed, Greater and 0.1. Spaces are needed:
// "Speed>0.1" is a single word and becomes a parameter of that whole name, which Resolve then
// looks up. Anything else gives nullopt.
std::optional<AnimatorCondition> AnimatorCondition::FromContent(const Value& value) {
    if (!value.isText()) return std::nullopt;
    std::vector<std::string> words = SplitSkippingEmpty(value.AsText(), ' ');
    AnimatorCondition condition;
    // The test keeps its default, True, which suits both bools and triggers.
    if (words.size() == 1) return condition.parameter = words[0], condition;
    if (words.size() == 2 && words[0] == "not")
        return condition.parameter = words[1], condition.test = Test::False, condition;
    if (words.size() != 3) return std::nullopt;
    static const std::pair<std::string_view, Test> kTests[] = {
        {">", Test::Greater}, {"<", Test::Less}, {"==", Test::Equal}, {"!=", Test::NotEqual}};
    auto test = std::ranges::find(kTests, words[1], &std::pair<std::string_view, Test>::first);
    std::optional<double> number = ParseDouble(words[2]);
    // Must come before test->second is read, since an unknown comparison leaves test at the end of
    // the table.
    if (test == std::end(kTests) || !number) return std::nullopt;
    condition.parameter = words[0];
    condition.test = test->second;
    condition.value = static_cast<float>(*number);
    return condition;
}

void AnimatorState::Describe(Type<AnimatorState>& type) {
    type.Field("name", &AnimatorState::name).Field("clip", &AnimatorState::clip).Field("speed", &AnimatorState::speed);
}

void AnimatorTransition::Describe(Type<AnimatorTransition>& type) {
    type.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("when", &AnimatorTransition::when)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
}

void AnimatorLayer::Describe(Type<AnimatorLayer>& type) {
    type.Field("name", &AnimatorLayer::name)
        .Field("weight", &AnimatorLayer::weight)
        .Field("mask", &AnimatorLayer::mask)
        .Field("start", &AnimatorLayer::start)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
}

// With duplicate names the first state wins; -1 means there is none.
int AnimatorLayer::StateIndex(std::string_view name) const {
    auto found = std::ranges::find(states, name, &AnimatorState::name);
    return found != states.end() ? static_cast<int>(found - states.begin()) : -1;
}

void AnimatorGraph::Describe(Type<AnimatorGraph>& type) {
    type.Field("parameters", &AnimatorGraph::parameters).Field("layers", &AnimatorGraph::layers);
}

std::shared_ptr<AnimatorGraph> AnimatorGraph::Load(std::string_view name) {
    auto graph = std::static_pointer_cast<AnimatorGraph>(detail::LoadDescribedAsset(TypeOf<AnimatorGraph>(), name));
    if (!graph) return nullptr;
    // Set before Prepare, whose error messages carry this name.
    graph->name = name;
    graph->Prepare();
    return graph;
}

// The index also serves for an Animator's values, which are filled in the order of this list.
int AnimatorGraph::ParameterIndex(std::string_view name) const {
    auto found = std::ranges::find(parameters, name, &AnimatorParameter::name);
    return found != parameters.end() ? static_cast<int>(found - parameters.begin()) : -1;
}

void AnimatorGraph::Prepare() {
    // The flag is set before the work starts and is not cleared here, so layers or transitions
    // added later are not resolved by another call.
    if (std::exchange(prepared, true)) return;
    for (AnimatorLayer& layer : layers) {
        if (layer.states.empty()) LogError("The animator {} has a layer {} without states", name, layer.name);
        layer.startIndex = layer.start.empty() ? 0 : layer.StateIndex(layer.start);
        if (layer.startIndex < 0) {
            LogError("The animator {} starts its layer {} in the unknown state {}", name, layer.name, layer.start);
            // Falls back to the first state, so play starts somewhere despite the bad name.
            layer.startIndex = 0;
        }
        for (AnimatorState& state : layer.states) {
            if (state.clip) state.clip->Prepare();
        }
        // A transition that does not resolve is dropped, so that play never meets it.
        std::erase_if(layer.transitions, [&](AnimatorTransition& transition) { return !Resolve(layer, transition); });
    }
}

bool AnimatorGraph::Resolve(AnimatorLayer& layer, AnimatorTransition& transition) {
    // An unknown state also gives -1, the mark for any state. Prepare has to drop such a
    // transition, or it would be taken from everywhere.
    transition.fromIndex = transition.from == "any" ? -1 : layer.StateIndex(transition.from);
    transition.toIndex = layer.StateIndex(transition.to);
    // The checks go on after a failure, so one load logs every bad name in the transition.
    bool sound = true;
    for (const std::string* state : {&transition.from, &transition.to}) {
        // The addresses are compared because "any" is accepted only as the source; as a target it
        // has to be a real state.
        if (layer.StateIndex(*state) < 0 && !(state == &transition.from && *state == "any")) {
            LogError("The animator {} has no state {} in its layer {}", name, *state, layer.name);
            sound = false;
        }
    }
    for (AnimatorCondition& condition : transition.when) {
        condition.index = ParameterIndex(condition.parameter);
        if (condition.index < 0) {
            LogError("The animator {} has no parameter {}", name, condition.parameter);
            sound = false;
        } else if (!Fits(condition.test, parameters[condition.index].type)) {
            LogError("The animator {} tests its parameter {} in a way that does not fit its type", name,
                     condition.parameter);
            sound = false;
        }
    }
    return sound;
}

}  // namespace engine
