/*
 * Builds dropped weapons from the data their network view carries, gives them to the pawn that
 * picks them up, and runs touch items, weapon stands and the floating display. A dropped weapon is
 * set up by `Start` or, when its object is reused, by `OnKelvorInstantiate` once its checks pass.
 * A pickup then goes through the server to `_Pickup`, where the sender's client gives its own pawn
 * the weapon and the view's owner destroys the object. The flags `pickedup` and `touched` keep a
 * thing from being handed out twice.
 */
#include "game/weapons/pickups.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/game_utils.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/object_pools.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/magic_items.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {
namespace {

constexpr int kDropValues = 8;
constexpr float kHundredths = 0.01f;

// Null stands for a missing inventory and for an id below zero or past the end of the table, so
// callers need just one test.
std::shared_ptr<WeaponParamsObj> RowOf(int weaponId) {
    if (!Velk::IS || weaponId < 0 || static_cast<std::size_t>(weaponId) >= Velk::IS->weaponParams.size())
        return nullptr;
    return Velk::IS->weaponParams[static_cast<std::size_t>(weaponId)];
}

PlayerScript* LocalPawn() { return Velk::BCS ? Velk::BCS->ps.get() : nullptr; }

PlayerScript* PawnOfCollider(const engine::Collider& collider) {
    // The tag may sit on the collider or on its root. The search then starts at the root, so
    // touching with any part of the body finds the pawn.
    if (collider.object()->tag() != "Player" && collider.object()->root()->tag() != "Player") return nullptr;
    return collider.object()->root()->GetInChildren<PlayerScript>().get();
}

}  // namespace

void WorldPickup::Describe(engine::Type<WorldPickup>& type) { type.Base<engine::Component>(); }

void WeaponWorld::Describe(engine::Type<WeaponWorld>& type) {
    type.Base<WorldPickup>()
        .Field("forcePower", &WeaponWorld::forcePower)
        .Field("weaponId", &WeaponWorld::weaponId)
        .Field("bullets", &WeaponWorld::bullets)
        .Field("clips", &WeaponWorld::clips)
        .Field("pickedup", &WeaponWorld::pickedup)
        .Message("OnKelvorInstantiate", &WeaponWorld::OnKelvorInstantiate)
        .Remote("_Pickup", &WeaponWorld::_Pickup);
}

void WeaponWorld::Start() { SetUp(); }

void WeaponWorld::SetUp() {
    // Cleared before the data is read, because a reused object still holds true from its previous
    // pickup.
    pickedup = false;
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    if (!view || view->instantiationData().size() < 4) return;
    const engine::Array& data = view->instantiationData();
    weaponId = data[0].AsInt(-1);
    std::optional<WeaponSetupText> setup = DecodeWeaponSetup(data[1].AsText(), view->OwnerActorNr());
    // A setup text that does not decode still leaves a usable weapon, with the empty setup.
    currentSetup = setup ? setup->setup : kEmptySetup;
    bullets = data[2].AsInt();
    clips = data[3].AsInt();
    // Four values are enough for a weapon that just lies there; the throw needs all eight. A
    // direction value of 50 becomes 0.5, and with a `forcePower` of 10 gives an impulse of 5 along
    // that axis.
    if (data.size() >= kDropValues) {
        isLocal = data[4].AsInt() == 1;
        ThrowAtDirection(engine::Vec3{data[5].AsFloat(), data[6].AsFloat(), data[7].AsFloat()} * kHundredths);
    }
    DropWeapon(weaponId);
}

void WeaponWorld::ThrowAtDirection(engine::Vec3 direction) {
    if (!rigidbody) rigidbody = object()->Get<engine::RigidBody>();
    if (rigidbody) rigidbody->AddForce(direction * forcePower, engine::ForceMode::Impulse);
}

void WeaponWorld::DropWeapon(int weapon) {
    weaponId = weapon;
    std::vector<engine::Ref<engine::Object>> children = object()->children();
    // The first child stays. Those after it are removed, so a model from an earlier call does not
    // remain under the new one.
    for (std::size_t i = 1; i < children.size(); ++i) engine::Destroy(children[i]);
    DropWeaponAtTransform(object(), weaponId, currentSetup);
}

