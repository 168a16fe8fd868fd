/*
 * Plays clips by weight, keeping one State of time, weight and fade for each clip in the public
 * list. Find brings the states in line with that list before looking up a name, so nearly every
 * call goes through it. Play and CrossFade only set weights and rates; Animate then applies the
 * fades, advances the clips, starts a queued clip when one is due, writes the pose and sends the
 * events, in that order. Both also clear the queue, which StartQueued has to work around.
 */
#include "engine/animation/clip_player.h"

namespace engine {

void ClipPlayer::Describe(Type<ClipPlayer>& type) {
    type.Base<AnimatedBody>()
        .Field("clips", &ClipPlayer::clips)
        .Field("playAutomatically", &ClipPlayer::playAutomatically);
}

void ClipPlayer::Start() {
    // A clip that was already started before this call is left to play on.
    if (playAutomatically && !isPlaying() && !clips.empty()) Play();
}

ClipPlayer::State* ClipPlayer::Find(std::string_view name) {
    auto given = clips | std::views::filter([](const auto& clip) { return clip != nullptr; });
    // The clip list is public and may change at any time, so it is compared on every lookup, null
    // entries skipped. Clips that remain keep their time, speed and fade. A rebuild invalidates
    // State pointers from earlier calls.
    if (!std::ranges::equal(states, given, {}, &State::clip)) {
        std::vector<State> old = std::exchange(states, {});
        for (const auto& clip : given) {
            clip->Prepare();
            auto kept = std::ranges::find(old, clip, &State::clip);
            states.push_back(kept != old.end() ? *kept : State{.clip = clip});
        }
    }
    if (name.empty()) return states.empty() ? nullptr : &states.front();
    auto found = std::ranges::find(states, name, [](const State& state) { return state.clip->name; });
    return found != states.end() ? &*found : nullptr;
}

const ClipPlayer::State* ClipPlayer::Find(std::string_view name) const {
    // Even a const lookup may rebuild the states, which are a cache of the clip list.
    return const_cast<ClipPlayer*>(this)->Find(name);
}

// Leaves the speed alone, so a value from SetSpeed outlasts stopping and replaying.
void ClipPlayer::Reset(State& state) {
    state.time = 0;
    state.weight = 0;
    state.fadeRate = 0;
    state.playing = false;
    state.fresh = true;
}

bool ClipPlayer::Play(std::string_view name) {
    State* target = Find(name);
    if (!target) return false;
    for (State& state : states) {
        if (&state != target) Reset(state);
    }
    if (!target->playing) Reset(*target);
    target->playing = true;
    target->weight = 1;
    target->fadeRate = 0;
    current = target->clip->name;
    queue.clear();
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fade) {
    if (fade <= 0) return Play(name);
    State* target = Find(name);
    if (!target) return false;
    for (State& state : states) {
        // The rate brings any weight to 0 in the same time: 0.6 over 0.3 seconds fades at -2 per
        // second. The small minimum matters for a clip still at weight 0: its rate would be 0,
        // Fade would skip it and it would never stop.
        if (&state != target && state.playing) state.fadeRate = -std::max(state.weight, 1e-3f) / fade;
    }
    if (!target->playing) Reset(*target);
    target->playing = true;
    // Starts from the weight it has, so a clip caught halfway through fading out turns round
    // without a jump.
    target->fadeRate = (1 - target->weight) / fade;
    current = target->clip->name;
    queue.clear();
    return true;
}

bool ClipPlayer::Queue(std::string_view name, float fade) {
    if (!HasClip(name)) return false;
    queue.push_back({std::string(name), fade});
    if (!isPlaying()) StartQueued();
    return true;
}

void ClipPlayer::Stop() {
    for (State& state : states) Reset(state);
    queue.clear();
}

void ClipPlayer::Stop(std::string_view name) {
    // The queue stays, so stopping the clip played last lets the next queued one start in the
    // coming Animate.
    if (State* state = Find(name)) Reset(*state);
}

void ClipPlayer::Rewind(std::string_view name) {
    if (State* state = Find(name)) {
        state->time = 0;
        state->fresh = true;
    }
}

void ClipPlayer::Sample(std::string_view name, float time) {
    const State* state = Find(name);
    if (!state) return;
    // Uses the pose buffer but no State is changed, so playback later goes on from its own time.
    Accumulate(FreshPose(pose), *state->clip, state->clip->LocalTime(time), 1);
    Normalize(pose);
    Write(pose);
}

bool ClipPlayer::isPlaying() const { return std::ranges::any_of(states, &State::playing); }

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const State* state = Find(name);
    return state && state->playing;
}

