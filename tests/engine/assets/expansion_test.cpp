/*
 * Expands a node that uses a template, overrides inner objects and repeats a child, then compares
 * the result as JSON, which pins the order of keys too.
 */
#include "engine/assets/node_expansion.h"

#include "engine/base/json.h"
#include "engine/base/yaml.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using ExpansionTest = SceneTest;

TEST_F(ExpansionTest, UseWithOverrideAndEachLeavePlainObjects) {
    Value node = *ParseYaml(R"(
use: test/lamp
with: {period: 2, label: ~}
components: {Probe: {color: "#ff0000"}}
override:
  bulb/glass: {tag: cracked, children: [{name: crack}]}
  bulb: {layer: 3}
children:
  - {name: "extra_${n}", position: $at, each: [{n: 1, at: [1, 0, 0]}, {n: 2, at: ~}]}
)",
                            "node.yaml");
    // The null given for the second round's position removes the key, so extra_2 has none, while
    // extra_1 keeps [1,0,0]. The override's layer follows bulb's existing keys.
    EXPECT_EQ(WriteJson(ExpandNode(node)),
              R"({"name":"lamp","tag":"lamp_tag","components":{"Probe":{"speed":2,"mode":"full_speed",)"
              R"("color":"#ff0000"}},"children":[{"name":"bulb","children":[{"name":"glass","tag":"cracked",)"
              R"("children":[{"name":"crack"}]}],"layer":3},{"name":"extra_1","position":[1,0,0]},)"
              R"({"name":"extra_2"}]})");
}

}  // namespace
}  // namespace engine
