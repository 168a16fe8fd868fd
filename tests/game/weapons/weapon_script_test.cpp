/*
 * Exercises held weapons, their skins and modifications, dropped weapons, usable items and kill
 * counters against the real catalogues and templates. A test may first append its own
 * modifications; Held then switches the inventory on, makes the weapon from its template, gives it
 * a setup and calls Prepare, which turns the table row and the setup into numbers and parts.
 * SetView afterwards chooses the first-person or the third-person model, and the tests look at
 * what is shown there. A setup has seven slots with -1 for an empty one, the skin first and the
 * kill counter last. Frames must run before removals can be seen.
 */
#include "game/weapons/weapon_script.h"

#include "engine/animation/clip_player.h"
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "game/backend/asset_holders.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/fps_camera.h"
#include "game/weapons/magic_items.h"
#include "game/weapons/pickups.h"
#include "game/weapons/projectiles/net_grenade.h"
#include "game/weapons/skin_effects.h"
#include "game/weapons/stat_track.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_variants.h"
#include "game/world/scene_effects.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// Counts the bullets that a weapon starts.
struct BulletCounter : engine::Component {
    static void Describe(engine::Type<BulletCounter>& type) {
        // Answers the message that starts a bullet's trace, so a shot is counted without any
        // target to hit.
        type.Base<engine::Component>().Message("DoTraceDamage", &BulletCounter::Fired);
    }
    void Fired() { ++fired; }
    // Static so that the shots of separate bullet objects add up in one number. It outlives each
    // test and must be set back to 0 before counting.
    static inline int fired = 0;
};

/// The game's own catalogue and weapon table, with three modifications of its own after the catalogue's skins.
class WeaponScriptTest : public SceneTest {
protected:
    WeaponScriptTest() {
        BulletCounter::fired = 0;
        holder = engine::Object::Create("inventory");
        // Inactive while the catalogues are filled in, so the inventory does not wake without
        // them. Held, or the test itself, switches it on.
        holder->SetActive(false);
        inventory = holder->Add<InventoryScript>();
        // The order settles the skin ids: the catalogue's skins come before the test's own, which
        // AddMod relies on for its sum. The list shares the mods pointer, so entries appended
        // later are seen through it.
        inventory->catalogueFiles = {engine::LoadAsset<Catalogues>("catalogues/weapons"),
                                     engine::LoadAsset<Catalogues>("catalogues/weapon_skins"),
                                     engine::LoadAsset<Catalogues>("catalogues/items"), mods};
    }

    /// A new modification of that kind, with its records, at the end of the skin registry; its id.
    template <class Descriptor>
    int AddMod(WeaponUpgradeGroup group, std::vector<WSkinDescObj::WeaponUpgradeRecord> records,
               std::function<void(Descriptor&)> setUp = {}) {
        // The tests add their modifications before Held wakes the inventory, so that they are
        // present when it first reads its catalogues.
        auto mod = std::make_shared<Descriptor>();
        mod->group = group;
        mod->upgradeTypes = std::move(records);
        // The default is an empty function, and calling one of those would throw.
        if (setUp) setUp(*mod);
        mods->weaponSkins.push_back(mod);
        auto catalogue = engine::LoadAsset<Catalogues>("catalogues/weapon_skins");
        // The id is the place in the joined registry. If the catalogue held 100 skins, the first
        // modification would get 100 + 1 - 1 = 100 and the second 101.
        return static_cast<int>(catalogue->weaponSkins.size() + mods->weaponSkins.size()) - 1;
    }

    // The name picks the template and the number picks the table row; the two are independent, and
    // the carbine is held with rows 0 and 18. The setup is copied, so changing a script's
    // currentSetup leaves the caller's value alone.
    engine::Ref<WeaponScript> Held(const std::string& name, int weaponId, WeaponSetup setup = kEmptySetup) {
        // Must come before Prepare, which needs the inventory's tables.
        holder->SetActive(true);
        engine::Ref<engine::Object> weapon = engine::Instantiate(engine::LoadTemplate("weapons/" + name));
        engine::Ref<WeaponScript> script = weapon->GetInChildren<WeaponScript>();
        // Set before Prepare, because that is where the slots are read and applied. The null
        // player means that the weapon is held by nobody.
        script->currentSetup = std::make_shared<WeaponSetup>(setup);
        script->Prepare(nullptr, weaponId, false);
        return script;
    }

    engine::Ref<engine::Object> holder;
    engine::Ref<InventoryScript> inventory;
    std::shared_ptr<Catalogues> mods = std::make_shared<Catalogues>();
};

using Record = WSkinDescObj::WeaponUpgradeRecord;

