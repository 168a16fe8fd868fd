/*
 * Dresses a test body from texts of numbers split by semicolons and checks which meshes, armour
 * and hanging pieces it ends up with. The fixture loads a small catalogue and a body from
 * templates; each test calls DressSkin and then reads the body's bones or the dress's own tables.
 * The first field picks the look, and the fields after the second pick clothes.
 */
#include "game/player/look/dress_script.h"

#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/render/mesh_renderer.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// The catalogue of catalogues/test/dressing and a body of the slim look.
class DressScriptTest : public SceneTest {
protected:
    DressScriptTest() {
        engine::Ref<engine::Object> app = engine::Object::Create("app");
        // The object is inactive while it is put together, so that the inventory does not start
        // before its catalogue files are set. SetActive(true) then starts both scripts.
        app->SetActive(false);
        engine::Ref<InventoryScript> inventory = app->Add<InventoryScript>();
        inventory->catalogueFiles = {engine::LoadAsset<Catalogues>("catalogues/test/dressing")};
        app->Add<GameParamsScript>();
        app->SetActive(true);
        body = engine::Instantiate(engine::LoadTemplate("test/dressing/body"));
        dress = body->Get<DressScript>();
    }

    // Gives null for a bone without a renderer, which a test can compare like any mesh.
    std::shared_ptr<engine::Mesh> MeshOf(std::string_view bone) {
        engine::Ref<engine::MeshRenderer> renderer = body->FindDescendant(bone)->Get<engine::MeshRenderer>();
        return renderer ? renderer->mesh : nullptr;
    }
    // Reads the mesh from the template itself, so an equal pointer shows that the body shares the
    // look's mesh.
    std::shared_ptr<engine::Mesh> MeshOfLook(std::string_view look, std::string_view bone) {
        return engine::LoadTemplate(look)->FindDescendant(bone)->Get<engine::MeshRenderer>()->mesh;
    }
    int PiecesOn(std::string_view bone) { return body->FindDescendant(bone)->childCount(); }

    engine::Ref<engine::Object> body;
    engine::Ref<DressScript> dress;
};

TEST_F(DressScriptTest, TheBodyTakesTheShapesOfTheSkinsLookByBoneName) {
    dress->DressSkin("1;0");
    EXPECT_EQ(MeshOf("hips"), MeshOfLook("test/dressing/broad", "hips"));
    EXPECT_EQ(MeshOf("foot"), MeshOfLook("test/dressing/broad", "foot"));
    EXPECT_FLOAT_EQ(body->FindDescendant("head")->localPosition().y, 1);  // 16 model units above the hips

    // Going back to the slim look has to clear the foot that the broad look drew, not just replace
    // the meshes both have.
    dress->DressSkin("0;0");
    EXPECT_EQ(MeshOf("hips"), MeshOfLook("test/dressing/slim", "hips"));
    EXPECT_EQ(MeshOf("foot"), nullptr) << "the slim look draws no foot";
}

TEST_F(DressScriptTest, ArmourOfOneSetMakesItsKindAndClothesHangOnTheirBones) {
    const struct {
        std::string text;
        ArmorDescObj::SetKind kind;
        int armour;
    } cases[] = {
        {"0;0;0;1;2", ArmorDescObj::SetKind::Set1, 3},
        {"0;0;0;1;3", ArmorDescObj::SetKind::None, 3},  // boots of another set
        {"0;0;4;1;2", ArmorDescObj::SetKind::None, 2},  // a cap is no armour
        {"0;0;-1;-1;-1", ArmorDescObj::SetKind::None, 0},
    };
    for (const auto& [text, kind, armour] : cases) {
        dress->DressSkin(text);
        EXPECT_EQ(dress->setKind, kind) << text;
        EXPECT_EQ(std::count_if(dress->ado.begin(), dress->ado.end(), [](const auto& piece) { return piece; }), armour)
            << text;
    }
    dress->DressSkin("0;0;0;1;2");
    // The loop above has dressed the body four times, so a frame passes before the children of its
    // bones are counted.
    RunFrames(1);
    EXPECT_EQ(PiecesOn("head"), 1);
    EXPECT_EQ(PiecesOn("foot"), 2) << "one boot for each foot place";
    EXPECT_TRUE(dress->clothesTypeGO[static_cast<int>(ClothesPlace::Bn_L_Foot01)]);
    EXPECT_TRUE(dress->clothesTypeGO[static_cast<int>(ClothesPlace::Bn_R_Foot01)]);
}

TEST_F(DressScriptTest, AMissingPieceFallsBackToTheSkinsOwnAndTheSameTextChangesNothing) {
    dress->DressSkin("1;0;-1;77");
    RunFrames(1);
    EXPECT_EQ(PiecesOn("head"), 1) << "the broad look's own cap";
    engine::Ref<engine::Object> cap = dress->clothesTypeGO[static_cast<int>(ClothesPlace::head_Bn_Head01)];
    dress->DressSkin("1;0;-1;77");
    RunFrames(1);
    // The same object, not merely another cap like it: dressing again with an unchanged text must
    // not rebuild the pieces.
    EXPECT_EQ(dress->clothesTypeGO[static_cast<int>(ClothesPlace::head_Bn_Head01)], cap);

    dress->DressSkin("0;0;-1");
    RunFrames(1);
    EXPECT_EQ(PiecesOn("head"), 0) << "the slim look has no piece of its own";
}

// Two fields for the skin and seven for clothes make nine. The 0 in the tenth would be armour if
// it were read in the helmet's place, so an empty ado[0] shows that it was dropped.
TEST_F(DressScriptTest, MoreThanSevenClothesFieldsAreNotRead) {
    dress->DressSkin("0;0;-1;-1;-1;-1;-1;-1;-1;0");
    EXPECT_FALSE(dress->ado[0]);
}

}  // namespace
}  // namespace velk
