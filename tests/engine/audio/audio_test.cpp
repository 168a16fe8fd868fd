/*
 * Builds WAV files in memory and plays them through audio sources, checking what is read, when a
 * source counts as playing and which reverb zone the listener hears. Most timing tests use a clip
 * of half a second and step the scene's time with RunSeconds, so the expected states follow from
 * adding up the steps. Checks sit a little before and after each expected end, not on it. One test
 * sends the sound to a null device to see that the states stay the same.
 */
#include "engine/assets/templates.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "tests/support/scene_test.h"

namespace {

using namespace engine;

// Values for the header's format chunk. The defaults describe 16-bit mono PCM at 8000 Hz, so a
// case names just what differs. Encoding 1 is PCM and 3 is floating point.
struct WavFormat {
    int encoding = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
};

// Appends the low bytes of the value, least significant first, as RIFF requires. For example, 8000
// is 0x1f40, so a width of 4 gives 40 1f 00 00.
void Put(std::string& bytes, std::uint32_t value, int width) {
    for (int byte = 0; byte < width; ++byte) bytes += static_cast<char>(value >> (8 * byte) & 0xff);
}

// The size counts the contents alone, without the id and the size field itself.
std::string Chunk(std::string_view id, std::string_view contents) {
    std::string chunk(id);
    Put(chunk, static_cast<std::uint32_t>(contents.size()), 4);
    return chunk.append(contents);
}

// Derives the byte rate and block size from the format: the defaults give 8000 * 1 * 16 / 8 =
// 16000 bytes a second and blocks of 2 bytes. The values are written unchecked, so that damaged
// headers can be built as well.
std::string Wav(WavFormat format, std::string_view samples, bool withData = true) {
    std::string header;
    Put(header, format.encoding, 2);
    Put(header, format.channels, 2);
    Put(header, format.rate, 4);
    Put(header, format.rate * format.channels * format.bits / 8, 4);
    Put(header, format.channels * format.bits / 8, 2);
    Put(header, format.bits, 2);
    std::string body = "WAVE" + Chunk("fmt ", header) + (withData ? Chunk("data", samples) : "");
    return Chunk("RIFF", body);
}

/// Half a second of silence at 8000 Hz, 16 bits.
std::shared_ptr<AudioClip> HalfSecond() { return AudioClip::FromWav("half", Wav({}, std::string(8000, '\0'))); }

class AudioTest : public SceneTest {
protected:
    // The members below are initialized before this body runs, so the source exists here. Turning
    // playOnAwake off leaves the start of playback to each test.
    AudioTest() {
        source->clip = HalfSecond();
        source->playOnAwake = false;
    }

    Ref<Object> object = Object::Create("speaker");
    // Must stay below the object, since members are initialized in the order of their declaration.
    Ref<AudioSource> source = object->Add<AudioSource>();
};

TEST_F(AudioTest, WavFilesOfEachKindAreRead) {
    struct Case {
        WavFormat format;
        std::string samples;
        int count;
        float length;
    };
    // The count covers the samples of both channels, while the length goes by frames. In the
    // stereo case 8000 bytes are 4000 samples, or 2000 frames, and at 4000 Hz that lasts 0.5
    // seconds.
    const Case cases[] = {
        {{.bits = 8}, std::string(4000, '\x80'), 4000, 0.5f},
        {{.channels = 2, .rate = 4000}, std::string(8000, '\0'), 4000, 0.5f},
        {{.encoding = 3, .rate = 1000, .bits = 32}, std::string(400, '\0'), 100, 0.1f},
        {{.bits = 16}, std::string(5, '\0'), 2, 0.00025f},  // a stray byte at the end is left out
    };
    for (const Case& test : cases) {
        std::shared_ptr<AudioClip> clip = AudioClip::FromWav("case", Wav(test.format, test.samples));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(test.count));
        EXPECT_FLOAT_EQ(clip->length(), test.length);
        EXPECT_EQ(clip->channels(), test.format.channels);
    }