TEST_F(WeaponScriptTest, PrepareTakesTheRowAndAFullMagazine) {
    engine::Ref<WeaponScript> rifle = Held("rifle", 5);
    EXPECT_EQ(rifle->weaponId, 5);
    EXPECT_EQ(rifle->Damage, 25);
    EXPECT_EQ(rifle->clipSize, 30);
    EXPECT_EQ(rifle->clips, 30);
    EXPECT_EQ(rifle->bullets, 90);
    EXPECT_FLOAT_EQ(rifle->DeltaShot, 0.1f);
    EXPECT_FLOAT_EQ(rifle->fatalDistance, 40);
    // Encoding the same id and setup again must give the stored code, which ties the code to
    // exactly these two inputs.
    EXPECT_EQ(rifle->weaponHashCode, EncodeWeaponSetup(5, rifle->currentSetup.get()));
    EXPECT_FALSE(rifle->sniper);
    rifle->clips = 3;
    rifle->Prepare(nullptr, 5, true);  // the inventory's restore refills
    EXPECT_EQ(rifle->clips, 30);
}

TEST_F(WeaponScriptTest, ModificationsChangeTheNumbersInSlotOrder) {
    int damage10 = AddMod<PricelUpgObj>(WeaponUpgradeGroup::Pricel, {{WeaponUpgradeType::Damage, 10}});
    // The kind is given as a compensator because a fresh DuloUpgObj acts as a silencer, as the
    // next test shows, and isSilencer must stay false here.
    int damage20 = AddMod<DuloUpgObj>(WeaponUpgradeGroup::Dulo, {{WeaponUpgradeType::Damage, 20}},
                                      [](DuloUpgObj& mod) { mod.kind = DuloUpgObj::Kind::Compens; });
    int clip25 = AddMod<AmmoUpgObj>(WeaponUpgradeGroup::Ammo, {{WeaponUpgradeType::Clipsize, 25}});
    int clip50 = AddMod<AmmoUpgObj>(WeaponUpgradeGroup::Ammo, {{WeaponUpgradeType::Clipsize, 50}});
    int weight = AddMod<DecUpgObj>(WeaponUpgradeGroup::Dec, {{WeaponUpgradeType::Weight, -0.5f}});
    int x5 = AddMod<PricelUpgObj>(WeaponUpgradeGroup::Pricel, {},
                                  [](PricelUpgObj& mod) { mod.kind = PricelUpgObj::Kind::X5; });

    // Rifle: damage 25 and a magazine of 30; sawn-off: 60 and 2; sniper rifle: a magazine of 5.
    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {-1, damage10, damage20, -1, clip25, weight, -1});
    EXPECT_EQ(rifle->Damage, 32);     // 25 -> 27.5 -> 27 -> 32.4 -> 32, each on what the last left
    EXPECT_EQ(rifle->clipSize, 38);   // 7.5 rounds to 8
    EXPECT_FALSE(rifle->isSilencer);  // a compensator
    EXPECT_FLOAT_EQ(rifle->Weight, -0.5f);
    EXPECT_TRUE(rifle->sniper == false && rifle->originalSniper == false);

    engine::Ref<WeaponScript> sniper = Held("sniper_rifle", 13, {-1, -1, -1, -1, clip50, -1, -1});
    EXPECT_EQ(sniper->clipSize, 7);  // 2.5 rounds to the even 2
    EXPECT_TRUE(sniper->sniper && sniper->originalSniper);

    // A scope added by a modification makes the weapon a sniper for now, while originalSniper
    // keeps what it was without one.
    engine::Ref<WeaponScript> scoped = Held("carbine", 18, {-1, x5, -1, -1, -1, -1, -1});
    EXPECT_TRUE(scoped->sniper);
    EXPECT_FALSE(scoped->originalSniper);

    // This weapon proves that the percentages build on one another: a single 30 percent on 60
    // would give 78. The rifle cannot show it, since 25 raised by 30 percent is 32.5 and also ends
    // as 32.
    engine::Ref<WeaponScript> sawnoff = Held("sawnoff", 20, {-1, damage10, damage20, -1, -1, -1, -1});
    EXPECT_EQ(sawnoff->Damage, 79);  // 60 -> 66 -> 79.2
}

TEST_F(WeaponScriptTest, ASilencerChangesTheShotAndAStattrackSkinBringsItsCounter) {
    // No records and no kind are given, so the shot changes purely because the part sits in the
    // Dulo slot with its default kind.
    int silencer = AddMod<DuloUpgObj>(WeaponUpgradeGroup::Dulo, {});
    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {-1, -1, silencer, -1, -1, -1, -1});
    EXPECT_TRUE(rifle->isSilencer);
    ASSERT_TRUE(rifle->shot);
    EXPECT_EQ(rifle->shot, rifle->shotstil);

    holder->SetActive(true);
    // Asks for the counting variant of skin 1; the result is empty if there is none, so it is
    // checked before use.
    std::optional<int> stattrack = inventory->allWeaponSkins()->GetStattrackSkinId(1);
    ASSERT_TRUE(stattrack);
    engine::Ref<WeaponScript> skinned = Held("rifle", 5, {*stattrack, -1, -1, -1, -1, -1, -1});
    // The setup was passed with -1 in its last slot, so Prepare itself must have written the
    // counter there.
    EXPECT_EQ((*skinned->currentSetup)[6], 48);
}

