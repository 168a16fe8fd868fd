#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

/// Plays sounds from its object: flat, or in space as the listener hears them, fading with distance. Its play state
/// runs on the frame's clock whether or not there is a sound device, so without one the game sees the same.
class AudioSource : public Component {
public:
    enum class Rolloff { Logarithmic, Linear };

    static void Describe(Type<AudioSource>& type);

    /// Starts the clip from its beginning, or goes on after Pause.
    void Play();
    void Stop();
    void Pause();
    /// Plays a clip over whatever plays, until it ends.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    /// False while paused.
    bool isPlaying() const;

    void Enable() override;
    void Disable() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;  // 2 plays twice as fast, an octave up
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0;   // 0 is flat, 1 fully in space
    float minDistance = 1;    // units; nearer than this it does not grow louder
    float maxDistance = 500;  // units; further than this it fades no more
    Rolloff rolloff = Rolloff::Logarithmic;

    struct Voice;

private:
    friend struct AudioSystem;

    std::shared_ptr<Voice> voice;
    std::vector<std::shared_ptr<Voice>> oneShots;
};

/// Where the sounds are heard from: the latest one enabled, usually on the camera.
class AudioListener : public Component {
public:
    static void Describe(Type<AudioListener>& type);

    void Enable() override;
    void Disable() override;
};

namespace Audio {

/// A one-shot in space, at a point that does not move.
void PlayAt(std::shared_ptr<AudioClip> clip, Vec3 position, float volume = 1);

/// 0 to 1, over every sound.
float masterVolume();
void SetMasterVolume(float volume);

}  // namespace Audio
}  // namespace engine
