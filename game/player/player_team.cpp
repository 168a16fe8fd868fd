// A pawn's team with its name plate, its first- and third-person presentation, its dress and the battle chat lines
// that players send to all or to their team.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/render/effects/text_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/widgets/markup.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/aux_func.h"
#include "game/core/game_utils.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/hud_chat.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/look/dress_script.h"
#include "game/player/player_script.h"
#include "game/weapons/fps_camera.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

constexpr float kChatBurstGap = 2;  // seconds; lines closer than this count as one burst
constexpr int kChatBurstMax = 2;    // further lines of a burst beyond the third are dropped
// Teams 0, 1 and 2 are played; SetTeam stores other numbers too but does nothing further with
// them.
constexpr int kPlayableTeams = 3;

}  // namespace

// The number is stored before the range check, so -1 or 3 still lands in the field while the HUD,
// the table and the dress stay as they were. Past the check the own pawn (type 0) updates the
// interface and announces itself; other pawns are redressed and get their name plate set.
void PlayerScript::SetTeam(int value) {
    team = value;
    if (team < 0 || team >= kPlayableTeams) return;
    if (UIHUD* hud = ownHud()) hud->SetTeam(team);
    // TODO(voice): the battle's voice channel.
    std::shared_ptr<KelvorPlayer> player = owner();
    if (type == 0) {
        if (Velk::BCS) Velk::BCS->RefreshPlayersTable();
        RedrawWeapon();
        if (Velk::BCS && Velk::BCS->controller()) Velk::BCS->controller()->OnPlayerTeamChanged(team);
        // Custom properties belong to a player in a room, so outside one the team stays local.
        if (OrdaneNetwork::inRoom())
            OrdaneNetwork::SetPlayerCustomProperties(engine::Value(engine::Table{{"t", team}}));
        return;
    }
    // A bot has no client of its own to publish its team, so the new value goes into its record
    // first and SyncBot then passes that record on. If the owner is not a bot record, the cast
    // gives null and this is skipped.
    if (bot && viewType == 0 && Velk::BCS) {
        if (auto record = std::dynamic_pointer_cast<KelvorBotPlayer>(player)) {
            record->InternalCacheProperties(engine::Table{{"t", team}});
            Velk::BCS->SyncBot(record);
        }
    }
    // The dress string contains the team, so a team change means dressing again with the stored
    // skin and clothes. The receiver is called directly, without a network message.
    _PlayerDressSkin(playerSkin, playerClothes, KelvorMessageInfo::ForView(kelvorView()));
    ShowName(Velk::BCS && Velk::BCS->ps && Velk::BCS->ps->team == team);
}

// The team must be a valid index into both the colours and the localized names; with team -1, or a
// list too short, nothing is printed.
void PlayerScript::ShowMyTeam() {
    if (type != 0 || !Velk::GPS || !Velk::BCS || !engine::IsIndexOf(Velk::BCS->teamColor, team)) return;
    const std::vector<std::string>& names = Localize::TT("teamName");
    if (!engine::IsIndexOf(names, team)) return;
    Velk::GPS->printMessage(Localize::T("your_team_is") + " " + names[static_cast<std::size_t>(team)],
                            Velk::BCS->teamColor[static_cast<std::size_t>(team)]);
}

// The argument can only add visibility: in team mode a living teammate keeps his plate even when
// show is false, and a dead pawn has none whatever is asked. Outside team mode show alone decides
// for the living. The own pawn is left out by its type.
void PlayerScript::ShowName(bool show) {
    if (type == 0 || !textGO) return;
    bool teams = Velk::BCS && Velk::BCS->gameMode == GameMode::teams;
    bool mate = teams && Velk::BCS->ps && Velk::BCS->ps->team == team;
    bool visible = !dead && (show || mate);
    textGO->SetActive(visible);
    if (!visible) return;
    engine::Ref<engine::TextRenderer> plate = textGO->Get<engine::TextRenderer>();
    if (!plate) return;
    plate->text = playerName();
    // Without a valid colour for the team the plate keeps the colour it had.
    if (teams && Velk::BCS && engine::IsIndexOf(Velk::BCS->teamColor, team)) plate->color = Velk::BCS->teamColor[team];
}