    // The explicit length keeps the leading zero byte from ending the string. Eight-bit samples
    // are unsigned around 128 and are scaled by 256: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 127 * 256 = 32512.
    std::shared_ptr<AudioClip> eight = AudioClip::FromWav("eight", Wav({.bits = 8}, std::string("\x00\x80\xff", 3)));
    EXPECT_THAT(eight->samples(), testing::ElementsAre(-32768, 0, 32512));
}

TEST_F(AudioTest, DamagedWavFilesAreRefusedWithAnError) {
    // With its last ten bytes cut off below, this file's headers promise more data than follows.
    std::string whole = Wav({}, std::string(100, '\0'));
    const std::string files[] = {
        whole.substr(0, whole.size() - 10),
        "RIFF",
        "not a sound at all",
        Wav({}, "", false),
        Wav({.bits = 24}, std::string(30, '\0')),
        Wav({.channels = 3}, std::string(30, '\0')),
        Wav({.encoding = 2}, std::string(30, '\0')),
        Wav({.rate = 0}, std::string(30, '\0')),
        "RIFF\x04\x00\x00\x00WAVEfmt \xff\xff\xff\xff",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(testing::PrintToString(file.substr(0, 40)));
        EXPECT_FALSE(AudioClip::FromWav("damaged", file));
        // Exactly one error is expected for each file, so a refusal must be neither silent nor
        // reported twice.
        EXPECT_EQ(TakeErrors().size(), 1u);
    }
}

TEST_F(AudioTest, ASourcePlaysForTheLengthOfItsClipOnGameTime) {
    struct Case {
        float pitch;
        bool loop;
        double playingAfter;
        double stoppedAfter;
    };
    // Pitch divides the playing time: at 2 the half second lasts 0.25, at 0.5 it lasts 1, and each
    // pair of times lies 0.05 to either side. A negative stoppedAfter marks the loop, which has no
    // end to wait for.
    const Case cases[] = {{1, false, 0.45, 0.55}, {2, false, 0.2, 0.3}, {0.5f, false, 0.95, 1.05}, {1, true, 3, -1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << test.pitch << (test.loop ? ", looping" : ""));
        source->pitch = test.pitch;
        source->loop = test.loop;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        RunSeconds(test.playingAfter);
        EXPECT_TRUE(source->isPlaying());
        if (test.stoppedAfter > 0) {
            RunSeconds(test.stoppedAfter - test.playingAfter);
            EXPECT_FALSE(source->isPlaying());
        }
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
    }
}