// Shots fired against rounds used. WeaponShot does not charge its first shot to the clip, only the
// follow-ups, and a burst has at most three shots: from 10 rounds it fires 3 and leaves 8, from 1
// it fires 2 and leaves 0, and from 0 it still fires 1.
struct BurstCase {
    int clipsAtStart;
    int shots;
    int clipsAfter;
};

TEST_F(WeaponScriptTest, ABurstFiresItsFirstShotAndAsManyMoreAsTheClipHolds) {
    for (BurstCase burst : {BurstCase{0, 1, 0}, BurstCase{1, 2, 0}, BurstCase{2, 3, 0}, BurstCase{10, 3, 8}}) {
        SCOPED_TRACE(burst.clipsAtStart);
        BulletCounter::fired = 0;
        engine::Ref<WeaponScript> rifle = Held("burst_rifle", 2);
        // The burst rules live in the derived script, so the template must really carry that type.
        ASSERT_TRUE(rifle.As<BurstWeaponScript>());
        engine::Ref<engine::Object> bullet = engine::Object::Create("bullet");
        bullet->Add<BulletCounter>();
        rifle->clips = burst.clipsAtStart;
        rifle->WeaponShot(bullet, {0, 0, 50}, std::make_shared<DamageMessage>());
        // The follow-up shots come later than the call, so the burst is given time to finish
        // before counting.
        RunSeconds(1);
        EXPECT_EQ(BulletCounter::fired, burst.shots);
        EXPECT_EQ(rifle->clips, burst.clipsAfter);
        // Weapon and bullet are removed between cases, so that nothing left from one burst can add
        // to the count of the next.
        engine::Destroy(rifle->object());
        engine::Destroy(bullet);
        RunFrames(2);
    }
}

TEST_F(WeaponScriptTest, AShellReloadLoadsWhatTheReserveHoldsAndCloses) {
    engine::Ref<WeaponScript> shotgun = Held("shotgun", 4);
    shotgun->SetView(false);
    RunFrames(2);
    shotgun->clips = 3;  // room for 5
    shotgun->bullets = 2;
    shotgun->WeaponReload();
    // Far enough in for loading to have begun but not to have ended; the flag must be up here and
    // down again after the shells are in.
    RunSeconds(0.5);
    EXPECT_TRUE(shotgun->_isRecharging);
    RunSeconds(3);
    // The reserve is the limit here: 3 + 2 = 5, although the magazine takes 8.
    EXPECT_EQ(shotgun->clips, 5);
    EXPECT_EQ(shotgun->bullets, 0);
    EXPECT_FALSE(shotgun->_isRecharging);

    // A break with a loaded magazine cuts the loading short.
    shotgun->bullets = 10;
    shotgun->WeaponReload();
    RunSeconds(0.9);
    shotgun->BreakPhasedReload();
    RunSeconds(3);
    EXPECT_LT(shotgun->clips, 8);
    EXPECT_GT(shotgun->bullets, 10 - 3);
}

TEST_F(WeaponScriptTest, AimingInWaitsForTheMeshChangeScaledByTheAimingSpeed) {
    engine::Ref<WeaponScript> sniper = Held("sniper_rifle", 13);
    sniper->SetView(false);
    RunFrames(2);
    sniper->AimingSpeedMul = 120;
    std::vector<bool> changes;
    // Notes each mesh change in order, so the final comparison also catches a change that is
    // announced twice.
    sniper->OnChangeMeshEvent.Add(sniper.get(), [&](bool aiming) { changes.push_back(aiming); });
    sniper->Aim(true);
    RunSeconds(0.1);  // the wait is 0.12 s
    EXPECT_FALSE(sniper->aimed);
    RunSeconds(0.1);
    EXPECT_TRUE(sniper->aimed);
    ASSERT_TRUE(sniper->weaponCameraFollow && sniper->weaponCameraFollow->sniperScope);
    EXPECT_TRUE(sniper->weaponCameraFollow->sniperScope->activeSelf());
    // Leaving the aim has no such wait: two frames are enough for the flag and the scope to go.
    sniper->Aim(false);
    RunFrames(2);
    EXPECT_FALSE(sniper->aimed);
    EXPECT_FALSE(sniper->weaponCameraFollow->sniperScope->activeSelf());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WeaponScriptTest, AimingSoundsTheBattlesAimClipsAtTheAimingSpeed) {
    engine::Ref<WeaponScript> carbine = Held("carbine", 0);
    RunFrames(2);
    ASSERT_TRUE(carbine->_audioAimSource);
    // Remembered before any battle assets exist, to compare with later.
    std::shared_ptr<engine::AudioClip> own = carbine->_audioAimSource->clip;
    carbine->AimingSpeedMul = 150;
    carbine->Aim(true);
    EXPECT_TRUE(carbine->_audioAimSource->isPlaying());
    EXPECT_EQ(carbine->_audioAimSource->clip, own);  // no battle sounds: the weapon's own clip
    // The speed is a percentage: 150 plays at 150 / 100 = 1.5 times the pitch.
    EXPECT_FLOAT_EQ(carbine->_audioAimSource->pitch, 1.5f);

    // Creating this object fills Velk::ASS4, and from then on its clips replace the weapon's own:
    // entry 0 for aiming in and entry 1 for aiming out.
    engine::Ref<engine::Object> assets = engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    RunFrames(1);
    ASSERT_TRUE(Velk::ASS4);
    ASSERT_EQ(Velk::ASS4->AimSounds.size(), 2u);
    carbine->Aim(false);
    EXPECT_EQ(carbine->_audioAimSource->clip, Velk::ASS4->AimSounds[1]);
    carbine->Aim(true);
    EXPECT_EQ(carbine->_audioAimSource->clip, Velk::ASS4->AimSounds[0]);
    EXPECT_TRUE(carbine->_audioAimSource->isPlaying());
    // Velk::ASS4 is global, so the object behind it is removed here instead of being left to later
    // tests.
    engine::Destroy(assets);
    RunFrames(1);
}