// Refreshes the stored skin and clothes from the player's profile, then lets _PlayerDressSkin do
// the dressing. In a room the call goes to all, this client included, so the pawn must not be
// dressed here a second time; without a room the same method is called directly.
void PlayerScript::PlayerDressSkin() {
    if (Velk::GPS) {
        // A negative skin number becomes 0, the first skin.
        playerSkin = std::max(Velk::GPS->playerSkin(), 0);
        playerClothes = Velk::GPS->playerClothesStrWithDefaults();
        if (Velk::IS) _playerChar = Velk::IS->FindCharFromSkin(playerSkin);
    }
    if (OrdaneNetwork::inRoom()) {
        kelvorView()->RPC("_PlayerDressSkin", KelvorTargets::All, {playerSkin, playerClothes});
    } else {
        _PlayerDressSkin(playerSkin, playerClothes, KelvorMessageInfo::ForView(kelvorView()));
    }
}

void PlayerScript::_PlayerDressSkin(int skin, std::string clothes, KelvorMessageInfo info) {
    if (!IsOwnerSender(info)) return;  // a player dresses his own pawn only
    // The new dress brings its own materials; an override is laid over them again on its next call.
    _originalPlayerMat.clear();
    // ChangeMaterial returns early when asked for the material it laid last. Without this reset a
    // pawn redressed during its spawn protection would not get RespMat back, although Update asks
    // for it each frame.
    _changedPlayerMat = nullptr;
    playerSkin = skin;
    playerClothes = std::move(clothes);
    engine::Ref<DressScript> dress = object()->Get<DressScript>();
    if (!dress) return;
    // Another player's pawn without a team yet is dressed as team 1, while the own pawn keeps -1.
    // Skin 4 on such a pawn gives "4;1;" followed by the clothes.
    int dressTeam = team == -1 && type != 0 ? 1 : team;
    dress->DressSkin(std::to_string(playerSkin) + ";" + std::to_string(dressTeam) + ";" + playerClothes);
    if (weaponGOScript) weaponGOScript->DressArms(playerSkin, team);
    dress->SetView(_view3face);
}

// Lays one material's shader and colour over the whole body while each part keeps its own texture.
// Null means defaultPlayerMat, and if that is null too, the recorded materials are put back.
void PlayerScript::ChangeMaterial(std::shared_ptr<engine::Material> material) {
    if (!material) material = defaultPlayerMat;
    if (material == _changedPlayerMat) return;
    // The body's own materials are recorded just once per override period. Recording again while
    // an override is on would store the tinted copies as originals, and the body could not be
    // restored.
    if (_originalPlayerMat.empty() && bones) {
        for (const engine::Ref<engine::MeshRenderer>& renderer :
             bones->GetAllInChildren<engine::MeshRenderer>(engine::Search::All)) {
            _originalPlayerMat.emplace_back(renderer, renderer->sharedMaterials());
        }
    }
    _changedPlayerMat = material;
    // Keyed by the original, so parts that shared a material also share its copy. A null original
    // gets one copy as well, with no texture and a white tint.
    std::map<engine::Material*, std::shared_ptr<engine::Material>> copies;
    for (const auto& [renderer, own] : _originalPlayerMat) {
        if (!renderer) continue;
        if (!material) {
            renderer->SetSharedMaterials(own);
            continue;
        }
        std::vector<std::shared_ptr<engine::Material>> laid;
        for (const std::shared_ptr<engine::Material>& original : own) {
            std::shared_ptr<engine::Material>& copy = copies[original.get()];
            if (!copy) {
                copy = std::make_shared<engine::Material>(material->shader());
                copy->SetTexture("texture", original ? original->texture() : nullptr);
                engine::Color tint = original ? original->color() : engine::kWhite;
                copy->SetColor(tint * material->color());
            }
            laid.push_back(copy);
        }
        renderer->SetSharedMaterials(std::move(laid));
    }
    // With the originals back in place the record is dropped, so the next override reads the
    // materials afresh.
    if (!material) _originalPlayerMat.clear();
}

