/*
 * Checks that the settings a player keeps on the device load with their defaults, take over old
 * keys and survive a restart. Start builds fresh services and runs a frame so that they load;
 * Restart first writes the preferences out and rereads them. Values cross a restart through the
 * preferences file alone, since the holder and the profile are made anew.
 */
#include "engine/base/files.h"
#include "engine/host/data_folder.h"
#include "engine/host/preferences.h"
#include "engine/render/quality.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk_quality.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

/// The float settings that the saves write, in the order of their keys.
std::vector<float*> FloatSettings(GameParamsScript& profile) {
    // The pointers lead into the profile passed in, so they are good for as long as that profile
    // lives.
    return {&profile.mouseSens,
            &profile.aimVerticalMul,
            &profile.SimpleAimSightSensitivity,
            &profile.SimpleSniperSightSensitivity,
            &profile.aimDefaultSight,
            &profile.aimHoloSight,
            &profile.aimColim1Sight,
            &profile.aimColim2Sight,
            &profile.aimMonocleSight,
            &profile.aim2xSight,
            &profile.aimSrsSight,
            &profile.aimBravoSight,
            &profile.aim5xSight,
            &profile.aimSniperMul,
            &profile.GyroscopeSensitivity,
            &profile.GyroAimVerticalMul,
            &profile.SimpleGyroAimSightSensitivity,
            &profile.SimpleGyroSniperSightSensitivity,
            &profile.GyroAimDefaultSight,
            &profile.GyroAimHoloSight,
            &profile.GyroAimColim1Sight,
            &profile.GyroAimColim2Sight,
            &profile.GyroAimMonocleSight,
            &profile.GyroAim2xSight,
            &profile.GyroAimSrsSight,
            &profile.GyroAimBravoSight,
            &profile.GyroAim5xSight,
            &profile.GyroAimSniperMul};
}

/// A data folder of its own, and the state holder and the profile as the first scene makes them.
class LocalSettingsTest : public SceneTest {
protected:
    // The data folder is a setting of the whole process. The member original reads it before this
    // body runs, and the destructor's body puts it back before the temporary folder is destroyed.
    LocalSettingsTest() { engine::SetDataFolder(folder.path()); }
    ~LocalSettingsTest() override { engine::SetDataFolder(original); }

    /// The services of a fresh start, whose first frame loads the settings.
    void Start() {
        // The first start has nothing to destroy. Later ones run a frame between the old services
        // and the new, so that the two never share one.
        if (app) engine::Destroy(app);
        RunFrames(1);
        app = engine::Object::Create("App");
        holder = app->Add<ObjectsHolderScript>();
        profile = app->Add<GameParamsScript>();
        RunFrames(1);
    }
    /// Writes the preferences and reads them back from the file, as a restart does.
    void Restart() {
        // The folder is already this one; naming it again makes the preferences come from the file
        // instead of memory, so Save has to come first.
        prefs::Save();
        engine::SetDataFolder(folder.path());
        Start();
    }

    std::filesystem::path original = engine::DataFolder();
    engine::TemporaryFolder folder;
    engine::Ref<engine::Object> app;
    engine::Ref<ObjectsHolderScript> holder;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(LocalSettingsTest, AFirstStartTakesTheDefaults) {
    Start();
    EXPECT_EQ(profile->mouseSens, 8.5f);
    EXPECT_EQ(profile->mouseSensMin, 0.5f);
    EXPECT_EQ(profile->mouseSensMax, 10);
    EXPECT_EQ(holder->shootZone, 0.5f);
    EXPECT_EQ(profile->aimAccelerationMul(), 0.2f);
    EXPECT_FLOAT_EQ(profile->aimAccelerationValueCached, 0.2f * holder->accelerationAmplitude);
}

TEST_F(LocalSettingsTest, TheOldAutoAimKeyTurnsAutoFireOffOnceAndTheNewKeyWins) {
    // No services exist yet, so the first load already finds the old keys. It removes them, which
    // is why the second half sets autoaim again to put both keys side by side.
    prefs::SetInt("autoaim", 0);
    prefs::SetInt("screen", 2);
    Restart();
    EXPECT_FALSE(holder->autofire);
    EXPECT_FALSE(prefs::Has("autoaim"));
    EXPECT_FALSE(prefs::Has("screen"));

    prefs::SetInt("autoaim", 0);
    prefs::SetInt("autofire", 1);
    Restart();
    EXPECT_TRUE(holder->autofire);
}

TEST_F(LocalSettingsTest, EverySavedSettingComesBackAfterARestart) {
    Start();
    // The 28 fields get values of their own, 0.1, 0.2 and so on to about 2.8, so two keys mixed up
    // in saving or loading show as a mismatch.
    float next = 0.1f;
    std::vector<float*> floats = FloatSettings(*profile);
    std::vector<float> values;
    for (float* field : floats) {
        *field = next;
        values.push_back(next);
        next += 0.1f;
    }
    profile->SetAimAccelerationMul(0.7f);
    profile->AdvancedSettingsEnabled = true;
    profile->GyroAdvancedSettingsEnabled = true;
    profile->GyroInversionModeEnabled = true;
    holder->GyroscopeMode = 2;
    holder->shootButtonMode = 1;
    holder->holdAimButton = true;
    holder->visibleShootButton = true;
    engine::Quality::SetLevel(0);
    // Nothing else is asked to save, so this call has to store the holder's fields and the quality
    // level too.
    profile->SaveConfig();
    Restart();

    // Restart replaced the profile, so the earlier pointers are dead and the list is taken again,
    // in the same order.
    floats = FloatSettings(*profile);
    for (std::size_t i = 0; i < floats.size(); ++i) EXPECT_FLOAT_EQ(*floats[i], values[i]) << i;
    EXPECT_FLOAT_EQ(profile->aimAccelerationMul(), 0.7f);
    EXPECT_TRUE(profile->AdvancedSettingsEnabled);
    EXPECT_TRUE(profile->GyroAdvancedSettingsEnabled);
    EXPECT_TRUE(profile->GyroInversionModeEnabled);
    EXPECT_EQ(holder->GyroscopeMode, 2);
    EXPECT_EQ(holder->shootButtonMode, 1);
    EXPECT_TRUE(holder->holdAimButton);
    EXPECT_TRUE(holder->visibleShootButton);
    EXPECT_EQ(engine::Quality::level(), 0);
    EXPECT_EQ(VelkQuality::cachedLevel, 0);
}

}  // namespace
}  // namespace velk
