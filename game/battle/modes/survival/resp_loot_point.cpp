/*
 * Plans what goes on a survival map's loot points, shows it there and hands it to the player who
 * takes it. PlanLoot is a pure calculation over what the points hold, with its random choices
 * passed in, while the points themselves keep a kind and number along with the model that shows
 * them. DropFI puts new contents on a point, the serialized view carries them to the other
 * clients, and Pickup applies the effect and empties the point through a remote call. Draws for
 * the loot share one sequence that is reseeded from the room's code.
 */
#include "game/battle/modes/survival/resp_loot_point.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/core/game_utils.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr int kHealthGroup = 10;  // GiveHealth's group of health
constexpr int kFullHealth = 100;
constexpr int kAmmoPerSlot = 100;
constexpr int kWeaponSlots = 4;
constexpr float kLootMass = 1;

// Gives null for a number outside the table or when there is no inventory, so callers test the row
// and not the number.
std::shared_ptr<WeaponParamsObj> WeaponRow(int number) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, number)) return nullptr;
    return Velk::IS->weaponParams[static_cast<std::size_t>(number)];
}

/// The model lies on the point in a turn of its own and falls onto the ground below it; one that brings no solid
/// shape gets a box round its meshes, so that it comes to rest there.
void SettleOnPoint(const engine::Ref<engine::Object>& model) {
    bool solid = false;
    for (const auto& collider : model->GetAllInChildren<engine::Collider>(engine::Search::All)) {
        // Switched on so that a shape that is inactive in the original still holds the model up.
        collider->object()->SetActive(true);
        // A trigger stops nothing, so a model with triggers alone still counts as having no solid
        // shape.
        solid = solid || !collider->isTrigger();
    }
    if (!solid) {
        // Renderer bounds are in world space, while the collider's centre and size are in the
        // model's own, hence the inverse matrix.
        engine::Mat4 toModel = glm::inverse(model->worldMatrix());
        engine::Bounds box;
        for (const auto& renderer : model->GetAllInChildren<engine::MeshRenderer>(engine::Search::All)) {
            engine::Bounds part = renderer->worldBounds();
            if (part.empty()) continue;
            box.Include(engine::Vec3(toModel * engine::Vec4(part.min, 1)));
            box.Include(engine::Vec3(toModel * engine::Vec4(part.max, 1)));
        }
        if (!box.empty()) {
            auto shape = model->Add<engine::BoxCollider>();
            shape->SetCenter(box.center());
            // Gives a flat model some thickness: a size of 0.4 by 0.01 by 0.2 becomes 0.4 by 0.05
            // by 0.2.
            shape->SetSize(glm::max(box.size(), engine::Vec3{0.05f}));
        }
    }
    // The turn comes after the box is measured; the collider belongs to the model and turns with
    // it.
    model->SetLocalRotation(engine::Euler(0, static_cast<float>(survival::LootRng().Range(0, 360)), 0));
    model->Add<engine::RigidBody>()->SetMass(kLootMass);
}

}  // namespace

