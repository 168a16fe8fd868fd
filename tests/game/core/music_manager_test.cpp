/*
 * Runs the music script on a real audio source and follows the volume through a change of track.
 * The old clip fades out before the new one replaces it and fades in, so the checks depend on how
 * many seconds have run.
 */
#include "game/core/music_manager_script.h"

#include "engine/audio/audio_clip.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class MusicTest : public SceneTest {
protected:
    MusicTest() {
        engine::Ref<engine::Object> holder = engine::Object::Create("music");
        // The object stays inactive while the clips and the volume are filled in, so the script
        // wakes with them in place.
        holder->SetActive(false);
        music = holder->Add<MusicManagerScript>();
        // The null at index 1 is a track without music.
        music->musicClips = {engine::AudioClip::Load("menu/music"), nullptr, engine::AudioClip::Load("menu/click")};
        music->musicVolume = 0.5f;
        holder->SetActive(true);
        source = holder->Get<engine::AudioSource>();
    }

    engine::Ref<MusicManagerScript> music;
    engine::Ref<engine::AudioSource> source;
};

TEST_F(MusicTest, TheMenuTrackStartsAtOnceAndTheNextFadesInAfterTheOldFadesOut) {
    RunSeconds(3);  // past the first fade-in, which counts from the start of the clock
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "menu/music");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.5f);

    music->ChangeMusic(2);
    RunSeconds(1);
    // One second takes 0.5 down to 0.25, so the whole fade out lasts two, and the next check at
    // 2.5 seconds falls in the fade in.
    EXPECT_NEAR(source->volume, 0.25f, 0.02) << "half way through the fade out";
    EXPECT_EQ(source->clip->name(), "menu/music");
    RunSeconds(1.5);
    EXPECT_EQ(source->clip->name(), "menu/click");
    EXPECT_LT(source->volume, 0.5f) << "fading in";
    RunSeconds(2);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);

    music->ChangeMusic(1);
    EXPECT_FALSE(source->isPlaying()) << "an empty track is silence";
    music->Mute(true);
    // Muting leaves a faint volume rather than zero.
    EXPECT_FLOAT_EQ(source->volume, 0.05f);
}

}  // namespace
}  // namespace velk
