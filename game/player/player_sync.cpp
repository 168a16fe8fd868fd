// How a player pawn's state reaches the other clients: the per-tick stream with its lag ring, the parking of silent
// pawns, the player properties and the reconnect record.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/render/effects/text_renderer.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/weapons/weapon_setup.h"

namespace velk {

namespace {

// Both flags travel in one byte, so each needs a bit of its own.
constexpr std::uint8_t kDeadFlag = 1, kCrouchFlag = 2;
constexpr int kPitchOffset = 90;  // the pitch travels as a byte from 0 (straight down) to 180 (straight up)
constexpr float kStandingSpeed = 0.1f;

// Returns null for an absent key, which callers use to leave their field unchanged.
const engine::Value* Property(const engine::Table& table, std::string_view key) {
    return table.Find(engine::Value(key));
}

}  // namespace

// Values carry no names, so the writing and reading halves must keep the same order and number:
// flags, position, movement, yaw, pitch, health, weapon setup. The writer also fills its own lag
// ring, so both sides hold a history of poses.
void PlayerScript::OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo& info) {
    if (!OrdaneNetwork::connected() && !OrdaneNetwork::offlineMode()) return;
    if (stream.isWriting()) {
        std::uint8_t flags = (dead ? kDeadFlag : 0) | (_isCrouch ? kCrouchFlag : 0);
        engine::Vec3 position = object()->position();
        // The count keeps rising and the mask folds it onto the ring, which works for a
        // power-of-two length: with a mask of 7, a count of 9 writes slot 1.
        lagBuffer[lagBufferCnt & LAGBUFFERMASK] = {
            position, {rotationYmouseX, rotationXmouseY}, static_cast<float>(OrdaneNetwork::time())};
        ++lagBufferCnt;
        stream.SendNext(flags);
        stream.SendNext(position);
        stream.SendNext(moveDir);
        stream.SendNext(static_cast<std::int16_t>(engine::RoundToInt(rotationYmouseX)));
        // Pitch is rounded to whole degrees and shifted to fit a byte: -30.4 goes out as 60 and
        // the reader gets -30 back. The clamp keeps angles beyond straight up or down from
        // wrapping.
        stream.SendNext(static_cast<std::uint8_t>(
            engine::Clamp(engine::RoundToInt(rotationXmouseY) + kPitchOffset, 0, 2 * kPitchOffset)));
        stream.SendNext(static_cast<std::int16_t>(health));
        stream.SendNext(_currentWeaponSetup);
        float halfTimeout = (Velk::BCS ? Velk::BCS->updatePlayerTimeout : 4) * 0.5f;
        // The clock value makes the data differ even for a pawn standing still; with the fallback
        // timeout of 4 it is added after more than 2 seconds. The reader does not take it out, so
        // it has to stay last.
        if (engine::Time::now() > lastUpdateTime + halfTimeout) {
            stream.SendNext(engine::Time::now());
            lastUpdateTime = engine::Time::now();
        }
        return;
    }
    // On a receiving client this field holds the time of the last packet, while on the sending one
    // it holds the time of the last clock value.
    lastUpdateTime = engine::Time::now();
    int flags = stream.ReceiveNext().AsInt();
    // The timestamp test stops a packet sent before the respawn but arriving late from killing the
    // new life. A cleared flag does not revive a pawn here.
    if (!dead && (flags & kDeadFlag) &&
        BattleControllerScript::SafeServerTimeDiff(info.timestamp(), _respawnTimeStamp) > 0) {
        BecomeDead();
        dead = true;
        _deathUnannounced = true;
    }
    SetIsCrouch((flags & kCrouchFlag) != 0);
    correctPlayerPos = stream.ReceiveNext().AsVec3();
    // Read before moveDir is overwritten, since the limit depends on the previous movement. A pawn
    // that stood still may begin at no more than half its walking speed: with a walk speed of 4
    // and no weapon weight, the first vector is cut to 2, and later ones are held to the sprint
    // speed.
    float previous = glm::length(engine::Vec2(moveDir.x, moveDir.z));
    float limit = previous <= kStandingSpeed ? (_walkSpeed + _weaponWeight()) * 0.5f : sprintSpeed + _weaponWeight();
    moveDir = engine::ClampLength(stream.ReceiveNext().AsVec3(), limit);
    rotationYmouseX = static_cast<float>(stream.ReceiveNext().AsInt());
    correctPlayerRot = engine::Euler(0, rotationYmouseX, 0);
    if (type == -1) {
        owner();
        _view3face = type != 0;
    }
    rotationXmouseY = static_cast<float>(stream.ReceiveNext().AsInt() - kPitchOffset);
    health = stream.ReceiveNext().AsInt();
    // With nothing recorded yet the index masks to the last slot, which is valid to refer to, and
    // the count test below keeps its time from being used. Packets no newer than the last record
    // still update the pawn but are not stored, so times in the ring keep rising.
    const LagBufferData& newest = lagBuffer[(lagBufferCnt - 1) & LAGBUFFERMASK];
    if (lagBufferCnt == 0 || newest.time < static_cast<float>(info.timestamp())) {
        lagBuffer[lagBufferCnt & LAGBUFFERMASK] = {
            correctPlayerPos, {rotationYmouseX, rotationXmouseY}, static_cast<float>(info.timestamp())};
        ++lagBufferCnt;
    }
    if (stream.Count() >= 2) {
        engine::Value setup = stream.ReceiveNext();
        // The setup comes with the regular stream, so comparing the text first avoids changing to
        // the weapon already in hand.
        if (setup.isText() && setup.AsText() != _currentWeaponSetup) ChangeWeapon(setup.AsText());
    }
}