namespace survival {

namespace {

constexpr std::uint64_t kLootSeed = 0x6c6f6f74;

// Built on first use and then shared, so LootRng and SeedLoot work on the same sequence.
engine::Random& LootSequence() {
    static engine::Random sequence(kLootSeed);
    return sequence;
}

}  // namespace

engine::Random& LootRng() { return LootSequence(); }

// Assigns into the existing sequence, so references already handed out by LootRng stay valid. The
// same room code gives the same draws again, provided they are asked for in the same order.
void SeedLoot(std::uint32_t roomCode) { LootSequence() = engine::Random(kLootSeed ^ roomCode); }

// Both forms of empty have to be accepted: -1 is set locally, and the same value masked to a byte
// in OnKelvorSerializeView arrives as 255.
bool IsEmptyLoot(FastInventar fi) {
    int kind = static_cast<int>(fi.type);
    return kind == -1 || kind == kStreamedEmpty;
}

// The counts passed in are targets, reduced by what is already lying out. With points holding
// nothing, health, nothing and a weapon, and targets of 0 weapons, 3 health and 2 ammunition,
// health drops to 2 and takes both empty points, so no ammunition is placed. A target already
// exceeded turns negative and adds nothing.
std::vector<LootDrop> PlanLoot(std::span<const FastInventar> held, int weapons, int health, int ammo,
                               const std::function<void(std::vector<std::size_t>&)>& shuffle,
                               const std::function<int()>& randomWeapon) {
    std::vector<std::size_t> empty;
    for (std::size_t i = 0; i < held.size(); ++i) {
        FastInventar fi = held[i];
        if (IsEmptyLoot(fi)) {
            // Indexes into held are kept instead of the contents, so that a caller can match each
            // drop to its point.
            empty.push_back(i);
        } else if (fi.type == InventarType::Items && fi.num == kLootHealth) {
            --health;
        } else if (fi.type == InventarType::Items && fi.num == kLootAmmo) {
            --ammo;
        } else if (fi.type == InventarType::Weapons) {
            --weapons;
        }
    }
    if (shuffle) shuffle(empty);
    std::vector<LootDrop> drops;
    // One iterator serves the three calls below, so no point is filled twice; it must be taken
    // after the shuffle.
    auto next = empty.begin();
    auto put = [&](int count, const std::function<FastInventar()>& what) {
        for (; count > 0 && next != empty.end(); --count, ++next) drops.push_back({*next, what()});
    };
    put(weapons, [&] { return FastInventar(InventarType::Weapons, randomWeapon ? randomWeapon() : 0); });
    put(health, [] { return FastInventar(InventarType::Items, kLootHealth); });
    put(ammo, [] { return FastInventar(InventarType::Items, kLootAmmo); });
    return drops;
}

int RandomWeaponId(std::span<const std::shared_ptr<WeaponParamsObj>> rows, const std::function<int(int)>& draw) {
    // The table's fillers, the bomb and the melee weapons are no loot: only the rows a player may carry off count.
    std::vector<int> carried;
    for (const std::shared_ptr<WeaponParamsObj>& row : rows) {
        if (row && !row->hidden && row->go && row->weaponGroup != WeaponGroup::Melee) carried.push_back(row->id);
    }
    if (carried.empty() || !draw) return 0;
    int picked = draw(static_cast<int>(carried.size()));
    // Keeps an out-of-range draw inside the list: with 5 rows, a draw of 5 gives the last one,
    // index 4.
    return carried[static_cast<std::size_t>(std::clamp(picked, 0, static_cast<int>(carried.size()) - 1))];
}

}  // namespace survival

std::vector<engine::Ref<RespLootPoint>> RespLootPoint::_loots;

void RespLootPoint::Describe(engine::Type<RespLootPoint>& type) {
    type.Base<WorldPickup>()
        .Property("kind", [](const RespLootPoint& self) { return static_cast<int>(self._fi.type); })
        .Property("number", [](const RespLootPoint& self) { return self._fi.num; })
        .Property("shown", [](const RespLootPoint& self) { return static_cast<bool>(self._lootGO); })
        .Remote("_Pickup", &RespLootPoint::_Pickup);
}

// Drops references to points that are gone before returning. The result refers to the shared list
// itself, which changes as points wake or are destroyed.
const std::vector<engine::Ref<RespLootPoint>>& RespLootPoint::loots() {
    std::erase_if(_loots, [](const engine::Ref<RespLootPoint>& point) { return !point; });
    return _loots;
}

void RespLootPoint::Wake() {
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    // A point without a scene view stays off the list and is therefore not restocked.
    if (view && view->isSceneView()) _loots.emplace_back(this);
}

void RespLootPoint::Destroy() {
    std::erase_if(_loots, [this](const engine::Ref<RespLootPoint>& point) { return !point || point.get() == this; });
    WorldPickup::Destroy();
}

// The old model goes first, so that two never lie on one point, and the outline comes last because
// it needs the new model. A kind that is neither item nor weapon leaves the point bare.
void RespLootPoint::DropFI(FastInventar value) {
    _fi = value;
    ClearModel();
    if (value.type == InventarType::Items) DropItem(value.num);
    if (value.type == InventarType::Weapons) DropWeapon(value.num);
    ChangeMaterial();
}

void RespLootPoint::DropWeapon(int number) {
    _lootGO = WeaponWorld::DropWeaponAtTransform(object(), number, kEmptySetup);
    if (_lootGO) SettleOnPoint(_lootGO);
}

void RespLootPoint::DropItem(int number) { _lootGO = DropItem(object(), number); }

