#include "game/inventory_ui/weapons_room.h"

#include "engine/scene/object.h"
#include "game/backend/content_delivery.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using Kind = WeaponsRoom::ItemPreviewType;

// The game's catalogues: weapon 0 is the pistol, 5 the rifle, 16 the knife, whose skins 3 (Ember) and 66 (Plasma
// Edge) each add an extra model to the blade.
class WeaponsRoomTest : public SceneTest {
protected:
    WeaponsRoomTest() {
        Velk::RM.charWeaponsGO.Clear();
        app = engine::Object::Create("app");
        app->SetActive(false);
        app->Add<ObjectsHolderScript>();
        catalogue = app->Add<InventoryScript>();
        catalogue->catalogueFiles = {engine::LoadAsset<Catalogues>("catalogues/weapons"),
                                     engine::LoadAsset<Catalogues>("catalogues/weapon_skins")};
        profile = app->Add<GameParamsScript>();
        engine::Ref<engine::Object> server = engine::Object::Create("server", app);
        server->Add<ServerScript>();
        delivery = server->Add<ContentDelivery>();
        app->SetActive(true);
        profile->Init();
        engine::Ref<engine::Object> place = engine::Object::Create("weapons_room");
        place->SetActive(false);
        room = place->Add<WeaponsRoom>();
        room->turntable = engine::Object::Create("turntable", place);
        room->camera = engine::Object::Create("camera", place)->Add<engine::Camera>();
        place->SetActive(true);
    }
    ~WeaponsRoomTest() override { Velk::RM.charWeaponsGO.Clear(); }

    std::size_t Made() const { return room->turntable->childList().size(); }
    bool Shown(Kind kind, int id) {
        engine::Ref<engine::Object> model = room->CachedModel(kind, id);
        return model && model->activeSelf();
    }
    int Count(std::string_view name) {
        int found = 0;
        std::vector<engine::Object*> open{room->turntable.get()};
        while (!open.empty()) {
            engine::Object* at = open.back();
            open.pop_back();
            if (at->name() == name) ++found;
            for (engine::Object* child : at->childList()) open.push_back(child);
        }
        return found;
    }
    /// The active extra models on the knife's blade, by name.
    std::vector<std::string> Extras() {
        std::vector<std::string> names;
        engine::Ref<engine::Object> knife = room->CachedModel(Kind::Weapon, 16);
        for (const char* name : {"plasma_edge", "ember_glow"}) {
            engine::Ref<engine::Object> found = knife ? knife->FindDescendant(name) : nullptr;
            if (found && found->active()) names.push_back(name);
        }
        return names;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<ContentDelivery> delivery;
    engine::Ref<WeaponsRoom> room;
};

// While the content downloads nothing is made: a newer request of the same kind replaces the older one, asking twice
// makes one model, and a routine of another kind finishes and keeps its model hidden.
TEST_F(WeaponsRoomTest, ModelsWaitForTheDownloadsAndAreMadeOncePerKindAndNumber) {
    delivery->loadingMap = true;
    room->onSelectWeapon(0);
    RunFrames(2);
    EXPECT_FALSE(room->CachedModel(Kind::Weapon, 0));
    EXPECT_TRUE(room->instantiateProcess().Alive());
    EXPECT_EQ(room->instantiateProcess().alias(), "weaponInstantiation");
    room->onSelectWeapon(5);
    room->onSelectWeapon(5);
    EXPECT_EQ(room->CurrentWeaponId(), 5);
    delivery->loadingMap = false;
    RunFrames(2);
    EXPECT_FALSE(room->CachedModel(Kind::Weapon, 0)) << "the pistol's request was cancelled by the rifle's";
    EXPECT_TRUE(Shown(Kind::Weapon, 5));
    EXPECT_EQ(Made(), 1u);

    // The pistol waits again; a charm asked for meanwhile runs beside it, and the pistol is kept, hidden.
    delivery->loadingMap = true;
    room->onSelectWeapon(0);
    EXPECT_FALSE(Shown(Kind::Weapon, 5));
    room->OnSelectBreloque(9);
    EXPECT_EQ(room->CurrentWeaponId(), -1);
    delivery->loadingMap = false;
    RunFrames(2);
    ASSERT_TRUE(room->CachedModel(Kind::Weapon, 0));
    EXPECT_FALSE(Shown(Kind::Weapon, 0));
    EXPECT_TRUE(Shown(Kind::Breloque, 9));

    // Made models are only switched on and off.
    room->onSelectWeapon(5);
    EXPECT_TRUE(Shown(Kind::Weapon, 5));
    EXPECT_FALSE(Shown(Kind::Breloque, 9));
    EXPECT_EQ(Made(), 3u);
    room->ShowItemObject(-1, Kind::Weapon);
    EXPECT_FALSE(Shown(Kind::Weapon, 5));
    EXPECT_TRUE(TakeErrors().empty());

    EXPECT_EQ(room->GetCachedStruct(static_cast<Kind>(7)).currentItemId, -1);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

// Each skin wears its own extra model, however often the preview goes back and forth between them.
TEST_F(WeaponsRoomTest, EachSkinShowsItsOwnExtraModel) {
    room->ChangeUpgrade(16, 0, 66);
    EXPECT_EQ(Extras(), std::vector<std::string>{"plasma_edge"});
    room->ChangeUpgrade(16, 0, 3);
    EXPECT_EQ(Extras(), std::vector<std::string>{"ember_glow"});
    room->ChangeUpgrade(16, 0, 66);
    EXPECT_EQ(Extras(), std::vector<std::string>{"plasma_edge"});
    room->ChangeUpgrade(16, 0, 64);  // Jade has none
    EXPECT_TRUE(Extras().empty());
    room->ChangeUpgrade(16, 0, 3);
    EXPECT_EQ(Extras(), std::vector<std::string>{"ember_glow"});
    for (const char* name : {"plasma_edge", "ember_glow"}) EXPECT_EQ(Count(name), 1) << name << " is made once";
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace velk
