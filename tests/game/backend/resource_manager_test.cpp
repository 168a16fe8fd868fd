/*
 * Checks how pictures get from content bundles to the code that asks for them, through the caching
 * loaders and the resource manager. A loader calls its function on the first look-up of an index
 * and keeps what it finds, but not a miss, so a picture can turn up once its bundle has loaded.
 * Bundles are requested with require and are there after a few frames, so tests run frames before
 * looking. The resource manager is the global Velk::RM, which the fixture resets after each test.
 */
#include "game/backend/resource_manager.h"

#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/backend/asset_holders.h"
#include "game/backend/content_delivery.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"
#include "tests/support/scene_test.h"
#include "tools/bake/file_formats.h"

namespace velk {
namespace {

using Texture = std::shared_ptr<engine::Texture>;

Texture Picture() { return engine::Texture::FromPixels({1, 1}, {255, 255, 255, 255}); }

TEST(PrefabLoaderTest, AMissingAssetIsAskedForAgainAndAPresentOneOnce) {
    int asked = 0;
    Texture present = Picture();
    TextureLoader loader([&](int index) {
        ++asked;
        return index == 1 ? present : nullptr;
    });
    EXPECT_FALSE(loader[0]);
    EXPECT_FALSE(loader[0]);
    // A null result isn't kept, so two look-ups of index 0 ask twice; index 1 is asked for once,
    // which makes 3 in total.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(loader[1], present);
    EXPECT_EQ(loader[1], present);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(loader.Contains(1));
    EXPECT_FALSE(loader.Contains(0));
    // The length is the number of indices the loader covers, not how many assets it holds.
    EXPECT_EQ(loader.Length(), 300);

    // A preset nothing is kept as an answer until the loader is cleared.
    loader.Preset(0, nullptr);
    EXPECT_TRUE(loader.Contains(0));
    EXPECT_FALSE(loader[0]);
    EXPECT_EQ(asked, 3);
    loader.Clear();
    EXPECT_FALSE(loader.Contains(0));
    EXPECT_FALSE(loader.Contains(1));
    std::vector<Texture> list{nullptr, present};
    // Null entries of a list are skipped, unlike the single Preset above, so index 0 stays open to
    // be asked for.
    loader.Preset(std::span<const Texture>(list));
    EXPECT_FALSE(loader.Contains(0));
    EXPECT_TRUE(loader.Contains(1));
}

/// The resource manager over a content delivery whose package "Icons" holds a picture "item_medkit", and a
/// menu bundle "Assets2" whose holder brings the league pictures and the coins.
class ResourceManagerTest : public SceneTest {
protected:
    ResourceManagerTest() {
        // Four pixels of 4 bytes each make the 16 bytes.
        std::string png = bake::EncodePng({2, 2}, std::vector<std::uint8_t>(16, 200));
        Write("templates/bundles/test_icons/items/item_medkit.png", png);
        for (const char* name : {"rank_0", "rank_1", "rank_2", "coin_silver", "coin_gold", "money_0", "money_1",
                                 "money_2", "money_3", "money_4"}) {
            Write(std::string("templates/bundles/test_menu/") + name + ".png", png);
        }
        Write("templates/bundles/test_menu/Assets2.yaml", R"(name: Assets2
components:
  AssetsScript2:
    ligaTex: [templates/bundles/test_menu/rank_0, templates/bundles/test_menu/rank_1, templates/bundles/test_menu/rank_2]
    moneyIcon: [templates/bundles/test_menu/money_0, templates/bundles/test_menu/money_1, templates/bundles/test_menu/money_2,
                templates/bundles/test_menu/money_3, templates/bundles/test_menu/money_4]
    silverCoinIcon: templates/bundles/test_menu/coin_silver
    goldCoinIcon: templates/bundles/test_menu/coin_gold
)");
        // The files are written before the folder is added to the content, and the delivery is set
        // up last, so the paths in its entries can be found when a test requires them.
        seeing = engine::IncludeContentFolder(folder.path());
        engine::Ref<engine::Object> server = engine::Object::Create("server");
        server->Add<ServerScript>();
        delivery = server->Add<ContentDelivery>();
        delivery->downloadInfo = {
            {.name = "Assets2", .path = "test_menu", .kind = DownloadInfoKind::bundle, .isAsyncDownload = true},
            {.name = "Icons", .path = "test_icons", .kind = DownloadInfoKind::package},
        };
    }
    // Velk::RM outlives the test; without this reset, its icons and preset loaders would carry
    // over into the next one.
    ~ResourceManagerTest() override { Velk::RM = ResourceManager(); }

    void Write(const std::string& name, std::string_view text) { engine::WriteFile(folder.path() / name, text); }

