#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_body.h"

namespace engine {

/// Plays clips by name on the bones below its object: one at a time, or several while one fades into another. Each
/// clip keeps its own time and speed. A clip's events are sent to the object as play passes them, once for each pass,
/// however long a frame is. Names are the clips' own names. Play goes on in frames without a window.
class ClipPlayer : public AnimatedBody {
public:
    static void Describe(Type<ClipPlayer>& type);

    void Start() override;

    /// Plays it alone, going on from where it stands when it is playing already. Without a name, the first clip.
    /// False when there is no such clip.
    bool Play(std::string_view name = {});
    /// Fades it in, and every other clip out, over `fade` seconds.
    bool CrossFade(std::string_view name, float fade = 0.3f);
    /// Fades it in from its start once the clip that was played last has ended, or its loop has come round; at once
    /// when nothing plays.
    bool Queue(std::string_view name, float fade = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    /// Back to its start, playing or not.
    void Rewind(std::string_view name);
    /// Poses the bones as the clip stands at `time` seconds, now, without playing it.
    void Sample(std::string_view name, float time);

    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Seconds; 0 for a clip it does not have.
    float length(std::string_view name) const;
    float speed(std::string_view name) const;
    /// It never plays backwards: a speed below 0 is taken as 0.
    void SetSpeed(std::string_view name, float speed);
    /// Seconds since its start, counting every pass of a loop.
    float time(std::string_view name) const;
    void SetTime(std::string_view name, float time);
    /// Its share of the pose, 0 to 1.
    float weight(std::string_view name) const;

    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;  // the first clip, when it starts

protected:
    void Animate(float delta) override;

private:
    struct State {
        std::shared_ptr<AnimationClip> clip;
        double time = 0;
        float speed = 1;
        float weight = 0;
        float fadeRate = 0;  // weight per second; below 0 it fades out and then stops
        bool playing = false;
        bool fresh = true;  // its time has not moved since it started, so an event at that moment is still due
    };
    struct Queued {
        std::string name;
        float fade;
    };

    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    void Reset(State& state);
    void Fade(float delta);
    void Advance(State& state, float delta, std::vector<const ClipEvent*>& events);
    void StartQueued();
    void Pose();

    std::vector<State> states;
    std::deque<Queued> queue;
    std::string current;  // the clip played last
    AnimatedBody::Pose pose;
};

}  // namespace engine
