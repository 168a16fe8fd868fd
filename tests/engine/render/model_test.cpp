/*
 * Checks the way from a model's text to objects on the screen: bones become a tree of objects,
 * boxes become meshes split into submeshes by material, and faults are reported with their line.
 * Some tests load content such as "test/figure" and "lit_yard", so their expected numbers depend
 * on those assets; others parse YAML written in the test. The last one checks that a scene file
 * fills the global RenderSettings and that the next scene replaces them.
 */
#include "engine/render/model.h"
#include "engine/assets/templates.h"
#include "engine/base/yaml.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using ModelTest = RenderTest;

TEST_F(ModelTest, AModelKeyGivesAnObjectForEachBone) {
    Ref<Object> figure = Instantiate(LoadTemplate("test/figure"));
    ASSERT_TRUE(figure);
    Ref<Object> body = figure->Find("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->parent(), figure);
    EXPECT_EQ(figure->Find("body/head")->parent(), body);
    // FindDescendant() finds a bone by name at any depth, while Find() above is given the path
    // from the figure.
    EXPECT_EQ(figure->FindDescendant("hand")->localPosition(), Vec3(0.75f, 0.75f, 0));
    EXPECT_NEAR(EulerAngles(figure->FindDescendant("head")->localRotation()).y, 45, 1e-3f);
    EXPECT_TRUE(figure->Find("badge"));
    EXPECT_EQ(figure->FindDescendant("head")->layer(), 3);
    EXPECT_FALSE(figure->FindDescendant("hand")->Get<MeshRenderer>());

    Ref<MeshRenderer> renderer = body->Get<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    EXPECT_EQ(renderer->sharedMaterials().size(), 2u);
    // Six sides with four vertices each, as sides do not share corners. A side is 6 indices, so
    // the two textured ones make 12 and the other four 24.
    EXPECT_EQ(renderer->mesh->vertexCount(), 24);
    EXPECT_EQ(renderer->mesh->indices(0).size(), 12u);  // front and back are textured
    EXPECT_EQ(renderer->mesh->indices(1).size(), 24u);
    EXPECT_EQ(renderer->mesh->bounds().min, Vec3(-0.5f, 0, -0.5f));
    EXPECT_EQ(renderer->mesh->bounds().max, Vec3(0.5f, 1, 0.5f));
}

TEST_F(ModelTest, FacesShowTheirRegionsAndColours) {
    Ref<Object> figure = Instantiate(LoadTemplate("test/figure"));
    Ref<Camera> camera = AddCamera({0, 0.25f, 3});
    camera->object()->LookAt({0, 0.25f, 0});
    EXPECT_EQ(Draw().At(32, 32), Color::FromBytes(255, 0, 0));
    camera->object()->SetPosition({0, 0.25f, -3});
    camera->object()->LookAt({0, 0.25f, 0});
    EXPECT_EQ(Draw().At(32, 32), Color::FromBytes(0, 0, 255));
    // Slightly off the vertical: looking straight down, the view would be parallel to the up axis
    // and its roll undefined.
    camera->object()->SetPosition({0, 3, 0.01f});
    camera->object()->LookAt({0, 0, 0});
    Picture above = Draw();
    EXPECT_EQ(above.At(32, 32), Color::FromBytes(255, 255, 0));  // the head
    EXPECT_EQ(above.At(44, 44), Color::FromBytes(0, 255, 0));    // a corner of the body's top
}

TEST_F(ModelTest, TeamBoxesMakeAThirdSubmeshThatTheSecondMaterialDrawsUntilOneIsGiven) {
    const char* text = R"(shader: unlit
unit: 1
bones:
  - name: body
    boxes:
      - {size: [1, 1, 1], color: "#ff0000"}
      - {size: [1, 1, 1], offset: [0, 2, 0], color: "#808080", team: true}
  - {name: leg, parent: body, boxes: [{size: [1, 1, 1]}]}
)";
    std::shared_ptr<Model> model = Model::Read(*ParseYaml(text, "team.yaml"), "team");
    ASSERT_TRUE(model);
    const Mesh& body = *model->bones()[0].mesh;
    // Submesh 0 is for textured faces, 1 for plain ones and 2 for team boxes. Each of the two
    // boxes has 6 sides of 6 indices, hence 36 in both 1 and 2.
    EXPECT_EQ(body.submeshCount(), 3);
    EXPECT_EQ(body.indices(1).size(), 36u);
    EXPECT_EQ(body.indices(2).size(), 36u);
    EXPECT_EQ(model->bones()[1].mesh->submeshCount(), 2) << "a bone without team boxes";

    Ref<Object> figure = Object::Create("figure");
    Ref<MeshRenderer> renderer = figure->Add<MeshRenderer>();
    renderer->mesh = model->bones()[0].mesh;
    renderer->SetSharedMaterials(model->materials());
    Ref<Camera> camera = AddCamera({0, 2, -3});
    camera->object()->LookAt({0, 2, 0});
    // The camera is level with the box at height 2, the team box. No third material is set yet, so
    // the second one draws it in its own grey, 128.
    Color plain = Draw().At(32, 32);
    EXPECT_EQ(plain, Color::FromBytes(128, 128, 128)) << "drawn like the other plain faces";
    // A copy, because the model's materials are shared and recolouring the original would tint the
    // plain boxes as well.
    auto blue = std::make_shared<Material>(*model->materials()[1]);
    blue->SetColor(Color::FromBytes(0, 0, 255));
    renderer->SetSharedMaterials({model->materials()[0], model->materials()[1], blue});
    // The material's colour multiplies the box's own: 128/255 times full blue gives (0, 0, 128).
    EXPECT_EQ(Draw().At(32, 32), Color::FromBytes(0, 0, 128));
    camera->object()->SetPosition({0, 0, -3});
    camera->object()->LookAt({0, 0, 0});
    EXPECT_EQ(Draw().At(32, 32), Color::FromBytes(255, 0, 0)) << "the other boxes keep their colour";
}