// The model is copied from the `WeaponScript` inside the weapon's own template. Null comes back,
// and nothing is created, when the id has no row, the row no template, or the script no
// third-person model.
engine::Ref<engine::Object> WeaponWorld::DropWeaponAtTransform(const engine::Ref<engine::Object>& parent, int weapon,
                                                               const WeaponSetup& setup) {
    std::shared_ptr<WeaponParamsObj> row = RowOf(weapon);
    engine::Ref<WeaponScript> held =
        row && row->go ? row->go->GetInChildren<WeaponScript>(engine::Search::All) : nullptr;
    if (!held || !held->thirdPersonGO) return nullptr;
    engine::Ref<engine::Object> model = engine::Instantiate(held->thirdPersonGO);
    game::GameUtils::SetLayersRecursively(*model, "Spectator");
    if (setup[0] != -1) {
        // When there is no material for the skin, the model keeps the materials of its template.
        if (auto skin = held->GetSkinMaterial(setup[0])) {
            for (const auto& renderer : model->GetAllInChildren<engine::MeshRenderer>(engine::Search::All))
                renderer->SetSharedMaterial(skin);
        }
    }
    // The template's local position is saved before the change of parent and written back after
    // it, so the model keeps its own offset from `parent` while its rotation is reset to match.
    engine::Vec3 local = model->localPosition();
    model->SetParent(parent, false);
    model->SetLocalPosition(local);
    model->SetLocalRotation({});
    for (const auto& collider : model->GetAllInChildren<engine::Collider>(engine::Search::All))
        collider->object()->SetActive(true);
    // A weapon lying on the ground does not fire: its muzzle flash stays out.
    for (const auto& flash : model->GetAllInChildren<engine::ParticleSystem>(engine::Search::All)) flash->Stop();
    return model;
}

void WeaponWorld::Update() {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    // The weapon is only hidden here, not destroyed, and nothing in this class shows it again.
    if (view && OrdaneNetwork::inRoom() && !view->isOwnerActive()) object()->SetActive(false);
}

void WeaponWorld::OnKelvorInstantiate(const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    if (!view || !view->isMine() || (Velk::BCS && Velk::BCS->gameType == GameType::shootingRange)) return;
    PlayerScript* pawn = LocalPawn();
    // Runs on the owner's client alone. A drop must be newer than the owner's present pawn: a
    // difference of zero or less, or no pawn at all, removes the weapon from the network.
    if (!pawn || BattleControllerScript::SafeServerTimeDiff(info.timestamp(), pawn->InstantiationTimestamp) <= 0) {
        OrdaneNetwork::Destroy(view);
        return;
    }
    // A reused object takes its new weapon, rounds and cleared flag here; a fresh one leaves that
    // to `Start`.
    if (auto marker = object()->Get<KelvorCachedObjectBehaviour>(); marker && marker->Reused) SetUp();
}

void WeaponWorld::Pickup(PlayerScript&) {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    // `pickedup` is not set here but when the message comes back, so a player may send more than
    // one request before the first is answered.
    if (pickedup || !OrdaneNetwork::inRoom() || !view) return;
    view->RPC("_Pickup", KelvorTargets::AllViaServer);
}

void WeaponWorld::_Pickup(const KelvorMessageInfo& info) {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    PlayerScript* pawn = LocalPawn();
    if (view && view->isMine()) {
        if (pawn) pawn->RemoveDroppedWeapon(view);
        OrdaneNetwork::Destroy(view);
    }
    bool fromHere = info.sender && OrdaneNetwork::player() && info.sender->ID() == OrdaneNetwork::player()->ID();
    // The flag is tested before it is set below, and this settles a race. If A's message arrives
    // before B's, B's client sets the flag on A's message, so B's own message finds it true and
    // gives nothing.
    if (!pickedup && pawn && fromHere)
        pawn->GetNewWeapon(weaponId, bullets, clips, currentSetup, true, false, true, isLocal);
    pickedup = true;
}

