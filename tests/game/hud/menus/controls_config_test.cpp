/*
 * Checks that a layout of on-screen controls survives the trip through the preferences, and that
 * damaged or older records leave the controls usable. Each test starts with empty preferences and
 * a 1920 by 1080 window, because the storage key is built from the window's size. The tests set
 * controls with Place, store them with Write, and bring them back with Read, or with Apply for raw
 * bytes. Entries are matched to controls by their order in the list, and the stored name must then
 * agree with the control's object name.
 */
#include "game/hud/menus/controls_config.h"

#include "engine/base/crypto.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/widgets/ui_root.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

class ControlsConfigTest : public SceneTest {
protected:
    ControlsConfigTest() {
        // Every test here uses the same window size and so the same key; a layout left by an
        // earlier test would be read back as this one's.
        prefs::DeleteAll();
        engine::UiRoot::SetWindowSize({1920, 1080});
        for (const char* name : {"fire", "aim", "reload"}) {
            engine::Ref<engine::Object> object = engine::Object::Create(name);
            controls.push_back(object->Add<engine::Sprite>());
        }
    }
    // The window size is global and outlives the fixture, so it is put back for the tests that
    // follow.
    ~ControlsConfigTest() override { engine::UiRoot::SetWindowSize({1280, 720}); }

    void Place(int index, engine::Vec3 position, float alpha, float scale) {
        controls[index]->object()->SetLocalPosition(position);
        controls[index]->object()->SetLocalScale(engine::Vec3(scale));
        controls[index]->alpha = alpha;
    }
    engine::Vec3 At(int index) const { return controls[index]->object()->localPosition(); }

    std::vector<engine::Ref<engine::Sprite>> controls;
};

TEST_F(ControlsConfigTest, WritingAndReadingRestoresWholePlacesAlphaAndScaleUnderTheResolutionsKey) {
    Place(0, {120.7f, -40.9f, 3}, 0.5f, 1.25f);
    Place(1, {-300.2f, 200, 0}, 1, 0.75f);
    // 70000 does not fit in 16 bits: its low 16 bits are 70000 - 65536 = 4464, which is what Read
    // gives back below.
    Place(2, {70000, 10, 0}, 0.25f, 2);
    ControlsConfig::Write(controls);
    // Width and height are joined without a separator: 1920 and 1080 give 19201080.
    ASSERT_TRUE(prefs::Has("controls_19201080"));

    // The stored values are overwritten first, so that the checks below can pass only if Read
    // restores them.
    Place(0, {0, 0, 3}, 1, 1);
    Place(1, {}, 1, 1);
    Place(2, {}, 1, 1);
    ControlsConfig::Read(controls);
    EXPECT_EQ(At(0), engine::Vec3(120, -40, 3));  // toward zero; z stays the control's own
    EXPECT_EQ(At(1), engine::Vec3(-300, 200, 0));
    EXPECT_EQ(At(2).x, 70000 - 65536) << "a place beyond 16 bits wraps";
    EXPECT_FLOAT_EQ(controls[0]->alpha, 0.5f);
    EXPECT_EQ(controls[0]->object()->localScale(), engine::Vec3(1.25f, 1.25f, 0));
    EXPECT_FLOAT_EQ(controls[2]->alpha, 0.25f);

    // Another resolution has no layout: the scene's placement stays.
    engine::UiRoot::SetWindowSize({1280, 720});
    Place(0, {5, 5, 0}, 1, 1);
    ControlsConfig::Read(controls);
    EXPECT_EQ(At(0), engine::Vec3(5, 5, 0));
}

TEST_F(ControlsConfigTest, AnEmptyPlaceInTheListNeitherWritesNorReadsAnEntry) {
    // The gap stands between the two controls: "aim" is third in the list but second in the
    // record, so a gap that used up an entry would shift it.
    std::vector<engine::Ref<engine::Sprite>> withGap{controls[0], {}, controls[1]};
    Place(0, {10, 20, 0}, 1, 1);
    Place(1, {30, 40, 0}, 1, 1);
    ControlsConfig::Write(withGap);
    engine::Bytes expected =
        ControlsConfig::Encode(std::vector<ControlsConfig::Entry>{{"fire", 10, 20, 1, 1}, {"aim", 30, 40, 1, 1}});
    EXPECT_EQ(engine::FromBase64(prefs::GetText("controls_19201080")), expected);
    Place(1, {}, 1, 1);
    ControlsConfig::Read(withGap);
    EXPECT_EQ(At(1), engine::Vec3(30, 40, 0));
}

TEST_F(ControlsConfigTest, TheEarlierFormWithoutMagicMovesTheControlsAndKeepsAlphaAndScale) {
    engine::Bytes old{4, 'f', 'i', 'r', 'e', 7, 0, 0xfe, 0xff};  // "fire", 7, -2
    Place(0, {}, 0.5f, 2);
    // The record has one entry, so only the first control is passed.
    ControlsConfig::Apply(old, std::span(controls).first(1));
    EXPECT_EQ(At(0), engine::Vec3(7, -2, 0));
    EXPECT_FLOAT_EQ(controls[0]->alpha, 0.5f);
    EXPECT_EQ(controls[0]->object()->localScale(), engine::Vec3(2));
}

TEST_F(ControlsConfigTest, DamagedRecordsKeepWhatWasPlacedAndNeverFailTheCaller) {
    engine::Bytes record = ControlsConfig::Encode(
        std::vector<ControlsConfig::Entry>{{"fire", 1, 2, 1, 1}, {"wrong", 3, 4, 1, 1}, {"reload", 5, 6, 1, 1}});
    Place(1, {9, 9, 0}, 1, 1);
    ControlsConfig::Apply(record, controls);
    EXPECT_EQ(At(0), engine::Vec3(1, 2, 0));
    EXPECT_EQ(At(1), engine::Vec3(9, 9, 0)) << "a mismatched name keeps its control's place";
    EXPECT_EQ(At(2), engine::Vec3(5, 6, 0));
    // The mismatch is reported once, with the entry's index and name, and the entries after it are
    // still applied.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("bad name in config [1]wrong")));

    struct Case {
        const char* what;
        std::string stored;
    };
    engine::Bytes shortRecord = ControlsConfig::Encode(std::vector<ControlsConfig::Entry>{{"fire", 11, 12, 1, 1}});
    engine::Bytes cut =
        ControlsConfig::Encode(std::vector<ControlsConfig::Entry>{{"fire", 21, 22, 1, 1}, {"aim", 1, 1, 1, 1}});
    // The three bytes come off the "aim" entry, so "fire" is still whole and is placed before the
    // failure.
    cut.resize(cut.size() - 3);
    for (const Case& c : {Case{"not Base64", "%%%"}, Case{"fewer entries than controls", engine::ToBase64(shortRecord)},
                          Case{"cut inside an entry", engine::ToBase64(cut)}}) {
        prefs::SetText("controls_19201080", c.stored);
        Place(0, {0, 0, 0}, 1, 1);
        // Read swallows the failure that _Read throws for the same stored text.
        EXPECT_NO_THROW(ControlsConfig::Read(controls)) << c.what;
        EXPECT_THROW(ControlsConfig::_Read(controls), ControlsConfig::ReadError) << c.what;
    }
    // This holds only because the cut record is the last case: each pass first moves control 0
    // back to the origin.
    EXPECT_EQ(At(0), engine::Vec3(21, 22, 0)) << "the control placed before the cut stays placed";
}

}  // namespace
}  // namespace velk