    engine::TemporaryFolder folder;
    // Members are destroyed in reverse order, so this subscription ends before the folder it was
    // made for is deleted.
    engine::Subscription seeing;
    engine::Ref<ContentDelivery> delivery;
};

TEST_F(ResourceManagerTest, APictureComesFromALoadedBundleOnlyAndIsTriedAgainOnceItHasCome) {
    int asked = 0;
    TextureLoader loader([&asked](int) {
        ++asked;
        return ResourceManager::LoadTexture("Assets/Icons/item_medkit.png");
    });
    // The package hasn't been required yet, so this look-up misses. As the miss isn't kept, the
    // look-up after the frames asks again and succeeds, which makes 2 calls; the third is answered
    // from the loader.
    EXPECT_FALSE(loader[3]);
    delivery->require("Icons");
    RunFrames(3);
    Texture found = loader[3];
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filter, engine::Texture::Filter::Linear);
    EXPECT_EQ(loader[3], found);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(ResourceManager::LoadTexture("item_nothing"));
}

TEST_F(ResourceManagerTest, TheMenuHolderHandsOverItsIconsWhichStayOnceItIsGone) {
    ResourceManager& rm = Velk::RM;
    EXPECT_FALSE(rm.minASS2);
    EXPECT_FALSE(rm.ligaTexForRating(-1));
    rm.UnloadASS2();  // before the menu bundle is there: nothing to do, and no fault
    delivery->require("Assets2");
    RunFrames(3);
    ASSERT_TRUE(Velk::ASS2);
    EXPECT_TRUE(rm.minASS2);
    ASSERT_EQ(rm.ligaTex.size(), 3u);
    EXPECT_EQ(rm.ligaTexForRating(-1), rm.ligaTex[0]);  // without a profile, the lowest rank

    rm.UnloadASS2();
    RunFrames(1);
    EXPECT_FALSE(Velk::ASS2);
    EXPECT_FALSE(delivery->findInfo("Assets2")->ready);
    // The manager shares ownership of the textures, so they stay after the holder and its bundle
    // have gone, and minASS2 goes on saying that they are there.
    EXPECT_EQ(rm.ligaTex.size(), 3u);
    EXPECT_TRUE(rm.minASS2);
}

TEST_F(ResourceManagerTest, TheIconOfAnItemValueFollowsItsKind) {
    delivery->require("Assets2");
    RunFrames(3);
    ResourceManager& rm = Velk::RM;
    Texture weapon = Picture(), skin = Picture();
    rm.inventarWeaponsTex.Preset(5, weapon);
    rm.inventarWeaponsSkinTex.Preset(12, skin);
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    profile->weaponsCurrentSkin.resize(8);
    profile->weaponsCurrentSkin[5].fill(-1);
    // Weapon 5 wears skin 12, so its icon with offset 0 is the skin's picture; an offset of -1
    // asks for the plain weapon.
    profile->weaponsCurrentSkin[5][0] = 12;

    struct Case {
        FastInventar item;
        int offset;
        Texture expected;
    };
    // For money the offset picks the picture: -1 is the silver coin, 2 is entry 2, and 9 is held
    // to the last of five entries, 4. Kinds without a picture and a negative weapon number give
    // null.
    const Case cases[] = {
        {{InventarType::Coin, 0}, 0, rm.goldCoinIcon},  {{InventarType::Money, 0}, -1, rm.silverCoinIcon},
        {{InventarType::Money, 0}, 2, rm.moneyIcon[2]}, {{InventarType::Money, 0}, 9, rm.moneyIcon[4]},
        {{InventarType::Weapons, 5}, 0, skin},          {{InventarType::Weapons, 5}, -1, weapon},
        {{InventarType::WeaponSkin, 12}, 0, skin},      {{InventarType::Avatar, 0}, 0, nullptr},
        {{InventarType::None, 0}, 0, nullptr},          {{InventarType::Weapons, -1}, 0, nullptr},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(rm.getTextureByFI(test.item, test.offset), test.expected)
            << static_cast<int>(test.item.type) << " " << test.item.num << " " << test.offset;
    }
    // The expected icons are read from the manager itself, so without this check two missing coin
    // icons would match as null and pass.
    EXPECT_TRUE(rm.goldCoinIcon && rm.silverCoinIcon);
}

TEST_F(ResourceManagerTest, PrecachingSomethingThatIsNoWeaponIsLogged) {
    Velk::RM.Precache({InventarType::Items, 3});
    // The kind is right here but the number is past the weapons, so it gets a different message
    // from the item above.
    Velk::RM.Precache({InventarType::Weapons, 250});
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Cant precache ")) << errors[0];
    EXPECT_EQ(errors[1], "Cant Precache: 250");
}

}  // namespace
}  // namespace velk