TEST_F(ModelTest, AFaultyModelNamesItsLine) {
    const char* text = R"(bones:
  - name: body
    boxes:
      - {size: [1, 0, 1], shine: 1}
  - {name: arm, parent: leg}
  - {name: hand, boxes: [{size: 1, uv: [0, 0]}]}
  - {name: body}
unit: 0
)";
    EXPECT_FALSE(Model::Read(*ParseYaml(text, "bad.yaml"), "bad"));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("bad.yaml:8: a model's unit must be above 0",
                                                   "bad.yaml:4: a model has no key \"shine\" here",
                                                   "bad.yaml:4: a box needs a size above 0 on each axis",
                                                   "bad.yaml:5: there is no earlier bone \"leg\"",
                                                   "bad.yaml:6: a texture region needs the model's texture",
                                                   "bad.yaml:7: a second bone is named \"body\""));
}

TEST_F(ModelTest, ASceneFileSetsTheLightTheFogAndTheSky) {
    LoadScene("lit_yard");
    RunFrames();
    ASSERT_TRUE(Camera::main());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::sun, FindObject("sun")->Get<Light>());

    Picture picture = Draw();
    // Row 0 is open sky, row 20 lies near the horizon where fog takes over, and row 63 is the
    // ground close to the camera.
    Color sky = picture.At(32, 0), horizon = picture.At(32, 20), near = picture.At(2, 63);
    EXPECT_GT(sky.b, sky.r + 0.2f) << Describe(sky);
    EXPECT_NEAR(horizon.r, RenderSettings::fogColor.r, 0.03f) << Describe(horizon);
    EXPECT_GT(near.g, near.r + 0.2f) << Describe(near);  // the field, lit and clear of fog

    // The settings are global, so fog or sky left from the first scene would show here if loading
    // did not reset them.
    LoadScene("probes");
    RunFrames();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FALSE(RenderSettings::skybox);
}

}  // namespace
}  // namespace engine