float ClipPlayer::length(std::string_view name) const {
    const State* state = Find(name);
    return state ? state->clip->length : 0;
}

float ClipPlayer::speed(std::string_view name) const {
    const State* state = Find(name);
    return state ? state->speed : 0;
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    if (State* state = Find(name)) state->speed = std::max(speed, 0.f);
}

float ClipPlayer::time(std::string_view name) const {
    const State* state = Find(name);
    return state ? static_cast<float>(state->time) : 0;
}

void ClipPlayer::SetTime(std::string_view name, float time) {
    if (State* state = Find(name)) {
        state->time = std::max(time, 0.f);
        // An event exactly at the new time is due again.
        state->fresh = true;
    }
}

float ClipPlayer::weight(std::string_view name) const {
    const State* state = Find(name);
    return state && state->playing ? state->weight : 0;
}

void ClipPlayer::Fade(float delta) {
    for (State& state : states) {
        if (!state.playing || state.fadeRate == 0) continue;
        state.weight += state.fadeRate * delta;
        if (state.fadeRate > 0 && state.weight >= 1) {
            state.weight = 1;
            state.fadeRate = 0;
        } else if (state.fadeRate < 0 && state.weight <= 0) {
            // Runs before the clips advance, so a clip that has faded out sends no events in this
            // frame.
            Reset(state);
        }
    }
}

void ClipPlayer::Advance(State& state, float delta, std::vector<const ClipEvent*>& events) {
    const AnimationClip& clip = *state.clip;
    double from = state.time;
    double to = from + double{delta} * state.speed;
    // Stops at the clip's end: 1.9 plus 0.2 seconds in a 2 second clip gives 2. The inner max
    // keeps a time that SetTime put past the end, say 5, from jumping back to 2.
    if (clip.wrap != WrapMode::Loop) to = std::min(to, std::max(from, double{clip.length}));
    if (to > from || state.fresh) clip.CollectEvents(from, to, state.fresh, events);
    state.fresh = false;
    state.time = to;
}

void ClipPlayer::StartQueued() {
    if (queue.empty()) return;
    Queued next = queue.front();
    queue.pop_front();
    // CrossFade clears the queue, so the remaining entries are set aside and put back afterwards.
    std::deque<Queued> rest = std::move(queue);
    // CrossFade lets a playing clip go on from where it stands, but a queued one has to begin at
    // its start.
    if (State* state = Find(next.name); state && state->playing) Rewind(next.name);
    CrossFade(next.name, next.fade);
    queue = std::move(rest);
}

void ClipPlayer::Animate(float delta) {
    // Updates the states first, since Fade and the loops below use them directly.
    Find({});
    Fade(delta);
    std::vector<const ClipEvent*> events;
    const State* last = Find(current);
    // Taken before the clips advance, to tell below whether a loop came round in this frame.
    double lastFrom = last ? last->time : 0;
    for (State& state : states) {
        if (state.playing) Advance(state, delta, events);
    }
    if (!queue.empty()) {
        bool ended = !last || !last->playing || last->clip->Finished(last->time);
        if (last && last->clip->wrap == WrapMode::Loop && last->clip->length > 0) {
            // Compares whole passes: in a 2 second loop, going from 3.9 to 4.1 seconds moves from
            // pass 1 to pass 2.
            ended |= std::floor(lastFrom / last->clip->length) < std::floor(last->time / last->clip->length);
        }
        // Comes before Pose and the clean-up below, so a clip that has just ended is already
        // fading out and is not cut off.
        if (ended) StartQueued();
    }
    Pose();
    for (State& state : states) {
        // One that fades out holds its last frame until it has gone.
        bool ended = state.clip->wrap == WrapMode::Once && state.clip->Finished(state.time);
        // Done after Pose, so the clip's last moment is still shown in this frame.
        if (state.playing && ended && state.fadeRate >= 0) Reset(state);
    }
    Send(events);
}

void ClipPlayer::Pose() {
    FreshPose(pose);
    for (const State& state : states) {
        if (state.playing) Accumulate(pose, *state.clip, state.clip->LocalTime(state.time), state.weight);
    }
    // The weights need not add up to 1: stopping one of two fading clips leaves only the other's
    // share.
    Normalize(pose);
    Write(pose);
}

}  // namespace engine