TEST_F(WeaponScriptTest, ASnipersLensGlintsOnceInTheThirdPersonViewAndACarbineHasNone) {
    engine::Ref<WeaponScript> sniper = Held("sniper_rifle", 13);
    sniper->SetView(true);
    // Called twice on purpose: a glint added on each call would leave the lens with two children.
    sniper->SetView(true);
    engine::Ref<engine::Object> lens = sniper->thirdPersonGO->FindDescendant("SniperLens");
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->childCount(), 1);
    engine::Ref<WeaponScript> carbine = Held("carbine", 0);
    carbine->SetView(true);
    EXPECT_FALSE(carbine->thirdPersonGO->FindDescendant("sniper_glint"));
}

TEST_F(WeaponScriptTest, EveryWeaponOfTheTableShowsBothViews) {
    holder->SetActive(true);
    // Goes through the table's own template for each row instead of Held, so a row without a
    // template or with an unfitting one fails under its number.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 60}) {
        SCOPED_TRACE(id);
        std::shared_ptr<WeaponParamsObj> row = inventory->weaponParams[id];
        ASSERT_TRUE(row && row->go);
        engine::Ref<engine::Object> weapon = engine::Instantiate(row->go);
        engine::Ref<WeaponScript> script = weapon->GetInChildren<WeaponScript>();
        ASSERT_TRUE(script);
        script->Prepare(nullptr, id, false);
        script->SetView(false);
        ASSERT_TRUE(script->firstPersonGO);
        // Bullets must start from the model that the holder sees, so the shot point has to belong
        // to the first-person model in this view.
        EXPECT_TRUE(script->shotPointTr && script->shotPointTr->IsUnder(script->firstPersonGO));
        script->SetView(true);
        EXPECT_FALSE(script->firstPersonGO->activeSelf());
        EXPECT_TRUE(script->thirdPersonGO->activeSelf());
        engine::Destroy(weapon);
    }
    RunFrames(2);
}

TEST_F(WeaponScriptTest, ASkinOfTheWeaponPaintsBothItsModelsAndAnotherWeaponsDoesNot) {
    auto desert = engine::LoadAsset<engine::Material>("materials/weapons/skins/rifle_desert");
    ASSERT_TRUE(desert && desert->Has("paint"));
    // A material without the colour yields transparent black instead of an error, so a part that
    // was never painted simply fails to match.
    auto paintOf = [](engine::Object& part) {
        auto material = part.GetInChildren<engine::MeshRenderer>()->sharedMaterial();
        return material->Has("paint") ? material->color("paint") : engine::Color{0, 0, 0, 0};
    };
    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {1, -1, -1, -1, -1, -1, -1});  // the rifle's desert skin
    rifle->SetView(false);
    EXPECT_EQ(paintOf(*rifle->firstPersonGO->FindDescendant("gun")), desert->color("paint"));
    // Others see it on the body: the third-person model's part tagged as the skin's takes it too.
    rifle->SetView(true);
    EXPECT_EQ(paintOf(*rifle->thirdPersonGO->FindDescendant("model")), desert->color("paint"));
    // The same skin id on another weapon: the id is valid but belongs to the rifle, so the paint
    // must not be applied.
    engine::Ref<WeaponScript> carbine = Held("carbine", 18, {1, -1, -1, -1, -1, -1, -1});
    carbine->SetView(false);
    EXPECT_NE(paintOf(*carbine->firstPersonGO->FindDescendant("gun")), desert->color("paint"));
}