// The received position is moved along with the object, so that both agree on the parking place
// and no old target or movement remains.
void PlayerScript::Ghetto() {
    correctPlayerPos = GHETTO;
    object()->SetPosition(GHETTO);
    moveDir = engine::Vec3{0};
}

// Only the height counts, with a margin of one unit above the parking place.
bool PlayerScript::parked() const { return object()->position().y <= GHETTO.y + 1; }

// A remote pawn is drawn apart from its last received position while it catches up, so the nearer
// of the two counts: 12 as drawn and 9 as received gives 9. For type 0 the drawn place is the true
// one.
float PlayerScript::SeenDistance(engine::Vec3 place) const {
    float shown = glm::distance(object()->position(), place);
    return type == 0 ? shown : std::min(shown, glm::distance(correctPlayerPos, place));
}

void PlayerScript::SynhronizePlayer() {
    if (type != 0 || !OrdaneNetwork::inRoom()) return;
    std::shared_ptr<KelvorPlayer> local = OrdaneNetwork::player();
    if (!local) return;
    const engine::Table& current = local->CustomProperties();
    // After a rejoin the stored score is read back before the comparison below; otherwise the
    // fresh counters would overwrite it. The presence of "@p" shows that there is a record to
    // restore.
    if (Velk::BCS && Velk::BCS->rejoin && Property(current, "@p")) {
        auto read = [&](std::string_view key, int& field) {
            if (const engine::Value* value = Property(current, key)) field = value->AsInt();
        };
        read("@p", points);
        read("@f", frags);
        read("@d", deadTimes);
        read("@k", kills);
        read("@h", fragsHelp);
        read("t", team);
        if (Velk::BCS->battleCamera) Velk::BCS->battleCamera->SetActive(false);
    }
    engine::Table wanted{{"t", team},        {"@p", points},        {"@f", frags},
                         {"@d", deadTimes},  {"@h", fragsHelp},     {"@k", kills},
                         {"@s", playerSkin}, {"@c", playerClothes}, {"@a", profileCustom}};
    if (Velk::GPS) wanted.Set("fi", Velk::GPS->FastInventarToBytes());
    engine::Table changed;
    // Only values that are new or differ are sent, and an unchanged player sends nothing.
    for (const auto& [key, value] : wanted) {
        const engine::Value* now = current.Find(key);
        if (!now || !(*now == value)) changed.Set(key, value);
    }
    if (!changed.empty()) OrdaneNetwork::SetPlayerCustomProperties(engine::Value(std::move(changed)));
}

void PlayerScript::_ReadSynhronizePlayer(const engine::Value& props) {
    std::shared_ptr<KelvorPlayer> player = owner();
    // The local player's fields are the source of these properties, so reading them back could
    // replace newer values with older ones.
    if (player && player->IsLocal()) return;
    if (type != 0 && textGO) {
        if (engine::Ref<engine::TextRenderer> plate = textGO->Get<engine::TextRenderer>()) plate->text = playerName();
    }
    // When the argument is not a table, the owner's stored properties are read instead; with no
    // owner either, the empty table leaves the fields as they are.
    engine::Table all = props.isTable() ? props.AsTable() : (player ? player->CustomProperties() : engine::Table{});
    auto read = [&](std::string_view key, int& field) {
        if (const engine::Value* value = Property(all, key); value && value->isNumber()) field = value->AsInt();
    };
    read("@p", points);
    // The team goes through SetTeam rather than straight into the field, unlike the plain counters
    // around it.
    if (const engine::Value* value = Property(all, "t"); value && value->isNumber()) SetTeam(value->AsInt());
    read("l", levelIndex);
    read("@f", frags);
    read("@h", fragsHelp);
    read("@d", deadTimes);
    // Skin and clothes are both read before the pawn is dressed, so it is dressed once with the
    // matching pair. Clothes are looked at only when a skin number is present.
    if (const engine::Value* skin = Property(all, "@s"); skin && skin->isNumber()) {
        playerSkin = skin->AsInt();
        if (const engine::Value* clothes = Property(all, "@c"); clothes && clothes->isText()) {
            playerClothes = clothes->AsText();
        }
        if (Velk::IS) _playerChar = Velk::IS->FindCharFromSkin(playerSkin);
        _PlayerDressSkin(playerSkin, playerClothes, KelvorMessageInfo::ForView(kelvorView()));
    }
    if (const engine::Value* custom = Property(all, "@a"); custom && custom->isText()) profileCustom = custom->AsText();
}

