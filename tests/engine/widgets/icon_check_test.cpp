#include "engine/assets/node_expansion.h"
#include "engine/base/yaml.h"
#include "engine/widgets/label.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using IconCheckTest = SceneTest;

TEST_F(IconCheckTest, AWordThatTheIconsLackIsReportedWhereItWasWrittenAndOnlyThere) {
    Value node = *ParseYaml(R"(components:
  Label: {text: "home hom", font: icons}
children:
  - components: {Label: {text: hom, font: regular}}
  - use: widgets/primary_button
    with: {icon: play_arow}
  - use: widgets/primary_button
  - use: widgets/secondary_button
    with: {icon: close}
)",
                            "screen.yaml");
    CheckIconNames(ExpandNode(node), "screen.yaml");
    EXPECT_THAT(TakeErrors(), ElementsAre("screen.yaml:2: there is no icon \"hom\" in config/icons",
                                          "screen.yaml:6: there is no icon \"play_arow\" in config/icons"));
}

}  // namespace
}  // namespace engine