// 60 is the rifle's colour-cycling skin, 64 and 66 the knife's jade and plasma-edged skins.
TEST_F(WeaponScriptTest, ASkinsColourEffectAndExtraModelShowInHandsAndOnTheBody) {
    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {60, -1, -1, -1, -1, -1, -1});
    rifle->SetView(false);
    // Searches inactive parts too, because the effect may sit on a part that is switched off at
    // the moment.
    auto cycling = [](engine::Object& model) {
        return !model.GetAllInChildren<TransfusionColor>(engine::Search::All).empty();
    };
    EXPECT_TRUE(cycling(*rifle->firstPersonGO));
    rifle->SetView(true);
    EXPECT_TRUE(cycling(*rifle->thirdPersonGO));

    // A missing edge and a hidden one count alike, which lets the check hold whether the part is
    // removed or only switched off.
    auto edge = [](engine::Object& model) {
        engine::Ref<engine::Object> found = model.FindDescendant("plasma_edge");
        return found && found->activeSelf();
    };
    engine::Ref<WeaponScript> knife = Held("knife", 16, {66, -1, -1, -1, -1, -1, -1});
    knife->SetView(false);
    EXPECT_TRUE(edge(*knife->firstPersonGO));
    // The knife's skin adds a model but no colour effect, so the one must not bring the other
    // along.
    EXPECT_FALSE(cycling(*knife->firstPersonGO));
    knife->SetView(true);
    EXPECT_TRUE(edge(*knife->thirdPersonGO));
    // Another skin on the same weapon takes the edge off again.
    (*knife->currentSetup)[0] = 64;
    knife->Prepare(nullptr, 16, false);
    knife->SetView(true);
    EXPECT_FALSE(edge(*knife->thirdPersonGO));
}

TEST_F(WeaponScriptTest, ShotsPushTheWeaponCameraBackNoFurtherThanItsLimit) {
    engine::Ref<engine::Object> eye = engine::Object::Create("eye");
    eye->Add<engine::Camera>();
    engine::Ref<FPSCamera> camera = eye->Add<FPSCamera>();
    camera->Init(nullptr);
    ASSERT_TRUE(camera->playerView);
    // The weapon camera draws layer 21 and nothing else.
    EXPECT_EQ(camera->playerView->cullingMask, 1u << 21);
    // Several strong kicks without a frame between them would add up, so the total is cut to a
    // length of 0.05.
    for (int shot = 0; shot < 3; ++shot) camera->Recoil(30);
    EXPECT_NEAR(glm::length(camera->AccumulatedRecoil), 0.05f, 1e-6);
    RunSeconds(1);
    EXPECT_NEAR(glm::length(camera->recoil), 0, 1e-3);  // and it springs back
    // In third person the hand-held model is not shown, so the camera that draws it is switched
    // off.
    camera->SetView(true);
    EXPECT_FALSE(camera->playerView->object()->activeSelf());
}

TEST_F(WeaponScriptTest, TheSetupsModificationsShowOnTheModelAndTheScopeHidesThem) {
    // The catalogue's rifle modifications: 4 a holographic sight, 5 a scope, 7 a laser.
    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {-1, 4, -1, 7, -1, -1, -1});
    rifle->SetView(false);
    engine::Ref<engine::Object> gun = rifle->firstPersonGO->FindDescendant("gun");
    EXPECT_TRUE(gun->FindDescendant("holo")->activeSelf());
    EXPECT_FALSE(gun->FindDescendant("scope")->activeSelf());
    EXPECT_TRUE(gun->FindDescendant("laser")->activeSelf());
    EXPECT_FALSE(gun->FindDescendant("silencer")->activeSelf());
    EXPECT_FALSE(gun->FindDescendant("iron_sight")->activeSelf());
    EXPECT_TRUE(gun->FindDescendant("rails")->activeSelf());
    EXPECT_EQ(rifle->AimUpgradeIndex, 4);
    EXPECT_TRUE(rifle->needAimMove);
    EXPECT_TRUE(rifle->isLaser);

    rifle->SniperLeensHide(true);
    EXPECT_FALSE(gun->FindDescendant("holo")->activeSelf());
    EXPECT_FALSE(gun->FindDescendant("laser")->activeSelf());
    // Showing again must bring back the setup's parts only. The scope was off before hiding, so it
    // has to remain off instead of every part being switched on.
    rifle->SniperLeensHide(false);
    EXPECT_TRUE(gun->FindDescendant("holo")->activeSelf());
    EXPECT_FALSE(gun->FindDescendant("scope")->activeSelf());

    // The counterpart without modifications: the iron sight stays, the index is -1 for no sight,
    // and aiming needs no shift.
    engine::Ref<WeaponScript> plain = Held("rifle", 5);
    plain->SetView(false);
    EXPECT_TRUE(plain->firstPersonGO->FindDescendant("iron_sight")->activeSelf());
    EXPECT_EQ(plain->AimUpgradeIndex, -1);
    EXPECT_FALSE(plain->needAimMove);
}