engine::Ref<engine::Object> RespLootPoint::DropItem(const engine::Ref<engine::Object>& parent, int number) {
    engine::Ref<engine::Object> original;
    if (number == survival::kLootHealth) {
        original = Velk::ASS3 ? Velk::ASS3->healfRespItem : nullptr;
    } else if (number == survival::kLootAmmo) {
        original = Velk::ASS3 ? Velk::ASS3->AmmoRespItem : nullptr;
    } else if (Velk::IS && engine::IsIndexOf(Velk::IS->itemDesc, number) && Velk::IS->itemDesc[number] &&
               Velk::IS->itemDesc[number]->go) {
        // Another item shows its own model, without what the item does when it is used.
        const engine::Ref<engine::Object>& item = Velk::IS->itemDesc[number]->go;
        engine::Ref<engine::Object> shape = item->Find("model");
        original = shape ? shape : item;
    }
    if (!original) return nullptr;
    engine::Ref<engine::Object> model = engine::Instantiate(original, engine::Vec3{0}, engine::Quat{1, 0, 0, 0});
    model->SetActive(true);
    game::GameUtils::SetLayersRecursively(*model, "Spectator");
    // The offset the model had on its own is put back after parenting, so that it sits at that
    // offset from the point.
    engine::Vec3 local = model->localPosition();
    model->SetParent(parent, false);
    model->SetLocalPosition(local);
    // Must follow the parenting, since the box is measured from the model's place in the world.
    SettleOnPoint(model);
    return model;
}

void RespLootPoint::ChangeMaterial() {
    if (!_lootGO || !Velk::GPS || !Velk::GPS->RimOutLineMat) return;
    // A model is made of one mesh per bone, and all of them together are the thing shown.
    for (const auto& renderer : _lootGO->GetAllInChildren<engine::MeshRenderer>(engine::Search::All)) {
        std::vector<std::shared_ptr<engine::Material>> materials;
        for (const std::shared_ptr<engine::Material>& before : renderer->sharedMaterials()) {
            // Each material is a copy of the outline template; setting the texture on the template
            // itself would change every model that uses it.
            auto outlined = std::make_shared<engine::Material>(*Velk::GPS->RimOutLineMat);
            if (before) outlined->SetTexture("texture", before->texture());
            materials.push_back(std::move(outlined));
        }
        // A mesh without materials still gets one, so that it is outlined with the rest.
        if (materials.empty()) materials.push_back(std::make_shared<engine::Material>(*Velk::GPS->RimOutLineMat));
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void RespLootPoint::ClearModel() {
    if (_lootGO) engine::Destroy(_lootGO);
    _lootGO = {};
}

bool RespLootPoint::canPickup(PlayerScript&) { return !survival::IsEmptyLoot(_fi); }

void RespLootPoint::Pickup(PlayerScript& ps) {
    if (survival::IsEmptyLoot(_fi)) return;
    if (_fi.type == InventarType::Items) {
        if (_fi.num == survival::kLootHealth) {
            ps.GiveHealth(kHealthGroup, kFullHealth);
        } else {
            // Reached by every item other than the health pack, not just the ammunition box.
            ps.RestoreBullets(std::vector<int>(kWeaponSlots, kAmmoPerSlot));
        }
    } else if (_fi.type == InventarType::Weapons) {
        // A weapon number without a row gives the player nothing, yet the point is emptied all the
        // same.
        if (std::shared_ptr<WeaponParamsObj> row = WeaponRow(_fi.num))
            ps.GetNewWeapon(_fi.num, row->puckupAmount, -1, std::nullopt, true, false, true, false);
    }
    // Emptied here before the remote call goes out, so that a second touch in the meantime finds
    // nothing to take.
    _fi.type = InventarType::None;
    engine::Ref<KelvorView> view = KelvorView::Get(*object());
    if (OrdaneNetwork::inRoom() && view) return view->RPC("_Pickup", KelvorTargets::All);
    _Pickup();
}

// Harmless to run on a point that is already empty, as happens on the client that picked the loot
// up.
void RespLootPoint::_Pickup() {
    _fi.type = InventarType::None;
    ClearModel();
}

void RespLootPoint::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) {
    if (stream.isWriting()) {
        stream.SendNext(engine::Value(static_cast<std::uint8_t>(static_cast<int>(_fi.type) & 0xff)));
        stream.SendNext(engine::Value(static_cast<std::int16_t>(_fi.num)));
        return;
    }
    // Both values are read before either is tested, in the order they were written, so that the
    // stream stays in step even when the update is dropped.
    engine::Value kind = stream.ReceiveNext();
    engine::Value number = stream.ReceiveNext();
    if (!kind.isNumber() || !number.isNumber()) return;
    FastInventar read(kind.AsInt(), number.AsInt());
    // An unchanged update must not rebuild the model, which would make it fall again. After a
    // pickup, a local kind of -1 differs once from the streamed 255; the point is cleared again
    // and later updates match.
    if (read == _fi) return;
    _fi = read;
    // What the point held before goes; a weapon or an item shows, anything else leaves it bare.
    ClearModel();
    if (read.type == InventarType::Items || read.type == InventarType::Weapons) DropFI(read);
}

}  // namespace velk