// The two seconds of pause do not count. Before it 0.3 seconds were played, so 0.15 more makes
// 0.45, still within the clip, and another 0.1 makes 0.55, past its end.
TEST_F(AudioTest, APausedSourceGoesOnWhereItStopped) {
    source->Play();
    RunSeconds(0.3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    RunSeconds(2);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    RunSeconds(0.15);
    EXPECT_TRUE(source->isPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());

    // Play on a source that plays starts it again from the beginning.
    source->Play();
    RunSeconds(0.3);
    source->Play();
    RunSeconds(0.3);
    // Without the restart 0.6 seconds would have passed the clip's end; counted from the second
    // Play it is 0.3.
    EXPECT_TRUE(source->isPlaying());
}

// After 1.2 seconds the third round is under way and ends at 1.5. The source therefore still plays
// at 1.45 and has stopped at 1.55.
TEST_F(AudioTest, ALoopThatIsTurnedOffEndsWithItsRound) {
    source->loop = true;
    source->Play();
    RunSeconds(1.2);
    source->loop = false;
    RunSeconds(0.25);
    EXPECT_TRUE(source->isPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceAndEndWithIt) {
    source->PlayOneShot(HalfSecond(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    RunSeconds(0.4);
    // The second shot does not cut off the first. It runs from 0.4 to 0.9, so the source plays at
    // 0.6 and is silent at 1.0.
    source->PlayOneShot(HalfSecond());
    RunSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    RunSeconds(0.4);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(HalfSecond());
    // Deactivating the object ends its shots for good: activating it again does not resume them.
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    // A null clip is accepted and starts nothing.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ContentNamesTheClipAndASourcePlaysOnAwake) {
    Ref<Object> speaker = Instantiate(LoadTemplate("test/speaker"));
    Ref<AudioSource> loaded = speaker->Get<AudioSource>();
    ASSERT_TRUE(loaded && loaded->clip);
    EXPECT_FLOAT_EQ(loaded->clip->length(), 0.25f);
    EXPECT_EQ(loaded->rolloff, AudioSource::Rolloff::Linear);
    EXPECT_TRUE(loaded->isPlaying());
    RunSeconds(1);
    // The clip lasts 0.25 seconds, so playing after a whole second means that the content made it
    // loop.
    EXPECT_TRUE(loaded->isPlaying());

    speaker->Add<AudioListener>();
    Audio::PlayAt(loaded->clip, {1, 2, 3});
    Audio::SetMasterVolume(2);
    // The volume is capped at 1.
    EXPECT_EQ(Audio::masterVolume(), 1);
    RunSeconds(1);
}

}  // namespace

namespace {

// OpenAL's device that plays into nothing. The device is chosen at the first sound of a process, and ctest runs each
// test in a process of its own.
TEST_F(AudioTest, ADeviceThatPlaysIntoNothingServesTheSameStates) {
    // OpenAL Soft reads this variable when it chooses its output, so it must be set before the
    // first Play.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::vector<std::string> lines;
    Subscription listening = ListenToLog([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Ref<Object> ears = Object::Create("ears");
    ears->Add<AudioListener>();
    ears->SetPosition({0, 0, -5});
    source->spatialBlend = 1;
    source->Play();
    source->PlayOneShot(HalfSecond());
    Audio::PlayAt(HalfSecond(), {3, 0, 0});
    RunSeconds(0.2);
    source->Pause();
    RunSeconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    RunSeconds(0.2);
    EXPECT_TRUE(source->isPlaying());
    // Playing time before and after the pause adds up to 0.6 seconds here, past the clip's end.
    RunSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    RunSeconds(1);
    EXPECT_TRUE(source->isPlaying());
    // Any line in the log, whatever its level, fails the test, so the device must open and play
    // without a complaint.
    EXPECT_THAT(lines, testing::IsEmpty());
    unsetenv("ALSOFT_DRIVERS");
}

// The listener hears the strongest enabled zone: all of it within minDistance, fading out to maxDistance.
TEST_F(AudioTest, TheListenerHearsTheStrongestReverbZoneAroundIt) {
    auto listener = Object::Create("ears");
    listener->Add<AudioListener>();
    auto Zone = [](Vec3 at, float decay) {
        auto zone = Object::Create("hall")->Add<AudioReverbZone>();
        zone->object()->SetPosition(at);
        zone->minDistance = 2;
        zone->maxDistance = 6;
        zone->decayTime = decay;
        return zone;
    };
    auto hall = Zone({0, 0, 0}, 3);
    auto tunnel = Zone({20, 0, 0}, 1);
    struct Case {
        Vec3 at;
        const AudioReverbZone* zone;
        float mix;
    };
    // Between the two distances the mix falls in a straight line. At x = 4 the hall gives (6 - 4)
    // / (6 - 2) = 0.5, and at x = 15 the tunnel, 5 away, gives (6 - 5) / 4 = 0.25. At x = 10 both
    // zones are out of reach. The last point lies exactly at minDistance and still hears the full
    // effect.
    for (const Case& c : std::vector<Case>{{{1, 0, 0}, hall.get(), 1},
                                           {{4, 0, 0}, hall.get(), 0.5f},
                                           {{10, 0, 0}, nullptr, 0},
                                           {{15, 0, 0}, tunnel.get(), 0.25f},
                                           {{20, 0, 2}, tunnel.get(), 1}}) {
        listener->SetPosition(c.at);
        // The heard zone is worked out during a frame, so a move shows after one has run.
        RunFrames(1);
        EXPECT_EQ(Audio::heardReverb().zone, c.zone) << c.at.x;
        EXPECT_FLOAT_EQ(Audio::heardReverb().mix, c.mix) << c.at.x;
    }
    // The listener still stands in the tunnel, with the hall 20 away, so disabling the tunnel
    // leaves no zone.
    tunnel->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(Audio::heardReverb().zone, nullptr);
    EXPECT_EQ(Audio::heardReverb().mix, 0);
}

}  // namespace
