/*
 * Plays one looping track and fades between tracks by changing the source's volume. ChangeMusic
 * only notes the wanted index and the time of the switch; Update, frame by frame, lowers the old
 * track, swaps the clip at that time and raises the new one. Wake has to come first, as it fetches
 * the source.
 */
#include "game/core/music_manager_script.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/host/preferences.h"
#include "engine/scene/time.h"
#include "game/core/velk.h"

namespace velk {

void MusicManagerScript::Describe(engine::Type<MusicManagerScript>& type) {
    type.Field("musicClips", &MusicManagerScript::musicClips)
        .Needed()
        .Field("halfChangingTime", &MusicManagerScript::halfChangingTime)
        .Field("musicVolume", &MusicManagerScript::musicVolume)
        .Message("ChangeMusic", &MusicManagerScript::ChangeMusic);
}

void MusicManagerScript::Wake() {
    // The menu scene brings one each time it loads; the first of the run plays on.
    if (Velk::MM && Velk::MM.get() != this) {
        // The surplus one leaves before `source` is set, so the other methods have to test it.
        engine::Destroy(object());
        return;
    }
    Velk::MM.Take(this);
    // The options store it; the start-up reads it into the player too, which sets the same.
    musicVolume = engine::Preferences::GetFloat("musicVol", musicVolume);
    source = object()->GetOrAdd<engine::AudioSource>();
    source->volume = musicVolume;
    source->playOnAwake = false;
    object()->KeepAcrossScenes();
}

void MusicManagerScript::Destroy() {
    if (source) source->Stop();
    Velk::MM.Release(this);
}

void MusicManagerScript::ChangeMusic(int newMusic) {
    if (newMusic == _musicToChange) return;
    changed = false;
    // With a half time of 2, a change at 10 s fades out until 12 and in until 14. With no earlier
    // choice the time is 0, so the next Update can switch without a fade-out.
    timeToChange = _musicToChange >= 0 ? engine::Time::now() + halfChangingTime : 0;
    _musicToChange = newMusic;
    if (!source) return;
    // Silence comes at once, without a fade.
    if (newMusic < 0 || newMusic >= std::ssize(musicClips) || !musicClips[newMusic]) {
        source->Stop();
        source->clip = nullptr;
    }
}

void MusicManagerScript::Mute(bool muteOn) {
    _isMute = muteOn;
    if (source) source->volume = muteOn ? kMutedVolume : musicVolume;
}

void MusicManagerScript::Update() {
    // While muted, Update must not touch the volume, or it would overwrite the one Mute set.
    if (_isMute || musicClips.empty() || !source) return;
    float now = engine::Time::now();
    if (changed) {
        // A half time of 0 would divide by zero, so it counts as a finished fade.
        float fadeIn = halfChangingTime > 0 ? (now - timeToChange) / halfChangingTime : 1;
        source->volume = musicVolume * std::clamp(fadeIn, 0.0f, 1.0f);
        return;
    }
    bool known = _musicToChange >= 0 && _musicToChange < std::ssize(musicClips);
    const std::shared_ptr<engine::AudioClip>& next = known ? musicClips[_musicToChange] : nullptr;
    if (!next || next->length() <= 0) return;
    if (now < timeToChange) {
        source->volume = musicVolume * (timeToChange - now) / halfChangingTime;
        return;
    }
    source->clip = next;
    source->loop = true;
    source->Play();
    changed = true;
}

}  // namespace velk
