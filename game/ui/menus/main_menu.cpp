/*
 * Runs the root of the menu scene: it puts a dressed, armed character on the stand, opens store
 * pages and clan tabs, keeps the player's squad alive and picks what follows a battle. Start
 * launches the routine that builds the body and, with an objects holder present, a second one that
 * waits for the pictures. Either may finish first, so both end in onPlayerModelsLoaded, which can
 * run repeatedly. Squad state sits in file-level variables, while the join deadlines belong to the
 * menu object. JoinSquad sets the code, after which Update drives the chat channel and the
 * election of a master each frame until LeaveSquad clears it.
 */
#include "game/ui/menus/main_menu.h"

#include <limits>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/input/input.h"
#include "engine/scene/layers.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/battle/end_game_stats.h"
#include "game/core/items/inventory_script.h"
#include "game/core/music_manager_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/epic_shop_menu.h"
#include "game/economy/revarded_or_free_staff.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/kelvor_player.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/platform/velk_analytics.h"
#include "game/platform/xads.h"
#include "game/progression/mission_box.h"
#include "game/social/chat/chat_new.h"
#include "game/social/clans.h"
#include "game/social/squad/squad_panel.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/head_panel.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/menus/menu_player_folow.h"

namespace velk {
namespace {

constexpr std::string_view kShopTab = "Shop_menu_QD2";
constexpr std::string_view kNameDialog = "dialog_name";
constexpr std::string_view kTutorialMap = "sr_tutorial";
constexpr std::string_view kNoSquadText = "ui_nosquaderror";
// A stored report needs at least this many fields, since SendClosedGame reads indices 0 to 4.
constexpr int kClosedGameParts = 5;

// The membership outlives the menu scene, so that it is rejoined after a battle.
std::optional<std::string> squadCode;
// 0 while no owner is known: outside a squad, or after joining as a plain member until the backend
// answers.
int ownerId = 0;
// 0 outside a squad and until the first election; the largest int when the channel lists no
// members.
int masterId = 0;
MainMenu::ExpectedTeamInRoom expectedTeam;

/// Opens the store's tab on one of its pages.
void OpenShop(void (EpicShopMenu::*page)()) {
    Lox2UI::CloseAllDialogs();
    Lox2Menu::OpenTab(kShopTab, true);
    // The page is turned only after the tab is open; with no shop instance the tab just stays as
    // it opened.
    if (engine::Ref<EpicShopMenu> shop = EpicShopMenu::Instance()) (shop.get()->*page)();
}

}  // namespace

void MainMenu::Describe(engine::Type<MainMenu>& type) {
    type.Base<Lox2Menu>()
        .Field("roomCharacter", &MainMenu::roomCharacter)
        .Field("WeaponInHand", &MainMenu::WeaponInHand)
        .Message("onAssetsLoaded", &MainMenu::onAssetsLoaded)
        .Message("LeaveSquad", &MainMenu::LeaveSquad);  // the squad leader's "kick"
}

engine::Ref<MainMenu> MainMenu::meinMenu() {
    engine::Ref<Lox2Menu> root = Lox2Menu::instance();
    return root ? root.As<MainMenu>() : engine::Ref<MainMenu>();
}

void MainMenu::SetRoomCamera(const engine::Ref<engine::Camera>& camera) {
    // Setting the same camera again must not switch its object off and on. An empty reference is
    // allowed and leaves no room camera lit.
    if (_roomCamera == camera) return;
    if (_roomCamera) _roomCamera->object()->SetActive(false);
    _roomCamera = camera;
    if (_roomCamera) _roomCamera->object()->SetActive(true);
}

void MainMenu::ShowGold() { OpenShop(&EpicShopMenu::ShowGold); }
void MainMenu::ShowSilver() { OpenShop(&EpicShopMenu::ShowSilver); }
void MainMenu::ShowCases() { OpenShop(&EpicShopMenu::ShowCases); }
void MainMenu::ShowBlackMarket() { OpenShop(&EpicShopMenu::ShowBlackMarket); }
void MainMenu::ShowWeaponPack() { OpenShop(&EpicShopMenu::ShowWeaponPack); }

void MainMenu::OpenClanMenu() {
    // A clan with id 0 counts as no clan and leads to the search tab.
    bool inClan = Velk::GPS && Velk::GPS->clan() && Velk::GPS->clan()->id != 0;
    Lox2Menu::OpenTab(inClan ? "myclan_menu" : "findclan_menu", true);
}

// The room character.

void MainMenu::ApplyDress(int playerSkin, const std::vector<int>& tempClothes) {
    if (!roomCharacter) return;
    engine::Ref<engine::Object> body = roomCharacter->child(0);
    if (!body) return;
    // The defaults are filled into a copy, so the caller's list stays as it was.
    std::vector<int> clothes = tempClothes;
    if (Velk::IS && playerSkin >= 0 && playerSkin < std::ssize(Velk::IS->skins) && Velk::IS->skins[playerSkin]) {
        const std::array<int, 8>& own = Velk::IS->skins[playerSkin]->defaultDressArray();
        for (std::size_t place = 0; place < own.size() && place < clothes.size(); ++place) {
            // A negative number marks an empty place. Defaults 3, -1 over clothes -1, 7 give 3, 7:
            // the default fills the gap, and a chosen piece is never replaced.
            if (own[place] >= 0 && clothes[place] < 0) clothes[place] = own[place];
        }
    }
    // The text is the skin, a 0, then each place in order, empty ones included so that positions
    // keep their meaning. Skin 2 with clothes 5, -1 becomes "2;0;5;-1".
    std::string text = fmt::format("{};0", playerSkin);
    for (int piece : clothes) text += fmt::format(";{}", piece);
    body->Send("DressSkin", text);
    // This covers only what hangs under the stand at this moment; an object attached later needs
    // the layer set again, as GetCharWeapon does for the weapon.
    if (std::optional<int> layer = engine::LayerNamed(kRoomLayer)) roomCharacter->SetLayerInTree(*layer);
}

void MainMenu::ApplyDressFromProfile() {
    engine::Ref<MainMenu> root = meinMenu();
    if (!root || !Velk::GPS) return;
    const std::array<int, 8>& clothes = Velk::GPS->playerClothes();
    // A negative skin number in the profile falls back to skin 0.
    root->ApplyDress(std::max(Velk::GPS->playerSkin(), 0), {clothes.begin(), clothes.end()});
}

void MainMenu::onAssetsLoaded(int id) {
    // The id does not matter: whichever bundle has come, the character is dressed again.
    static_cast<void>(id);
    ApplyDressFromProfile();
}

void MainMenu::onPlayerModelsLoaded() {
    if (!roomCharacter) return;
    ApplyDressFromProfile();
    if (engine::Ref<engine::Object> body = roomCharacter->child(0)) GetCharWeapon(GetWeaponBone(*body));
}

engine::Ref<engine::Object> MainMenu::GetWeaponBone(engine::Object& character) {
    return character.FindDescendant("WeaponObjHand");
}

void MainMenu::GetCharWeapon(const engine::Ref<engine::Object>& bone) {
    // A bone that already has a child is left alone, which lets both loading routines call this
    // without hanging the weapon twice.
    if (!bone || !WeaponInHand || bone->childCount() > 0) return;
    WeaponInHand->SetParent(bone, false);
    WeaponInHand->SetLocalPosition({0, 0, 0});
    WeaponInHand->SetLocalRotation({});
    WeaponInHand->SetLocalScale({1, 1, 1});
    if (std::optional<int> layer = engine::LayerNamed(kRoomLayer)) WeaponInHand->SetLayerInTree(*layer);
}

void MainMenu::SendClosedGame() {
    std::string stored = engine::Preferences::GetText("game_closed");
    if (stored.empty()) return;
    std::vector<std::string> parts = engine::Split(stored, ';');
    if (parts.size() < kClosedGameParts) {
        engine::LogError("Error: game_closed length not correct");
        return;
    }
    VelkAnalytics::SendStat("level_finish", engine::Table{{"game_mode", parts[0]},
                                                          {"level_name", parts[1]},
                                                          {"level_count", parts[2]},
                                                          {"result", parts[3]},
                                                          {"time", parts[4]}});
    // Cleared once sent, so that the same battle is not reported on the next visit to the menu.
    engine::Preferences::SetText("game_closed", "");
}

// The squad.

const std::optional<std::string>& MainMenu::SquadCode() { return squadCode; }
int MainMenu::squadOwnerId() { return ownerId; }
bool MainMenu::isSquadMaster() { return Velk::GPS && masterId == Velk::GPS->playerId; }
int MainMenu::squadMasterId() { return masterId; }
MainMenu::ExpectedTeamInRoom& MainMenu::ExpectedTeamInRoomAndSquad() { return expectedTeam; }

bool MainMenu::ExpectedTeamInRoom::IsPresetedTeamKey(int& team) const {
    // Set before the checks, so that a failed match leaves the caller with -1 and not a stale
    // team.
    team = -1;
    // With no expected squad this check is skipped. Otherwise the local player's "sq" property,
    // which JoinSquad publishes in upper case, must equal it exactly.
    if (!ExpectedSquad.empty()) {
        std::shared_ptr<KelvorPlayer> local = OrdaneNetwork::player();
        const engine::Value* mine = local ? local->CustomProperties().FindText("sq") : nullptr;
        if (!mine || !mine->isText() || mine->AsText() != ExpectedSquad) return false;
    }
    Room* room = OrdaneNetwork::room();
    // Outside a room the name counts as empty, so an untouched preset passes this test; its team
    // of -1 then still makes the answer false.
    if (ExpectedRoomName != (room ? room->Name() : std::string())) return false;
    team = ExpectedTeam;
    return team >= 0;
}

void MainMenu::JoinSquad(std::string name, bool master) {
    squadCode = engine::ToUpper(name);
    // A provisional owner until the backend answers. With the own id here the election already
    // favours this player; with 0 it falls to the smallest member id.
    ownerId = master && Velk::GPS ? Velk::GPS->playerId : 0;
    OrdaneNetwork::SetPlayerCustomProperties(engine::Table{{"sq", *squadCode}});
    if (engine::Ref<SquadPanel> panel = SquadPanel::Instance()) ChatManager::ChatInstance().AddClient(*panel);
    if (Velk::SS) {
        Velk::SS->Request(static_cast<int>(ServerRequestCode::SQUAD),
                          {{"key", *squadCode}, {"master", master ? "1" : "0"}},
                          ServerCallback(this, [this](const std::string& answer) { OnSquadAnswer(answer); }), false);
    }
    // Sent without waiting for the backend, so a refused squad is announced as joined first and as
    // left afterwards.
    Velk::SendMonoMessage("PlayerJoinSquad");
}

void MainMenu::OnSquadAnswer(const std::string& answer) {
    // An answer that is not a number also turns into 0 and is handled as a refusal.
    ownerId = data::TryConvert::ToInt32(answer, 0);
    if (ownerId != 0) return;
    Lox2UI::MessageBox(Localize::T(kNoSquadText), {});
    LeaveSquad();
}

void MainMenu::LeaveSquad() {
    // Has to come before the reset, which takes the key away. Without it, joining the same code
    // again would meet the old deadline and could be given up at once.
    if (squadCode) _lastJoinAttemptTime.erase(*squadCode);
    squadCode.reset();
    ChatManager::squadMaster.clear();
    OrdaneNetwork::SetPlayerCustomProperties(engine::Table{{"sq", engine::Value()}});
    ChatManager::ChatInstance().DisconnectChannel(kSquadChannel);
    if (engine::Ref<SquadPanel> panel = SquadPanel::Instance()) ChatManager::ChatInstance().RemoveClient(*panel);
    // The next squad elects its own master; until then nobody's commands are obeyed.
    masterId = 0;
    ownerId = 0;
    // Sent last, so that listeners asking about the squad find it already gone.
    Velk::SendMonoMessage("PlayerLeaveSquad");
}

void MainMenu::InviteUserToSquad(const std::string& userId, const std::string& squadId) {
    // Member ids are numbers and the invited id is text, so they are compared as text.
    for (const UserStatistic& member : SquadPanel::SquadMembers())
        if (std::to_string(member.playerId) == userId) return engine::Log("Player already in squad");
    std::string own = Velk::SS ? std::to_string(Velk::SS->serverId()) : std::string();
    ChatManager::ChatInstance().SendSystemMessage(userId, "inviteSq", squadId, own);
    if (engine::Ref<ChatNew> window = Lox2UI::Find<ChatNew>("chat")) window->OnSendSquadInvite(userId, squadId);
}

int MainMenu::ElectSquadMaster(const std::vector<int>& memberIds, int owner) {
    // Members who see the same list and owner reach the same result without exchanging votes. From
    // 12, 7 and 30, owner 30 wins; with owner 0, who is not listed, 7 does.
    if (std::find(memberIds.begin(), memberIds.end(), owner) != memberIds.end()) return owner;
    return memberIds.empty() ? std::numeric_limits<int>::max() : *std::min_element(memberIds.begin(), memberIds.end());
}

void MainMenu::UpdateSquad() {
    if (!squadCode) return;
    IChatManager& chat = ChatManager::ChatInstance();
    std::string channel = "sq" + *squadCode;
    // Until the channel is usable, each frame only works on opening it and returns; the election
    // starts afterwards.
    if (!chat.CanChatChannel(channel)) {
        float now = engine::Time::now();
        auto deadline = _lastJoinAttemptTime.find(*squadCode);
        // The map holds deadlines, not the times of attempts. A first try at 20 seconds stores 25,
        // and the first frame past 25 without the channel leaves the squad.
        if (deadline != _lastJoinAttemptTime.end() && deadline->second < now) return LeaveSquad();
        // Stored only on the first try; renewing it each frame would keep the wait from ever
        // ending.
        if (deadline == _lastJoinAttemptTime.end()) _lastJoinAttemptTime[*squadCode] = now + kSquadJoinWait;
        // The chat rides on the realtime connection, which the menus have not needed before.
        ConnectionState state = OrdaneNetwork::connectionState();
        // Offline mode counts as down whatever the connection state says. A connection still being
        // made does not, so it is not started over.
        bool down = OrdaneNetwork::offlineMode() ||
                    (state != ConnectionState::Connected && state != ConnectionState::Connecting);
        if (down && OnlineManager::Instance && !OnlineManager::Instance->processAlive())
            OnlineManager::Instance->ConnectUsingSettings();
        // Asked again on every waiting frame, so a request made before the connection was up is
        // repeated.
        chat.JoinChannel(kSquadChannel, channel);
        return;
    }
    std::vector<int> members;
    for (const std::string& member : chat.GetMembers(kSquadChannel)) {
        members.push_back(data::TryConvert::ToInt32(member, 0));
    }
    int master = ElectSquadMaster(members, ownerId);
    // Compared before masterId is overwritten; the broadcast then goes out only on a change,
    // although the election runs every frame.
    bool changed = master != masterId;
    masterId = master;
    ChatManager::squadMaster = std::to_string(master);  // whose squad commands the chat obeys
    if (changed) Velk::SendMonoMessage("MasterSquad");
    engine::Ref<SquadPanel> panel = SquadPanel::Instance();
    if (panel && panel->object()->active() && panel->enabled()) panel->MainUpdate();
}

// Life cycle.

void MainMenu::Wake() { Lox2Menu::Wake(); }

void MainMenu::Start() { StartMenu(); }

void MainMenu::Update() {
    Lox2Menu::Update();
    if (isSquad()) UpdateSquad();
}

void MainMenu::Destroy() {
    Lox2Menu::Destroy();
    // The next menu scene joins the channel again.
    if (isSquad()) ChatManager::ChatInstance().DisconnectChannel(kSquadChannel);
}

engine::Routine MainMenu::WaitMenuPictures() {
    co_await Velk::RM.WaitPrecacheUI(0);
    // The character is dressed and armed before the overlay goes, so the player does not watch it
    // happen. If the body is not made yet, MakeRoomBody repeats this call.
    onPlayerModelsLoaded();
    // Through the holder, so that the next scene's overlay does not come back with the login's text.
    if (Velk::OH) Velk::OH->EndLoading();
    AfterMenuLoaded();
}

engine::Routine MainMenu::MakeRoomBody() {
    // A stand that already has a child keeps it, so no second body is made.
    if (!roomCharacter || !Velk::IS || roomCharacter->childCount() > 0) co_return;
    // Asleep beside the stand until the copy has lost its battle parts, so that none of them wakes in the menu.
    engine::Ref<engine::Object> holder = engine::Object::Create("body_holder");
    holder->SetActive(false);
    engine::Ref<engine::Object> body = Velk::IS->GetPlayerModel(holder);
    if (!body) {
        engine::Destroy(holder);
        engine::LogError("The menu room has no body: the player template is missing");
        co_return;
    }
    co_await engine::NextFrame();
    // The scene may have gone during the frame of waiting, so both references are checked again.
    if (!body || !roomCharacter) co_return;
    // Leaving the inactive holder is what lets the body become active, now under the stand.
    body->SetParent(roomCharacter, false);
    body->SetLocalPosition({0, 0, 0});
    body->SetLocalRotation({});
    body->Add<MenuPlayerFolow>();
    // Only after the body has moved out, as destroying the holder would take its children along.
    engine::Destroy(holder);
    // The pictures may have been ready before there was a body to dress, so dress and weapon are
    // applied here too.
    onPlayerModelsLoaded();
}

void MainMenu::StartMenu() {
    StartRoutine(MakeRoomBody());
    // A squad kept through a battle is joined anew, as master if the last election chose this
    // player, since masterId outlives the scene as well.
    if (squadCode) JoinSquad(*squadCode, Velk::GPS && masterId == Velk::GPS->playerId);
    if (Velk::MM) Velk::MM->PlayMusic(MusicManagerScript::currentMusicIndex);
    head = object()->GetInChildren<HeadPanel>();
    engine::Input::SetPointerCaptured(false);
    // Without the holder there is no overlay to end, so the steps after loading follow at once.
    if (Velk::OH) {
        StartRoutine(WaitMenuPictures());
    } else {
        AfterMenuLoaded();
    }
}

void MainMenu::AfterMenuLoaded() {
    ApplyDressFromProfile();
    data::MissionBox::invalidate();
    std::shared_ptr<ObjectsHolderScript::TempMap> previous = Velk::OH ? Velk::OH->lastTempMap : nullptr;
    bool afterTutorial = previous && previous->mapName == kTutorialMap;
    // Coming back from the tutorial brings the name dialog instead of a rating request or an
    // advert.
    if (previous && previous->Id != ObjectsHolderScript::TempMap::kNoMap && !afterTutorial) OfferAfterBattle(*previous);
    if ((Velk::GPS && Velk::GPS->playerName.empty()) || afterTutorial) Lox2UI::OpenDialogInTurn(kNameDialog);
    SendClosedGame();
    if (Velk::GPS) Velk::GPS->battleCount = engine::Preferences::GetInt("battleCount", 1);
    // The store's badge for the day's gift, while none was taken today.
    HotMarker::ToggleMark(std::string(RevardedOrFreeStaff::kBadge), RevardedOrFreeStaff::hasFree());
}

MainMenu::AfterBattle MainMenu::ChooseAfterBattle(const AfterBattleFacts& facts) {
    bool won = facts.result == static_cast<int>(EndGameStats::EndGameType::win);
    // Only a player who has just won is asked to rate the game.
    if (facts.gamesPlayed == kRateAppAfterGames && facts.rateAppDue && won) return AfterBattle::RateAppRefresh;
    // Any one of these is enough for the video. A non-paying, non-VIP winner with 10 frags and 4
    // deaths depends on the coin; with 4 and 4 the video is certain, as equal counts do not pass
    // for a good battle.
    bool video = facts.coinSaysVideo || facts.vip || facts.paying || !won || facts.frags <= facts.deaths;
    bool left = facts.result == static_cast<int>(EndGameStats::EndGameType::exit);
    // Leaving a battle overrides everything above, even for VIP and paying players.
    return video && !left ? AfterBattle::VideoOffer : AfterBattle::Interstitial;
}

void MainMenu::OfferAfterBattle(const ObjectsHolderScript::TempMap& previous) {
    namespace prefs = engine::Preferences;
    int now = Velk::SS ? Velk::SS->UnixTime() : 0;
    AfterBattleFacts facts;
    // The default of -2 stands for a player with no stored answer. A last request at 100000 makes
    // the next one due after 157600. Without a server clock now is 0, so with no earlier request
    // stored nothing is due.
    facts.rateAppDue = prefs::GetInt("rateapp", -2) == -2 && prefs::GetInt("rateappt", 0) + kRateAppEvery < now;
    facts.gamesPlayed = prefs::GetInt("games_played", 0);
    facts.coinSaysVideo = engine::Rng().Range(0, 2) == 0;
    facts.vip = Velk::GPS && Velk::GPS->isVIP();
    facts.paying = Velk::GPS && Velk::GPS->playerVoices > 0;
    if (const std::shared_ptr<EndGameStats>& result = previous.endGameStats) {
        facts.result = static_cast<int>(result->endGameType);
        facts.frags = result->playerFrags;
        facts.deaths = result->deadTimes;
    }
    switch (ChooseAfterBattle(facts)) {
        case AfterBattle::RateAppRefresh:
            // Stored when the dialog is queued, whatever the player does with it, so the next
            // request waits the full interval.
            prefs::SetInt("rateappt", now);
            Lox2UI::OpenDialogInTurn(RateappDialog::kName);
            break;
        case AfterBattle::VideoOffer: Lox2UI::OpenDialogInTurn("dialog_video"); break;
        case AfterBattle::Interstitial: XADS::PlaySkip(kInterstitialPause, ""); break;
    }
}

}  // namespace velk