// Another player's weapon, and the menus' display model, show the setup's parts by their markers.
TEST_F(WeaponScriptTest, TheModelOthersSeeCarriesTheSetupsPartsOnItsRails) {
    // The pistol's holographic sight 12 and laser 11.
    engine::Ref<WeaponScript> pistol = Held("pistol", 0, {-1, 12, -1, 11, -1, -1, -1});
    pistol->SetView(true);
    engine::Ref<engine::Object> model = pistol->thirdPersonGO->FindDescendant("model");
    EXPECT_TRUE(model->FindDescendant("holo")->activeSelf());
    EXPECT_TRUE(model->FindDescendant("rails")->activeSelf());
    EXPECT_TRUE(model->FindDescendant("laser")->activeSelf());
    EXPECT_FALSE(model->FindDescendant("iron_sight")->activeSelf());
    EXPECT_FALSE(model->FindDescendant("silencer")->activeSelf());
    EXPECT_TRUE(pistol->thirdPersonGO->FindDescendant("Flashlight"));

    // Without a sight the default one stays and the rails go; a muzzle alone needs no rails.
    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {-1, -1, 6, -1, -1, -1, -1});
    rifle->SetView(true);
    model = rifle->thirdPersonGO->FindDescendant("model");
    EXPECT_TRUE(model->FindDescendant("iron_sight")->activeSelf());
    EXPECT_FALSE(model->FindDescendant("rails")->activeSelf());
    EXPECT_FALSE(model->FindDescendant("holo")->activeSelf());
    EXPECT_TRUE(model->FindDescendant("silencer")->activeSelf());
    EXPECT_FALSE(model->FindDescendant("counter")->activeSelf());

    // A stattrack skin brings its kill counter, which the setup's last slot marks.
    std::optional<int> stattrack = inventory->allWeaponSkins()->GetStattrackSkinId(1);
    ASSERT_TRUE(stattrack);
    engine::Ref<WeaponScript> counted = Held("rifle", 5, {*stattrack, -1, -1, -1, -1, -1, -1});
    counted->SetView(true);
    EXPECT_TRUE(counted->thirdPersonGO->FindDescendant("counter")->activeSelf());
    // The counter has to be shown on the second model as well when the view is switched.
    counted->SetView(false);
    EXPECT_TRUE(counted->firstPersonGO->FindDescendant("counter")->activeSelf());
}

TEST_F(WeaponScriptTest, NumbersFromPeersOutsideTheTablesAreRefused) {
    // An unknown skin is reported and then skipped; the rest of Prepare still runs, so the damage
    // is the row's plain 25.
    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {9999, -1, -1, -1, -1, -1, -1});  // no such skin
    EXPECT_EQ(rifle->Damage, 25);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("no weapon skin 9999")));
    engine::Ref<engine::Object> weapon = engine::Instantiate(engine::LoadTemplate("weapons/pistol"));
    engine::Ref<WeaponScript> stray = weapon->GetInChildren<WeaponScript>();
    // An id without a row leaves the weapon unloaded with 0 rounds and logs an error, and dropping
    // it yields no object.
    stray->Prepare(nullptr, 300, false);
    EXPECT_EQ(stray->clips, 0);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("weapon 300 has no row")));
    EXPECT_FALSE(WeaponWorld::DropWeaponAtTransform(weapon, 300, kEmptySetup));
}

TEST_F(WeaponScriptTest, ADroppedWeaponShowsItsModelAndCarriesItsRounds) {
    holder->SetActive(true);
    engine::Ref<engine::Object> drop = engine::Object::Create("drop");
    // Kept inactive until the view has its data, because WeaponWorld reads them when it wakes.
    drop->SetActive(false);
    engine::Object::Create("fixed part", drop);
    engine::Ref<KelvorView> view = drop->Add<KelvorView>();
    // The order is fixed by the reader: first the weapon id, then the encoded setup, the spare
    // rounds and the rounds in the clip. The checks on 5, 60 and 12 would catch entries that had
    // changed places.
    view->instantiationDataField = {engine::Value(5),  engine::Value(EncodeWeaponSetup(5, &kEmptySetup)),
                                    engine::Value(60), engine::Value(12),
                                    engine::Value(1),  engine::Value(0),
                                    engine::Value(0),  engine::Value(100)};
    engine::Ref<WeaponWorld> world = drop->Add<WeaponWorld>();
    drop->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(world->weaponId, 5);
    EXPECT_EQ(world->bullets, 60);
    EXPECT_EQ(world->clips, 12);
    EXPECT_TRUE(world->isLocal);
    EXPECT_EQ(world->TryGetIndex(), 5);
    ASSERT_EQ(drop->childCount(), 2);  // the fixed part and the rifle's model
    // The fixed part was made first and is child 0, so the model built from the weapon id is child
    // 1.
    EXPECT_EQ(engine::LayerName(drop->child(1)->layer()), "Spectator");
    EXPECT_TRUE(drop->child(1)->FindDescendant("ShootPoint"));
}