void PlayerScript::ChangeChar() {
    PlayerDressSkin();
    RedrawWeapon();
    SetView(!(Velk::BCS && Velk::BCS->ps.get() == this));
}

// First person is meant for the pawn the battle names as its viewer; for another pawn the method
// logs and returns before it touches the camera or the body.
void PlayerScript::SetView(bool thirdPerson) {
    _view3face = thirdPerson;
    bool visible = thirdPerson && !dead;
    if (!thirdPerson) {
        if (Velk::BCS && Velk::BCS->viewer() != this) {
            _view3face = false;
            engine::LogError("bad viewer");
            return;
        }
        // The first-person camera is made on the first switch to first person and reused
        // afterwards.
        if (!fpsCamera && camHolder) {
            fpsCamera = camHolder->GetOrAdd<FPSCamera>();
            fpsCamera->Init(engine::Ref<PlayerScript>(this));
        }
        if (cameraComp) {
            cameraComp->depth = 1;
            // The first-person camera draws the weapon in hand over the view; the interface has cameras of its own.
            cameraComp->cullingMask &= ~(1u << GameLayer::FPSWeapon);
        }
    }
    // In first person the own pawn's bones are switched off whole. Another living pawn that is
    // being watched keeps its bones active and has just their renderers disabled below. A dead
    // pawn's bones are off in both views.
    if (bones) bones->SetActive(visible || (!dead && type != 0));
    for (const engine::Ref<engine::Renderer>& renderer :
         object()->GetAllInChildren<engine::Renderer>(engine::Search::All)) {
        // The name plate is ruled by ShowName, so the view switch must not touch its renderer.
        if (textGO && renderer->object()->IsUnder(textGO)) continue;
        if (bones && renderer->object()->IsUnder(bones)) renderer->SetEnabled(visible);
    }
    if (fpsCamera) fpsCamera->SetView(_view3face);
    if (engine::Ref<DressScript> dress = object()->Get<DressScript>()) dress->SetView(_view3face);
    SetCameraOffset(thirdPerson && playerConfig ? playerConfig->thirdPersonOffset : engine::Vec3{0});
    RedrawWeapon();
}

void PlayerScript::SetBotProfileCustoms() {
    if (!Velk::IS || !Velk::GPS) return;
    std::vector<int> avatars, titles;
    const auto& items = Velk::IS->avatars;
    // The lists hold positions in the inventory's avatar array, not the items, and those positions
    // are what is sent. Clients therefore need the same array in the same order.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ProfileItemDescObj* item = items[i].get();
        if (!item || item->unavailableForBot) continue;
        if (dynamic_cast<const TitulObj*>(item)) titles.push_back(static_cast<int>(i));
        if (dynamic_cast<const AvatarObj*>(item)) avatars.push_back(static_cast<int>(i));
    }
    // The draws come from the room's sequence, so that every client gives the bot the same picture and title.
    auto draw = [](const std::vector<int>& list) {
        if (list.empty()) return 0;
        // With four entries a draw of 2.7 is floored to 2 and picks the third. A draw of exactly 4
        // would point past the end, so the clamp brings it back to 3.
        int at = static_cast<int>(std::floor(Velk::GPS->GetPseudoRandRange(0, static_cast<float>(list.size()))));
        return list[static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(list.size()) - 1))];
    };
    // Both draws take from one sequence, so the avatar has to come before the title on each
    // client; swapping them on one would give that client another pair.
    int avatar = draw(avatars);
    int title = draw(titles);
    profileCustom = std::to_string(avatar) + ";" + std::to_string(title);
    if (auto record = std::dynamic_pointer_cast<KelvorBotPlayer>(owner()); record && Velk::BCS)
        Velk::BCS->SyncBot(record);
}

// Builds the line that chatFilter later compares piece by piece, for example "Player1(RIP): hello"
// from a dead player, so the two must change together. A message of blanks is dropped, but one
// with text is sent untrimmed, since the signature belongs to the message exactly as passed in.
void PlayerScript::ChatPlayerMessage(const std::string& message, const std::string& signature, bool teamOnly) {
    if (engine::Trim(message).empty()) return;
    std::string line = playerName() + (dead ? "(RIP)" : "") + ": " + message;
    if (teamOnly) return ChatTeamMessage(line, message, signature, team);
    ChatMessage(line, message, signature);
}

