#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"

/// The music: one looping track at a time, cross-faded to the next chosen by index. Track 0 is the menu's; a battle
/// picks another with the message "ChangeMusic". It lives on an object kept across scenes, reached through Velk::MM.
namespace velk {

class MusicManagerScript : public engine::Component {
public:
    static void Describe(engine::Type<MusicManagerScript>& type);

    /// The menu's track, which the menu scene asks for when it opens.
    static constexpr int currentMusicIndex = 0;

    /// A track per index; an empty one is silence.
    std::vector<std::shared_ptr<engine::AudioClip>> musicClips;
    float halfChangingTime = 2;  // seconds of the fade out, and of the fade in
    float musicVolume = 0.5f;

    /// Fades the playing track out and the chosen one in; the index already chosen changes nothing.
    void ChangeMusic(int newMusic);
    void PlayMusic(int index) { ChangeMusic(index); }
    /// Nearly silent while on, and the fades stop.
    void Mute(bool muteOn);
    bool isMute() const { return _isMute; }
    int musicToChange() const { return _musicToChange; }

    void Wake() override;
    void Start() override { ChangeMusic(currentMusicIndex); }
    void Update() override;
    void Destroy() override;

private:
    static constexpr float kMutedVolume = 0.05f;

    engine::Ref<engine::AudioSource> source;
    bool changed = true;
    float timeToChange = 0;
    int _musicToChange = -1;
    bool _isMute = false;
};

}  // namespace velk