TEST_F(WeaponScriptTest, TheItemsTemplatesRestoreHealthAndArmour) {
    holder->SetActive(true);
    engine::Ref<engine::Object> body = engine::Object::Create("pawn");
    engine::Ref<PlayerScript> pawn = body->Add<PlayerScript>();
    pawn->SetEnabled(false);  // only its numbers matter here
    pawn->health = 40;
    pawn->armor = 0;
    engine::Ref<engine::Object> kit = engine::Instantiate(engine::LoadTemplate("weapons/items/first_aid"));
    engine::Ref<engine::Object> plate = engine::Instantiate(engine::LoadTemplate("weapons/items/armor_plate"));
    ASSERT_TRUE(kit->Get<MagicHealth>() && plate->Get<MagicArmor>());
    EXPECT_EQ(kit->Get<MagicHealth>()->amount, 50);
    // Use returns the object it threw, as the grenade item does; a kit throws nothing, so the
    // result is empty although it worked.
    EXPECT_FALSE(kit->Get<MagicHealth>()->Use(pawn));
    plate->Get<MagicArmor>()->Use(pawn);
    // 40 + 50 = 90, or the maximum if that is lower. The last check guards against a low maximum
    // hiding a kit that does nothing.
    EXPECT_EQ(pawn->health, std::min(90, pawn->maxHealth()));
    EXPECT_EQ(pawn->armor, std::min(50, pawn->maxArmor()));
    EXPECT_GT(pawn->health, 40);
}

TEST_F(WeaponScriptTest, ALaserBeamStopsNoNearerThanItsShortestLength) {
    engine::Ref<engine::Object> body = engine::Object::Create("pawn");
    engine::Ref<engine::Object> eye = engine::Object::Create("eye", body);
    engine::Ref<PlayerScript> pawn = body->Add<PlayerScript>();
    pawn->SetEnabled(false);
    pawn->type = 0;
    pawn->cameraComp = eye->Add<engine::Camera>();
    engine::Ref<engine::Object> wall = engine::Object::Create("wall");
    wall->SetPosition({0, 0, 1.7f});
    wall->Add<engine::BoxCollider>()->SetSize({4, 4, 1});  // its face 1.2 units before the eye

    engine::Ref<WeaponScript> rifle = Held("rifle", 5, {-1, -1, -1, 7, -1, -1, -1});  // with the laser
    // Keeps the weapon's local placement, so it sits in front of the eye and turns with it.
    rifle->object()->SetParent(eye, false);
    // Held prepared the weapon without a player; this second call gives it the pawn, whose camera
    // the beam needs to find the wall.
    rifle->Prepare(pawn, 5, false);
    rifle->SetView(false);
    RunFrames(2);
    engine::Ref<engine::LineRenderer> beam =
        rifle->firstPersonGO->FindDescendant("laser")->GetInChildren<engine::LineRenderer>();
    ASSERT_TRUE(beam && beam->positionCount() == 2);
    EXPECT_NEAR(beam->positions[1].z, 1.8f, 1e-3);  // not 1.2: the beam never ends nearer than 1.8
    auto dots = engine::FindObject("laser_dot");
    ASSERT_TRUE(dots);
    // The wall's face is at 1.7 - 0.5 = 1.2, and the dot is drawn 0.01 before it so that it does
    // not lie within the surface.
    EXPECT_NEAR(dots->position().z, 1.19f, 1e-3);  // the dot lies on the wall
}