void PlayerScript::ChatMessage(const std::string& line, const std::string& message, const std::string& signature) {
    if (line.empty()) return;
    if (OrdaneNetwork::inRoom()) {
        kelvorView()->RPC("_ChatMessage", KelvorTargets::All, {line, message, signature});
    } else {
        _ChatMessage(line, message, signature, KelvorMessageInfo::ForView(kelvorView()));
    }
}

// The line goes to everyone in the room with the team's number, and each receiver decides in
// _ChatTeamMessage whether to show it. Outside a room there is nobody to tell, so nothing happens.
void PlayerScript::ChatTeamMessage(const std::string& line, const std::string& message, const std::string& signature,
                                   int toTeam) {
    if (line.empty() || !OrdaneNetwork::inRoom()) return;
    kelvorView()->RPC("_ChatTeamMessage", KelvorTargets::All, {line, message, signature, toTeam});
}

bool PlayerScript::chatFilter(const std::string& line, const std::string& message, const std::string& signature,
                              const KelvorMessageInfo& info) {
    std::string name = playerName();
    // The signature covers the message alone, so the line has to be exactly name plus message.
    // Both the living and the dead form pass, whatever this client holds the pawn's state to be.
    bool shaped = line == name + ": " + message || line == name + "(RIP): " + message;
    if (!shaped) return false;
    // The player's own lines, and those without a sender, skip the burst count and the signature
    // check.
    if (!info.sender || info.sender->IsLocal()) return true;
    if (!IsOwnerSender(info)) return false;
    float now = engine::Time::now();
    // Lines arriving at 10, 11, 12 and 13 seconds after a quiet spell count 0, 1, 2 and 3, and the
    // fourth is dropped. A dropped line also moves the last time forward, so a sender who keeps
    // going stays blocked until he pauses for two seconds.
    _lastNNChatMsg = now - _lastChatMessage < kChatBurstGap ? _lastNNChatMsg + 1 : 0;
    _lastChatMessage = now;
    std::string key = Velk::GPS ? Velk::GPS->PublicKey : std::string();
    return _lastNNChatMsg <= kChatBurstMax && AuxFunc::VerifyData(message, signature, key);
}

void PlayerScript::_ChatMessage(std::string line, std::string message, std::string signature, KelvorMessageInfo info) {
    if (!chatFilter(line, message, signature, info)) return;
    // Square brackets are markup in the chat, as the colour tags of a team line show, so they are
    // taken out of what a player wrote.
    std::string plain = engine::WithoutBrackets(line);
    if (Velk::BCS) Velk::BCS->SaveMessage(plain);
    if (Velk::BCS && Velk::BCS->hud && Velk::BCS->hud->chat) Velk::BCS->hud->chat->Add(plain);
}

void PlayerScript::_ChatTeamMessage(std::string line, std::string message, std::string signature, int toTeam,
                                    KelvorMessageInfo info) {
    if (!chatFilter(line, message, signature, info)) return;
    // The receiver's team is compared on arrival, so a player who has just changed sides gets the
    // lines of his new team.
    if (!Velk::BCS || !Velk::BCS->ps || Velk::BCS->ps->team != toTeam) return;
    std::string colour = engine::IsIndexOf(Velk::BCS->teamColor, toTeam)
                             ? game::GameUtils::HexColor(Velk::BCS->teamColor[toTeam])
                             : std::string("FFFFFF");
    // Brackets are stripped from the player's line before the tags go round it, so his text cannot
    // end the colour early. Without a team colour the result reads "[FFFFFF] [Team]Player1:
    // hello[-]".
    std::string shown = "[" + colour + "] [Team]" + engine::WithoutBrackets(line) + "[-]";
    Velk::BCS->SaveMessage(shown);
    if (Velk::BCS->hud && Velk::BCS->hud->chat) Velk::BCS->hud->chat->Add(shown);
}

}  // namespace velk
