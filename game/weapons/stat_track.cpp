/*
 * Keeps a kill count for a weapon model's small display and makes a hanging charm swing. Bind, or
 * PrepareMenu in the menu, chooses whose count is shown, Initialize reads it from the static maps
 * and ChangeText writes it out. Kill raises the display's own copy, which returns to the map when
 * Save runs on disable or destruction. The charm keeps two local poses, one of rest and one of its
 * last swing, and swaps them as it is disabled and enabled.
 */
#include "game/weapons/stat_track.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/effects/text_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/time.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/velk.h"
#include "game/weapons/skin_effects.h"
#include "game/weapons/weapon_script.h"

namespace velk {
namespace {

constexpr float kDemoStep = 0.2f;  // seconds between two numbers of the menu's demo

/// The skin when it is a stattrack copy, else -1.
int StattrackSkin(int skin) {
    // Contains is asked before IsStattrackSkin, so an id the registry does not hold is never
    // looked up. Id 0 is refused along with the negative ones.
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    return registry && skin > 0 && registry->Contains(skin) && registry->IsStattrackSkin(skin) ? skin : -1;
}

}  // namespace

void StatTrack::Describe(engine::Type<StatTrack>& type) {
    type.Base<engine::Component>()
        .Field("infoText", &StatTrack::infoText)
        .Field("colorText", &StatTrack::colorText)
        .Field("CountCell", &StatTrack::CountCell)
        .Field("TimeToKillText", &StatTrack::TimeToKillText)
        .Field("CountKills", &StatTrack::CountKills)
        .Field("skinId", &StatTrack::skinId)
        .Message("PrepareMenu", &StatTrack::PrepareMenu);
}

std::map<int, int>& StatTrack::Counts() {
    static std::map<int, int> counts;
    return counts;
}

std::map<int, int>& StatTrack::SkinCounts() {
    static std::map<int, int> counts;
    return counts;
}

std::map<int, int>& StatTrack::UnreportedKills() {
    static std::map<int, int> kills;
    return kills;
}

void StatTrack::Bind(WeaponScript* weapon) {
    if (!weapon || !weapon->isLocal) return;
    weaponId = weapon->weaponId;
    skinId = StattrackSkin(weapon->currentWeaponSkin());
    Initialize();
    ChangeText();
}

// A stattrack skin takes precedence over the weapon id as the key. A key without an entry reads as
// 0 and adds nothing to the map; in the menu room that 0 starts the demo.
void StatTrack::Initialize() {
    std::map<int, int>& counts = skinId >= 0 ? SkinCounts() : Counts();
    auto found = counts.find(skinId >= 0 ? skinId : weaponId);
    CountKills = found == counts.end() ? 0 : found->second;
    if (CountKills == 0 && IsDemo()) animate = true;
}

bool StatTrack::IsDemo() const { return engine::LayerName(object()->layer()) == "MenuRoom"; }

std::string StatTrack::DisplayText() const {
    if (weaponId == -1) return "ERROR";
    std::string digits = std::to_string(CountKills);
    if (static_cast<int>(digits.size()) > CountCell) return "OVER";
    // With 8 cells, 42 kills give six zeros and then the digits: "00000042". The check above keeps
    // this subtraction from going below zero.
    return std::string(static_cast<std::size_t>(CountCell) - digits.size(), '0') + digits;
}

void StatTrack::ChangeText() {
    if (infoText) infoText->text = DisplayText();
}

void StatTrack::Start() {
    if (infoText) infoText->color = colorText;
    Initialize();
    ChangeText();
}

void StatTrack::PrepareMenu(int id) {
    weaponId = id;
    engine::Ref<SkinnedDisplay> display = object()->GetInParents<SkinnedDisplay>();
    skinId = StattrackSkin(display ? display->dressedSkin() : -1);
    // Cleared before Initialize, which sets it again if the new weapon also has no kills to show.
    animate = false;
    Initialize();
    ChangeText();
}

void StatTrack::Kill() {
    // Counted apart from the display, so a kill on an inactive one still reaches the unreported
    // total. Below, the count rises once on either path, in ShowKill or here.
    if (skinId >= 0) ++UnreportedKills()[skinId];
    if (object()->active() && live()) {
        StartRoutine(ShowKill());
        return;
    }
    ++CountKills;
    ChangeText();
}

engine::Routine StatTrack::ShowKill() {
    ++CountKills;
    ChangeText();
    co_await engine::Seconds(static_cast<float>(static_cast<int>(TimeToKillText)));
}

void StatTrack::Update() {
    if (!animate) return;
    tanim += engine::Time::delta();
    if (tanim <= kDemoStep) return;
    tanim = 0;
    // With 8 cells the limit is 100,000,000. The demo runs 1, 10, 100 and so on up to that limit,
    // which DisplayText shows as "OVER", and the next step goes back to 1.
    long long limit = 1;
    for (int i = 0; i < CountCell; ++i) limit *= 10;
    CountKills = CountKills == 0 || CountKills >= limit ? 1 : CountKills * 10;
    ChangeText();
}

void StatTrack::Save() {
    // Keeps the demo's made-up numbers, and a display bound to no weapon, out of the shared maps.
    if (weaponId == -1 || IsDemo() || animate) return;
    if (skinId >= 0)
        SkinCounts()[skinId] = CountKills;
    else
        Counts()[weaponId] = CountKills;
}

void StatTrack::Enable() {
    if (object()->active()) ChangeText();
}

void StatTrack::Disable() {
    if (!animate) Save();
}

void StatTrack::Destroy() {
    if (!animate) Save();
}

void BreloqueFix::Describe(engine::Type<BreloqueFix>& type) {
    type.Base<engine::Component>()
        .Field("mul", &BreloqueFix::mul)
        .Message("BreloqueVelocityMul", &BreloqueFix::BreloqueVelocityMul);
}

void BreloqueFix::Wake() {
    // Both poses start out equal, so an Enable with no Disable before it leaves the charm in its
    // rest pose.
    initialLocalRotation = localRotationOnDisable = object()->localRotation();
    initialLocalPosition = localPositionOnDisable = object()->localPosition();
    prevPos = object()->position();
    rigidbody = object()->GetInChildren<engine::RigidBody>();
}

void BreloqueFix::Disable() {
    localRotationOnDisable = object()->localRotation();
    localPositionOnDisable = object()->localPosition();
    object()->SetLocalRotation(initialLocalRotation);
    object()->SetLocalPosition(initialLocalPosition);
}

void BreloqueFix::Enable() {
    CallLater(
        0,
        [this] {
            object()->SetLocalRotation(localRotationOnDisable);
            object()->SetLocalPosition(localPositionOnDisable);
        },
        "pose");
}

void BreloqueFix::PhysicsStep() {
    engine::Vec3 now = object()->position();
    // Points from the new position back to the old one, so the push opposes the motion: a move of
    // 0.5 along x with mul at 0.3 changes the velocity by -0.15.
    engine::Vec3 d = prevPos - now;
    if (rigidbody && d != engine::Vec3{}) rigidbody->AddForce(d * mul, engine::ForceMode::VelocityChange);
    prevPos = now;
}

}  // namespace velk