void KelvorItem::Describe(engine::Type<KelvorItem>& type) {
    type.Base<engine::Component>()
        .Message("OnTriggerEnter", &KelvorItem::OnTriggerEnter)
        .Remote("_Touch", &KelvorItem::_Touch);
}

void KelvorItem::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!other) return;
    if (PlayerScript* pawn = PawnOfCollider(*other)) OnTouch(pawn);
}

void KelvorItem::OnTouch(engine::Ref<PlayerScript> p) {
    if (touched || !p) return;
    engine::Ref<KelvorView> pawnView = KelvorView::Get(*p->object());
    // Each client answers only for pawns it owns, so one touch is not reported by everyone who
    // sees it. A pawn without a view passes.
    if (pawnView && !pawnView->isMine()) return;
    // The others are told before the local `_Touch`, since that may destroy the view the message
    // is sent through.
    if (engine::Ref<KelvorView> view = KelvorView::Get(*object())) view->RPC("_Touch", KelvorTargets::Others);
    _Touch();
    // The effect runs only on the client whose pawn touched the item; the others just mark it as
    // touched.
    if (auto magic = object()->GetInChildren<MagicItem>()) magic->Use(p);
    touched = true;
}

// Runs both on the touching client and on those that get the message, but only the view's owner
// destroys the item.
void KelvorItem::_Touch() {
    touched = true;
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    if (view && view->isMine()) OrdaneNetwork::Destroy(view);
}

void WeaponStand::Describe(engine::Type<WeaponStand>& type) {
    type.Base<engine::Component>()
        .Field("WeaponId", &WeaponStand::WeaponId)
        .Message("OnTriggerEnter", &WeaponStand::OnTriggerEnter);
}

void WeaponStand::OnTriggerEnter(engine::Ref<engine::Collider> other) {
    if (!other) return;
    PlayerScript* pawn = PawnOfCollider(*other);
    std::shared_ptr<WeaponParamsObj> row = RowOf(WeaponId);
    // A pawn already holding this weapon gets nothing, so stepping in and out does not refill it.
    // The stand keeps no used flag and serves again once the pawn holds another weapon.
    if (!pawn || !row || pawn->currentWeapon == WeaponId) return;
    pawn->GetNewWeapon(WeaponId, row->initialAmount, -1, std::nullopt, true, false, true, false);
}

void WeaponOnTheMapScript::Describe(engine::Type<WeaponOnTheMapScript>& type) {
    type.Base<engine::Component>()
        .Field("flyingHeightAmp", &WeaponOnTheMapScript::flyingHeightAmp)
        .Field("flyingHeightPeriod", &WeaponOnTheMapScript::flyingHeightPeriod)
        .Field("flyingRotationSpeed", &WeaponOnTheMapScript::flyingRotationSpeed)
        .Field("height", &WeaponOnTheMapScript::height);
}

void WeaponOnTheMapScript::Update() {
    // With the default period of 2 seconds, the phase at 0.5 seconds is a quarter turn, the sine
    // is 1 and the weapon floats at 0.5 + 0.2 = 0.7. A period of zero or less avoids the division
    // and holds it at `height`.
    float phase = flyingHeightPeriod > 0 ? 2 * engine::kPi * engine::Time::now() / flyingHeightPeriod : 0;
    // The sideways offsets are set to zero each frame, so the weapon is placed on the map by
    // moving its parent.
    object()->SetLocalPosition({0, height + flyingHeightAmp * std::sin(phase), 0});
    // Scaled by the frame time so the speed does not depend on the frame rate: 1.5 radians per
    // second is about 86 degrees per second.
    float turn = flyingRotationSpeed * engine::Time::delta() * engine::kRadToDeg;
    object()->SetRotation(engine::AngleAxis(turn, engine::kUp) * object()->rotation());
}

}  // namespace velk
