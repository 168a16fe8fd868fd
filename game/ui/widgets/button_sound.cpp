/*
 * Plays the clip through an audio source that is found or added on the first click and reused
 * afterwards.
 */
#include "game/ui/widgets/button_sound.h"

namespace velk {

void ButtonSound::Describe(engine::Type<ButtonSound>& type) {
    type.Field("clip", &ButtonSound::clip).Field("volume", &ButtonSound::volume);
}

void ButtonSound::OnClick() {
    if (!clip) return;
    if (!source) {
        source = object()->GetOrAdd<engine::AudioSource>();
        source->playOnAwake = false;
        // Zero keeps the sound flat, independent of the object's place.
        source->spatialBlend = 0;
    }
    source->PlayOneShot(clip, volume);
}

}  // namespace velk
