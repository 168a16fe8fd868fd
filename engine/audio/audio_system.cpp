/*
 * Plays the sounds of audio sources and loose one-shots through OpenAL, on a play state kept apart
 * from the device. A played clip becomes a Voice whose playhead follows the frame's clock, and the
 * device's source merely mirrors it when there is one. Once a frame Settle reads the listener,
 * copies each enabled source's settings into its voices, picks the reverb zone, drops what has
 * ended and, with the device open, sends the rest on. The components share one AudioSystem through
 * Get, and the first sound started opens the device.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace engine {

/// One sound being played. Its playhead is worked out from the frame's clock, so it plays on without a device too.
struct AudioSource::Voice {
    std::shared_ptr<AudioClip> clip;
    float scale = 1;  // a one-shot's share of its source's volume
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    Rolloff rolloff = Rolloff::Logarithmic;
    Vec3 position{};
    double playhead = 0;  // seconds into the clip at `since`
    double since = 0;     // unscaled frame time
    ALuint device = 0;    // the device's source, 0 while it plays silently

    // The stored playhead plus the time since it was stored, at the voice's pitch: 2 s stored 3 s
    // ago at pitch 2 gives 8 s. A pitch below 0 counts as 0, so the playhead never runs backwards.
    // It may pass the clip's end, which is how Ended notices.
    double Playhead(double now) const {
        return paused ? playhead : playhead + std::max(0.0, now - since) * std::max(0.f, pitch);
    }
    bool Ended(double now) const { return !loop && Playhead(now) >= clip->length(); }
    bool Sounding(double now) const { return !paused && !Ended(now); }
    // Brings the stored playhead up to now. This has to happen before the pitch, loop or pause
    // changes, or the change would apply to time already played: 2 s at pitch 1 and then 1 s at
    // pitch 2 make 4 s, not 6.
    void Fold(double now) {
        playhead = Playhead(now);
        // A 2 s clip looped for 5 s folds to 1 s, so when looping is turned off it plays its last
        // second instead of counting as ended. An empty clip is left out because fmod by 0 gives
        // NaN.
        if (loop && clip->length() > 0) playhead = std::fmod(playhead, static_cast<double>(clip->length()));
        since = now;
    }
};

using Voice = AudioSource::Voice;

// The state that the audio components share. Sources, listeners and zones are not owned: they
// enter their list in Enable and leave it in Disable, so each list is in the order of enabling.
struct AudioSystem {
    enum class DeviceState { Untried, Open, Absent };

    // Never destroyed, since clips and sources may outlive any static.
    static AudioSystem& Get() {
        static AudioSystem* const system = std::make_unique<AudioSystem>().release();
        return *system;
    }

    static bool MightHaveDevice();
    bool OpenDevice();
    void CloseDevice();
    void Start(Voice& voice);
    void Release(Voice& voice);
    void Upload(AudioClip& clip);
    void Apply(const Voice& voice) const;
    void Follow(AudioSource& source, double now);
    void Settle();
    void StopAll();
    void HearReverb();
    void OpenEffects();
    void ApplyReverb();

    std::vector<AudioSource*> sources;  // the enabled ones; Disable takes a source out before it goes
    // Settle hears through the last one. When that is disabled the one before it takes over, and
    // with none left the last known position and rotation stand.
    std::vector<AudioListener*> listeners;
    std::vector<AudioReverbZone*> zones;  // the enabled ones
    Audio::HeardReverb heard;
    // Follow does not touch these, so they keep the settings PlayAt gave them.
    std::vector<std::shared_ptr<Voice>> loose;  // one-shots at points
    float master = 1;
    Vec3 listenerPosition{};
    Quat listenerRotation{};
    // Leaves Untried when the first sound starts and never returns to it, so a device is looked
    // for only once.
    DeviceState state = DeviceState::Untried;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    /// The device's effects, when it has them: one reverb that every voice sends to.
    struct Effects {
        LPALGENEFFECTS genEffects = nullptr;
        LPALDELETEEFFECTS deleteEffects = nullptr;
        LPALEFFECTI effecti = nullptr;
        LPALEFFECTF effectf = nullptr;
        LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
        LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
        LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
        LPALAUXILIARYEFFECTSLOTF slotf = nullptr;
        // A slot other than 0 means that the functions above are all there too, since OpenEffects
        // stores the set only when every step has succeeded.
        ALuint effect = 0, slot = 0;
    } effects;
};

namespace {

constexpr float kLowestDevicePitch = 0.01f;
constexpr float kHighestDevicePitch = 10;

double Now() { return Time::unscaledNow(); }

// The share of the volume left at a distance, 1 up to the nearest. With distances 1 and 11, a
// listener at 6 hears 1 - 5/10 = 0.5 by the linear roll-off and 1/6 by the logarithmic one, which
// stays at 1/11 beyond 11.
float Attenuation(const Voice& voice, float distance) {
    // The small floor keeps the division below away from 0, and raising the furthest to at least
    // the nearest keeps the range valid for std::clamp.
    float nearest = std::max(voice.minDistance, 0.001f);
    float furthest = std::max(voice.maxDistance, nearest);
    float clamped = std::clamp(distance, nearest, furthest);
    if (voice.rolloff == AudioSource::Rolloff::Linear) {
        return furthest > nearest ? 1 - (clamped - nearest) / (furthest - nearest) : 1;
    }
    return nearest / clamped;
}

const FrameHook settling(FramePhase::Settle, [] { AudioSystem::Get().Settle(); });
const FrameHook resetting(FramePhase::Reset, [] { AudioSystem::Get().StopAll(); });

}  // namespace

// Without a device OpenAL tries every back end and prints what failed; where nothing could answer it is not asked,
// unless its back ends were chosen by hand.
bool AudioSystem::MightHaveDevice() {
    namespace fs = std::filesystem;
    // With an error code, exists does not throw on a path it cannot look at, and the path counts
    // as absent.
    std::error_code ignored;
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER") || fs::exists("/dev/snd", ignored)) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && fs::exists(fs::path(runtime) / "pulse/native", ignored);
}

bool AudioSystem::OpenDevice() {
    if (state != DeviceState::Untried) return state == DeviceState::Open;
    // Absent until everything has worked: a failed attempt is not repeated with each sound, and
    // CloseDevice then skips the voices and effects and only gives back what was opened.
    state = DeviceState::Absent;
    // The last 0 keeps a level that the environment already sets.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    device = MightHaveDevice() ? alcOpenDevice(nullptr) : nullptr;
    context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        CloseDevice();
        Log("There is no sound device, so sounds play silently");
        return false;
    }
    alDistanceModel(AL_NONE);  // distance is worked out here, by each source's own roll-off
    state = DeviceState::Open;
    OpenEffects();
    // OpenAL complains at exit of a device that is still open.
    std::atexit([] { Get().CloseDevice(); });
    return true;
}

// Serves both a failed opening and the exit of the process. Afterwards the state is Absent, so
// later sounds play silently and buffers are no longer handed to OpenAL.
void AudioSystem::CloseDevice() {
    if (state == DeviceState::Open) {
        for (AudioSource* source : sources) {
            if (source->voice) Release(*source->voice);
            for (auto& oneShot : source->oneShots) Release(*oneShot);
        }
        for (auto& voice : loose) Release(*voice);
        // The voices go first, since OpenAL refuses to delete a slot that a source still sends to.
        // All of this needs the context, which is therefore let go of last.
        if (effects.slot) effects.deleteSlots(1, &effects.slot);
        if (effects.effect) effects.deleteEffects(1, &effects.effect);
        effects = {};
        alcMakeContextCurrent(nullptr);
    }
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    state = DeviceState::Absent;
}

// Gives the clip its device buffer on first use; later voices of the same clip share it. On
// failure the buffer stays 0 and Start leaves the voice silent.
void AudioSystem::Upload(AudioClip& clip) {
    if (clip.deviceBuffer) return;
    // Reading the error clears it, so the check below speaks only of the call between them.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return;
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    auto bytes = static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t));
    alBufferData(buffer, format, clip.samples().data(), bytes, clip.sampleRate());
    clip.deviceBuffer = buffer;
}

// Starts the clock's side first and then, if it can, the device's. Each early return leaves a
// voice that plays silently but still ends on time.
void AudioSystem::Start(Voice& voice) {
    voice.playhead = 0;
    voice.since = Now();
    voice.paused = false;
    if (voice.device || !OpenDevice()) return;
    Upload(*voice.clip);
    if (!voice.clip->deviceBuffer) return;
    alGetError();
    alGenSources(1, &voice.device);
    // Past the device's number of voices a sound plays silently.
    if (alGetError() != AL_NO_ERROR) return void(voice.device = 0);
    alSourcei(voice.device, AL_BUFFER, static_cast<ALint>(voice.clip->deviceBuffer));
    alSourcei(voice.device, AL_SOURCE_RELATIVE, AL_TRUE);
    if (effects.slot)
        alSource3i(voice.device, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(effects.slot), 0, AL_FILTER_NULL);
    // The settings go out before the sound starts, or its first moments would be heard at OpenAL's
    // defaults.
    Apply(voice);
    alSourcePlay(voice.device);
}

// Must be called before a voice is dropped, since Voice has no destructor to free the device's
// source. Calling it again does nothing.
void AudioSystem::Release(Voice& voice) {
    if (!voice.device) return;
    alSourceStop(voice.device);
    // OpenAL changes the buffer only of a source that is not playing or paused, hence the stop
    // before.
    alSourcei(voice.device, AL_BUFFER, 0);
    alDeleteSources(1, &voice.device);
    voice.device = 0;
}

void AudioSystem::Apply(const Voice& voice) const {
    // The voice's place as seen from the listener. The device's sources are set relative to the
    // listener, so OpenAL's own listener is never moved.
    Vec3 offset = glm::inverse(listenerRotation) * (voice.position - listenerPosition);
    float distance = glm::length(offset);
    float spatial = std::clamp(voice.spatialBlend, 0.f, 1.f);
    // The blend mixes the flat volume with the faded one: at volume 0.8, blend 0.5 and attenuation
    // 0.5 the gain is 0.8 * (0.5 + 0.25) = 0.6.
    float gain = master * voice.volume * (1 - spatial + spatial * Attenuation(voice, distance));
    // OpenAL's space is right-handed, with -z ahead.
    Vec3 heard = spatial > 0 ? Vec3(offset.x, offset.y, -offset.z) : Vec3();
    alSourcef(voice.device, AL_GAIN, std::max(gain, 0.f));
    alSourcef(voice.device, AL_PITCH, std::clamp(voice.pitch, kLowestDevicePitch, kHighestDevicePitch));
    alSourcei(voice.device, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    alSource3f(voice.device, AL_POSITION, heard.x, heard.y, heard.z);
}

// Copies the source's present settings into its voice and one-shots, so changes made while they
// play are heard. Fold comes first, so that the old pitch and loop count for the time up to now.
void AudioSystem::Follow(AudioSource& source, double now) {
    auto follow = [&](Voice& voice) {
        voice.Fold(now);
        // Only the source's main voice loops; a one-shot ends whatever the source says.
        voice.loop = &voice == source.voice.get() && source.loop;
        voice.volume = source.volume * voice.scale;
        voice.pitch = source.pitch;
        voice.spatialBlend = source.spatialBlend;
        voice.minDistance = source.minDistance;
        voice.maxDistance = source.maxDistance;
        voice.rolloff = source.rolloff;
        voice.position = source.object()->position();
    };
    if (source.voice) follow(*source.voice);
    for (auto& oneShot : source.oneShots) follow(*oneShot);
}

// The frame's step. The listener is read before HearReverb and Apply, which measure from it, and
// ended voices are released before the rest is sent to the device.
void AudioSystem::Settle() {
    double now = Now();
    if (!listeners.empty()) {
        listenerPosition = listeners.back()->object()->position();
        listenerRotation = listeners.back()->object()->rotation();
    }
    for (AudioSource* source : sources) Follow(*source, now);
    HearReverb();
    auto ended = [&](const std::shared_ptr<Voice>& voice) {
        if (!voice->Ended(now)) return false;
        Release(*voice);
        return true;
    };
    for (AudioSource* source : sources) {
        if (source->voice && ended(source->voice)) source->voice.reset();
        std::erase_if(source->oneShots, ended);
    }
    std::erase_if(loose, ended);
    // Everything above also runs without a device, so silent sounds move and end just the same.
    if (state != DeviceState::Open) return;
    ApplyReverb();
    for (AudioSource* source : sources) {
        if (source->voice && source->voice->device) Apply(*source->voice);
        for (const auto& oneShot : source->oneShots) {
            if (oneShot->device) Apply(*oneShot);
        }
    }
    for (const auto& voice : loose) {
        if (voice->device) Apply(*voice);
    }
}

// Ends only the one-shots at points. The voices of a source are stopped by its own Disable.
void AudioSystem::StopAll() {
    for (auto& voice : loose) Release(*voice);
    loose.clear();
}

void AudioSystem::HearReverb() {
    heard = {};
    for (const AudioReverbZone* zone : zones) {
        float mix = zone->MixAt(listenerPosition);
        // Strictly greater, so of two equal zones the one enabled first wins, and a zone with mix
        // 0 is not heard at all.
        if (mix > heard.mix) heard = {zone, mix};
    }
}

template <class Function>
Function Lookup(const char* name) {
    // The effect functions belong to an extension and are looked up while running; an unknown name
    // gives null.
    return reinterpret_cast<Function>(alGetProcAddress(name));
}

void AudioSystem::OpenEffects() {
    if (!alcIsExtensionPresent(device, ALC_EXT_EFX_NAME)) return;
    Effects found;
    found.genEffects = Lookup<LPALGENEFFECTS>("alGenEffects");
    found.deleteEffects = Lookup<LPALDELETEEFFECTS>("alDeleteEffects");
    found.effecti = Lookup<LPALEFFECTI>("alEffecti");
    found.effectf = Lookup<LPALEFFECTF>("alEffectf");
    found.genSlots = Lookup<LPALGENAUXILIARYEFFECTSLOTS>("alGenAuxiliaryEffectSlots");
    found.deleteSlots = Lookup<LPALDELETEAUXILIARYEFFECTSLOTS>("alDeleteAuxiliaryEffectSlots");
    found.sloti = Lookup<LPALAUXILIARYEFFECTSLOTI>("alAuxiliaryEffectSloti");
    found.slotf = Lookup<LPALAUXILIARYEFFECTSLOTF>("alAuxiliaryEffectSlotf");
    if (!found.genEffects || !found.deleteEffects || !found.effecti || !found.effectf || !found.genSlots ||
        !found.deleteSlots || !found.sloti || !found.slotf)
        return;
    alGetError();
    found.genEffects(1, &found.effect);
    found.effecti(found.effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    found.genSlots(1, &found.slot);
    // The slot is mute until ApplyReverb finds a zone to hear.
    found.slotf(found.slot, AL_EFFECTSLOT_GAIN, 0);
    // One check covers the four calls, since OpenAL keeps the first error until it is read.
    // Whatever was made is then deleted and `effects` stays empty.
    if (alGetError() != AL_NO_ERROR) {
        if (found.slot) found.deleteSlots(1, &found.slot);
        if (found.effect) found.deleteEffects(1, &found.effect);
        return;
    }
    effects = found;
}

void AudioSystem::ApplyReverb() {
    if (!effects.slot) return;
    if (const AudioReverbZone* zone = heard.zone) {
        effects.effectf(effects.effect, AL_REVERB_DECAY_TIME,
                        std::clamp(zone->decayTime, AL_REVERB_MIN_DECAY_TIME, AL_REVERB_MAX_DECAY_TIME));
        effects.effectf(effects.effect, AL_REVERB_GAIN, std::clamp(zone->gain, 0.f, 1.f));
        effects.effectf(effects.effect, AL_REVERB_REFLECTIONS_GAIN,
                        std::clamp(zone->reflectionsGain, 0.f, AL_REVERB_MAX_REFLECTIONS_GAIN));
        effects.effectf(effects.effect, AL_REVERB_LATE_REVERB_GAIN,
                        std::clamp(zone->lateReverbGain, 0.f, AL_REVERB_MAX_LATE_REVERB_GAIN));
        effects.effectf(effects.effect, AL_REVERB_DIFFUSION, std::clamp(zone->diffusion, 0.f, 1.f));
        // A slot takes an effect's settings when the effect is loaded into it again.
        effects.sloti(effects.slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effects.effect));
    }
    // Outside every zone the mix is 0, which mutes the slot while it keeps the last zone's
    // settings.
    effects.slotf(effects.slot, AL_EFFECTSLOT_GAIN, heard.mix);
}

void detail::ReleaseDeviceBuffer(unsigned buffer) {
    // Buffer 0 means that the clip never reached the device. Once the device is closed there is no
    // context left to call into.
    if (buffer && AudioSystem::Get().state == AudioSystem::DeviceState::Open) alDeleteBuffers(1, &buffer);
}

void AudioSource::Describe(Type<AudioSource>& type) {
    type.Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloff", &AudioSource::rolloff);
}

void AudioSource::Play() {
    if (voice && voice->paused) {
        auto resume = [now = Now()](Voice& paused) {
            // The pause is not counted: paused at 2 s and resumed 10 s later, the voice goes on
            // from 2 s.
            paused.since = now;
            paused.paused = false;
            if (paused.device) alSourcePlay(paused.device);
        };
        resume(*voice);
        for (auto& oneShot : oneShots) resume(*oneShot);
        return;
    }
    // The old voice stops even when there is no clip to start after it.
    if (voice) AudioSystem::Get().Release(*voice);
    voice.reset();
    if (!clip || !live()) return;
    voice = std::make_shared<Voice>();
    voice->clip = clip;
    voice->loop = loop;
    // Follow must run before Start, which sends the copied volume, pitch and position to the
    // device. It also folds the new voice from time 0, to 40 s if the clock stands there, and
    // Start sets that back to 0.
    AudioSystem::Get().Follow(*this, Now());
    AudioSystem::Get().Start(*voice);
}

void AudioSource::Stop() {
    if (voice) AudioSystem::Get().Release(*voice);
    for (auto& oneShot : oneShots) AudioSystem::Get().Release(*oneShot);
    voice.reset();
    oneShots.clear();
}

void AudioSource::Pause() {
    double now = Now();
    auto pause = [now](Voice& paused) {
        // Folded before the flag is set, because a paused voice reports its stored playhead as it
        // is.
        paused.Fold(now);
        paused.paused = true;
        if (paused.device) alSourcePause(paused.device);
    };
    if (voice) pause(*voice);
    for (auto& oneShot : oneShots) pause(*oneShot);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !live()) return;
    auto started = std::make_shared<Voice>();
    started->clip = std::move(oneShot);
    started->scale = volumeScale;
    // Added before Follow, which finds the one-shots through this list. There the scale multiplies
    // the source's volume: 0.5 of 0.5 plays at 0.25.
    oneShots.push_back(started);
    AudioSystem::Get().Follow(*this, Now());
    AudioSystem::Get().Start(*started);
}

// Asks the clock rather than the device, so the answer is the same for silent voices and does not
// wait for Settle to drop an ended one.
bool AudioSource::isPlaying() const {
    double now = Now();
    if (voice && voice->Sounding(now)) return true;
    return std::ranges::any_of(oneShots, [now](const auto& oneShot) { return oneShot->Sounding(now); });
}

void AudioSource::Enable() {
    AudioSystem::Get().sources.push_back(this);
    if (playOnAwake) Play();
}

// Disabling cuts the sounds off for good; on enabling, the clip starts anew only with playOnAwake.
void AudioSource::Disable() {
    Stop();
    std::erase(AudioSystem::Get().sources, this);
}

void AudioListener::Describe(Type<AudioListener>& type) { type.Base<Component>(); }

void AudioListener::Enable() { AudioSystem::Get().listeners.push_back(this); }
void AudioListener::Disable() { std::erase(AudioSystem::Get().listeners, this); }

// The list alone keeps the voice once this returns. It does not loop, so Settle drops it when the
// clip ends.
void Audio::PlayAt(std::shared_ptr<AudioClip> clip, Vec3 position, float volume) {
    if (!clip) return;
    auto voice = std::make_shared<Voice>();
    voice->clip = std::move(clip);
    voice->volume = volume;
    voice->spatialBlend = 1;
    voice->position = position;
    AudioSystem::Get().loose.push_back(voice);
    AudioSystem::Get().Start(*voice);
}

void AudioReverbZone::Describe(Type<AudioReverbZone>& type) {
    type.Base<Component>()
        .Field("minDistance", &AudioReverbZone::minDistance)
        .Field("maxDistance", &AudioReverbZone::maxDistance)
        .Field("decayTime", &AudioReverbZone::decayTime)
        .Field("gain", &AudioReverbZone::gain)
        .Field("reflectionsGain", &AudioReverbZone::reflectionsGain)
        .Field("lateReverbGain", &AudioReverbZone::lateReverbGain)
        .Field("diffusion", &AudioReverbZone::diffusion);
}

void AudioReverbZone::Enable() { AudioSystem::Get().zones.push_back(this); }

void AudioReverbZone::Disable() {
    std::erase(AudioSystem::Get().zones, this);
    // Otherwise heardReverb would hand out a pointer to a zone that may be gone before the next
    // Settle.
    if (AudioSystem::Get().heard.zone == this) AudioSystem::Get().heard = {};
}

// With distances 10 and 15, a listener at 12 gets 1 - 2/5 = 0.6. If the greatest distance is not
// above the least, one of the two returns always answers first, so nothing is divided by 0.
float AudioReverbZone::MixAt(Vec3 listener) const {
    float distance = glm::distance(listener, object()->position());
    if (distance <= minDistance) return 1;
    if (distance >= maxDistance) return 0;
    return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

Audio::HeardReverb Audio::heardReverb() { return AudioSystem::Get().heard; }

float Audio::masterVolume() { return AudioSystem::Get().master; }
// Sounds already playing take the new volume at the next Settle.
void Audio::SetMasterVolume(float volume) { AudioSystem::Get().master = std::clamp(volume, 0.f, 1.f); }

}  // namespace engine
