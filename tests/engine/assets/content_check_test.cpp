/*
 * Writes faulty content into a temporary folder, includes that folder beside the ordinary test
 * content and runs the check over everything. The errors collected by the fixture are then
 * compared with a full list, so a fault that goes unreported and an extra report both fail the
 * test. The first test covers wrong names and values, the second covers needed fields left empty.
 */
#include "engine/assets/content_check.h"

#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "tests/engine/scene/probe.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

/// Shows nothing without a widget and a list of clips, which content must give it.
struct NeedyProbe : Component {
    static void Describe(Type<NeedyProbe>& type) {
        // Needed applies to the field named just before it, so widget and clips are required while
        // label may stay empty.
        type.Base<Component>()
            .Field("widget", &NeedyProbe::widget)
            .Needed()
            .Field("clips", &NeedyProbe::clips)
            .Needed()
            .Field("label", &NeedyProbe::label);
    }

    Ref<Object> widget;
    std::vector<std::string> clips;
    std::string label;
};

// Adds no fields of its own. It shows that the needed marks come down through Base and that the
// error names the derived type, not the one that declared the field.
struct NeedierProbe : NeedyProbe {
    static void Describe(Type<NeedierProbe>& type) { type.Base<NeedyProbe>(); }
};

using testing::HasSubstr;
using testing::UnorderedElementsAre;

using ContentCheckTest = SceneTest;

TEST_F(ContentCheckTest, EachFaultNamesItsFileLineAndName) {
    TemporaryFolder folder;
    WriteFile(folder.path() / "scenes/faulty_scene.yaml", R"(- name: one
  components:
    Probe: {sped: 1}
- {name: two, components: {Prob: {}}}
- {name: three, components: {Probe: {partner: ./nobody}}}
- {name: four, colour: red}
- {use: test/missing, name: five}
- {use: test/probe_pair, with: {sped: 3}}
- {name: six, components: {Probe: {speed: fast, fired: Probe.Shout}}}
- {use: test/probe_pair, override: {nobody: {tag: x}}}
- {name: seven, layer: 32, active: yes, position: [1, 2]}
)");
    // The template names itself, so the check has to notice the loop instead of expanding it
    // without end.
    WriteFile(folder.path() / "templates/faulty_loop.yaml", "use: faulty_loop\n");
    WriteFile(folder.path() / "templates/faulty_template.yaml", "name: x\ncomponents:\n  Probe: {mode: sideways}\n");
    WriteFile(folder.path() / "config/faulty_type.yaml", "type: WideProbeSetings\ncount: 1\n");
    WriteFile(folder.path() / "config/faulty_field.yaml", "type: WideProbeSettings\ncount: 1\nwidht: 2\n");
    Subscription including = IncludeContentFolder(folder.path());

    CheckAllContent();
    EXPECT_THAT(
        TakeErrors(),
        UnorderedElementsAre(HasSubstr("scenes/faulty_scene.yaml:3: Probe has no field \"sped\""),
                             HasSubstr("scenes/faulty_scene.yaml:4: there is no component \"Prob\""),
                             HasSubstr("scenes/faulty_scene.yaml:5: Probe.partner: expected an object that exists, "
                                       "not \"./nobody\""),
                             HasSubstr("scenes/faulty_scene.yaml:6: an object has no key \"colour\""),
                             HasSubstr("scenes/faulty_scene.yaml:7: there is no template \"test/missing\""),
                             HasSubstr("scenes/faulty_scene.yaml:8: the template has no parameter \"sped\""),
                             HasSubstr("scenes/faulty_scene.yaml:9: Probe.speed: expected a number, not \"fast\""),
                             HasSubstr("scenes/faulty_scene.yaml:9: Probe.fired: expected a handler that exists, "
                                       "not \"Probe.Shout\""),
                             HasSubstr("scenes/faulty_scene.yaml:10: there is no object \"nobody\" to override"),
                             HasSubstr("scenes/faulty_scene.yaml:11: layer: expected a layer from 0 to 31, not \"32\""),
                             HasSubstr("scenes/faulty_scene.yaml:11: active: expected true or false, not \"yes\""),
                             HasSubstr("scenes/faulty_scene.yaml:11: position: expected a list of 3 numbers, "
                                       "not \"[1,2]\""),
                             HasSubstr("templates/faulty_loop.yaml:1: a template uses itself"),
                             HasSubstr("templates/faulty_template.yaml:3: Probe.mode: expected one of its choices, "
                                       "not \"sideways\""),
                             HasSubstr("config/faulty_type.yaml:1: there is no type \"WideProbeSetings\""),
                             HasSubstr("config/faulty_field.yaml:3: WideProbeSettings has no field \"widht\"")));
}

// An empty list counts as unset, which is why "nothing" is reported for clips although it writes
// the key. "no_clips" is reported for clips alone, since its widget is filled.
TEST_F(ContentCheckTest, AFieldThatIsNeededToShowSomethingAndIsLeftEmptyIsNamedWithItsPlace) {
    TemporaryFolder folder;
    WriteFile(folder.path() / "scenes/needs_scene.yaml",
              R"(- {name: shown, components: {NeedyProbe: {widget: ., clips: [a]}}}
- {name: no_clips, components: {NeedyProbe: {widget: ., label: x}}}
- {name: nothing, components: {NeedierProbe: {clips: []}}}
- {use: test/needs_part, with: {clips: [b]}}
- {use: test/needs_part}
)");
    // A piece that gets its clip from where it is used is judged there.
    WriteFile(folder.path() / "templates/test/needs_part.yaml", R"(part: true
params: {clips: null}
name: part
components:
  NeedyProbe: {widget: ., clips: $clips}
)");
    WriteFile(folder.path() / "templates/test/needs_whole.yaml",
              "name: whole\ncomponents:\n  NeedyProbe: {clips: [c]}\n");
    Subscription including = IncludeContentFolder(folder.path());

    CheckAllContent();
    // Five errors are expected. The fourth, for the part used without clips, is matched without a
    // place. Its text also fits the first error, but the matcher pairs each error with a different
    // expectation, so both must be present.
    EXPECT_THAT(TakeErrors(),
                UnorderedElementsAre(HasSubstr("scenes/needs_scene.yaml:2: NeedyProbe.clips is set by no content"),
                                     HasSubstr("scenes/needs_scene.yaml:3: NeedierProbe.widget is set by no content"),
                                     HasSubstr("scenes/needs_scene.yaml:3: NeedierProbe.clips is set by no content"),
                                     HasSubstr("NeedyProbe.clips is set by no content"),
                                     HasSubstr("templates/test/needs_whole.yaml:3: NeedyProbe.widget is set by no "
                                               "content")));
}

}  // namespace
}  // namespace engine
