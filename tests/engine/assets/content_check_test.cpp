#include "engine/assets/content_check.h"

#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "tests/engine/scene/probe.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