// Each slot is written as kind and number, followed by a count for an item, or by setup text,
// bullets and clips for a weapon. The reader decides from the kind how many values to take, so a
// change to one half needs the same change in the other, or the rest of the record shifts.
void PlayerScript::OnReconnectSerialize(KelvorStream& stream) {
    constexpr int kSavedSlots = 7;
    if (stream.isWriting()) {
        for (int slot = 0; slot < kSavedSlots; ++slot) {
            const FastInventar& item = _inventory[slot];
            stream.SendNext(static_cast<std::uint8_t>(item.type));
            stream.SendNext(static_cast<std::int16_t>(item.num));
            if (item.type == InventarType::Items) {
                auto found = inventarItems.find(item.num);
                stream.SendNext(static_cast<std::int16_t>(found == inventarItems.end() ? 0 : found->second.cnt));
            } else if (item.type == InventarType::Weapons) {
                auto text = _weaponPickup ? _weaponPickup->find(slot) : std::map<int, std::string>::iterator{};
                // The pointer is tested first, because without a pickup map the iterator above
                // belongs to no container and must not be compared. A dash stands for no setup
                // text.
                bool picked = _weaponPickup && text != _weaponPickup->end();
                stream.SendNext(picked ? text->second : std::string("-"));
                const engine::Ref<WeaponScript>& held = _weaponSlots[invSlotOfWeapon(item.num)];
                stream.SendNext(held ? held->bullets : 0);
                stream.SendNext(held ? held->clips : 0);
            }
        }
        stream.SendNext(static_cast<std::int16_t>(_chosenFastInventar));
        std::string exp;
        // Pairs are joined with semicolons, so weapon 12 with 300 and weapon 15 with 40 become
        // "12;300;15;40;". An empty map gives an empty text.
        for (const auto& [weapon, amount] : CollectedWeaponExp)
            exp += std::to_string(weapon) + ";" + std::to_string(amount) + ";";
        stream.SendNext(exp);
        return;
    }
    std::vector<FastInventar> slots(kQuickSlots + 1, FastInventar(0, 0));
    engine::Ref<KelvorView> view = kelvorView();
    int sender = view ? view->OwnerActorNr() : 0;
    for (int slot = 0; slot < kSavedSlots; ++slot) {
        int kind = stream.ReceiveNext().AsInt();
        int number = stream.ReceiveNext().AsInt();
        slots[slot] = FastInventar(kind, number);
        if (kind == static_cast<int>(InventarType::Items)) {
            inventarItems[number] = {0, stream.ReceiveNext().AsInt()};
        } else if (kind == static_cast<int>(InventarType::Weapons)) {
            engine::Value text = stream.ReceiveNext();
            int bullets = stream.ReceiveNext().AsInt();
            int clips = stream.ReceiveNext().AsInt();
            // A dash or a text that fails to decode leaves the setup empty, and the weapon is
            // still prepared with its number and rounds.
            std::optional<WeaponSetupText> setup =
                text.isText() && text.AsText() != "-" ? DecodeWeaponSetup(text.AsText(), sender) : std::nullopt;
            _PrepareNewWeapon(number, bullets, clips,
                              setup ? std::optional<std::array<int, 7>>(setup->setup) : std::nullopt, true, true,
                              false);
        }
    }
    slots.resize(kQuickSlots);
    // The slots are put in place before one is chosen, because the saved choice is an index into
    // them; the weapons were prepared in the loop above.
    SetFastInventar(slots);
    ChoseFastInventar(stream.ReceiveNext().AsInt());
    CollectedWeaponExp = ParseWeaponExp(stream.ReceiveNext().AsText());
}

}  // namespace velk