TEST_F(WeaponScriptTest, AGrenadeItemThrowsItsGrenadeWithTheItemsDamage) {
    holder->SetActive(true);
    // Throwing creates a networked object, which needs a room; offline mode provides one without a
    // connection.
    OrdaneNetwork::SetOfflineMode(true);
    ASSERT_TRUE(OrdaneNetwork::CreateRoom("practice"));
    engine::Ref<engine::Object> body = engine::Object::Create("pawn");
    engine::Ref<engine::Object> eye = engine::Object::Create("eye", body);
    eye->SetLocalPosition({0, 1.6f, 0});
    engine::Ref<PlayerScript> pawn = body->Add<PlayerScript>();
    pawn->SetEnabled(false);
    pawn->cameraComp = eye->Add<engine::Camera>();
    pawn->onlineId = 1001;
    pawn->team = 1;
    auto frag = std::dynamic_pointer_cast<GrenadeItemDesc>(inventory->itemDesc[6]);
    ASSERT_TRUE(frag && frag->go);
    // The fraction is deliberate: 150.7 shows whether the amount is cut or rounded on its way into
    // the record.
    float shared = std::exchange(frag->damage, 150.7f);  // the catalogue is shared; put back below
    engine::Ref<MagicGrenade> magic = frag->go->Get<MagicGrenade>();
    ASSERT_TRUE(magic);
    // Ties the item to entry 6, so that its damage is read from the description changed just
    // above.
    magic->Prepare(6);
    engine::Ref<engine::Object> thrown = magic->Use(pawn);
    ASSERT_TRUE(thrown);
    engine::Ref<NetGrenadeScript> grenade = thrown->Get<NetGrenadeScript>();
    ASSERT_TRUE(grenade);
    RunFrames(3);
    EXPECT_GT(thrown->position().z, 0.05f);  // thrown ahead
    auto victim = engine::Object::Create("victim");
    // Placed on the grenade itself, where the blast is not weakened by distance.
    victim->SetPosition(thrown->position());
    victim->Add<engine::BoxCollider>();
    struct Hits : engine::Component {
        static void Describe(engine::Type<Hits>& type) {
            type.Base<engine::Component>().Message("ApplyDamage", &Hits::Apply);
        }
        void Apply(std::shared_ptr<DamageMessage> record) {
            damage = record->damage;
            team = record->team;
        }
        int damage = 0, team = -1;
    };
    engine::Ref<Hits> hits = victim->Add<Hits>();
    // The blast delivers its records during the call, so the result is read at once without
    // running frames.
    grenade->Detonate();
    EXPECT_EQ(hits->damage, 150);  // the item's damage, truncated
    EXPECT_EQ(hits->team, 1);
    // The grenade is cleared away while the offline room is still in use; only then are the shared
    // damage and the network mode put back.
    RunFrames(2);
    frag->damage = shared;
    OrdaneNetwork::SetOfflineMode(false);
}

TEST_F(WeaponScriptTest, AKillCounterShowsItsCountInItsCells) {
    engine::Ref<StatTrack> counter = engine::Object::Create("counter")->Add<StatTrack>();
    RunFrames(1);
    // Without a weapon and a count there is nothing to show, hence the error text. Otherwise there
    // are eight cells filled up with zeros, so 123 reads 00000123 and the nine digits of 123456789
    // no longer fit.
    EXPECT_EQ(counter->DisplayText(), "ERROR");
    counter->weaponId = 5;
    counter->CountKills = 123;
    EXPECT_EQ(counter->DisplayText(), "00000123");
    counter->CountKills = 123456789;
    EXPECT_EQ(counter->DisplayText(), "OVER");
    counter->CountKills = 41;
    // The kill goes through the component and is read back after a frame: 41 becomes 42.
    counter->Kill();
    RunFrames(1);
    EXPECT_EQ(counter->CountKills, 42);
    // Writes the count to the static table under the weapon's id, so it can be found without this
    // component.
    counter->Save();
    EXPECT_EQ(StatTrack::Counts()[5], 42);
}

TEST_F(WeaponScriptTest, AnAnimatedSkinTakesThePlaceOfTheMaterialSwitcher) {
    engine::Ref<engine::Object> model = engine::Object::Create("model");
    model->Add<ChangeMaterial>();
    int transfusion = static_cast<int>(WSkinDescObj::SpecialColorMode::Transfusion);
    WeaponScript::AddShaderColorModeComponent(*model, nullptr, transfusion);
    // The repeat must not stack a second effect on the model.
    WeaponScript::AddShaderColorModeComponent(*model, nullptr, transfusion);
    RunFrames(1);
    EXPECT_EQ(model->GetAll<TransfusionColor>().size(), 1u);
    EXPECT_FALSE(model->Get<ChangeMaterial>());
    // Undoes the step above: the effect goes and the switcher that it displaced comes back. Both
    // are looked at after a frame, since removal is not immediate.
    WeaponScript::TryDestroyShaderColorModeComponent(*model);
    RunFrames(1);
    EXPECT_FALSE(model->Get<TransfusionColor>());
    EXPECT_TRUE(model->Get<ChangeMaterial>());

    WeaponScript::AddShaderShowcaseComponent(*model, nullptr,
                                             static_cast<int>(WSkinDescObj::SpecialColorMode::AlphaAccumulator));
    RunFrames(1);
    EXPECT_TRUE(model->Get<ShaderAccumulatorShowcase>());
    WeaponScript::TryDestroyShaderColorModeComponent(*model);
    RunFrames(1);
    EXPECT_FALSE(model->Get<ShaderAccumulatorShowcase>());
    EXPECT_FALSE(model->Get<ChangeMaterial>());  // the pulse leaves no switcher behind
}

}  // namespace
}  // namespace velk
