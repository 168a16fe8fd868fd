#include "engine/base/yaml.h"
#include "engine/widgets/sprite.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using SpriteCheckTest = SceneTest;

TEST_F(SpriteCheckTest, ANameThatTheAtlasLacksIsReportedWithItsFileAndLine) {
    Value node = *ParseYaml(R"(components:
  Sprite: {atlas: textures/ui/widgets, sprite: pannel}
  Button: {hoverSprite: panel, pressedSprite: nope}
children:
  - components: {Sprite: {atlas: textures/ui/widgets, sprite: $shape}}
override:
  edge: {components: {Sprite: {atlas: textures/ui/widgets, sprite: circel}}}
)",
                            "screen.yaml");
    CheckSpriteNames(node);
    EXPECT_THAT(TakeErrors(),
                ElementsAre("screen.yaml:2: Sprite.sprite: there is no sprite \"pannel\" in textures/ui/widgets",
                            "screen.yaml:3: Button.pressedSprite: there is no sprite \"nope\" in textures/ui/widgets",
                            "screen.yaml:7: Sprite.sprite: there is no sprite \"circel\" in textures/ui/widgets"));
}

}  // namespace
}  // namespace engine
