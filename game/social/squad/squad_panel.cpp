#include "game/social/squad/squad_panel.h"

#include <algorithm>
#include <functional>

#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "engine/host/clipboard.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/text_input.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/menus/online_menu.h"
#include "game/social/profile/profile_menu.h"
#include "game/social/squad/invite_online_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/home_menu.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr std::string_view kRoomLayer = "MenuRoom";
constexpr int kDressHashSkin = 1024;
constexpr std::string_view kBodyName = "body";  // beside the seat's stool

// Set in Wake and cleared in Destroy, so Instance gives an empty reference before the panel first
// wakes.
engine::Ref<SquadPanel> panel;

// The order of the pieces counts. Where std::hash returns the number itself, {1, 2} gives 1 * 31 +
// 2 = 33 and {2, 1} gives 63.
std::size_t ClothesHash(const std::vector<int>& clothes) {
    std::size_t hash = 0;
    for (int piece : clothes) hash = hash * 31 + std::hash<int>{}(piece);
    return hash;
}

}  // namespace

// The rows.

void SquadItem::Describe(engine::Type<SquadItem>& type) {
    type.Field("playerId", &SquadItem::playerId)
        .Field("nickLabel", &SquadItem::nickLabel)
        .Field("deleteBtn", &SquadItem::deleteBtn)
        .Message("OnNameClick", &SquadItem::OnNameClick);
}

void SquadItem::OnNameClick() {
    if (playerId != 0) OtherProfileMenu::OpenProfile(playerId);
}

void SquadItem::OnClick() {
    if (engine::Ref<SquadPanel> owner = SquadPanel::Instance()) owner->ChildClick(*this);
}

void SquadInviteItem::Describe(engine::Type<SquadInviteItem>& type) {
    type.Message("OnClick", &SquadInviteItem::OnClick);
}

void SquadInviteItem::OnClick() {
    if (engine::Ref<SquadPanel> owner = SquadPanel::Instance()) owner->OpenInvitations();
}

// The panel.

void SquadPanel::Describe(engine::Type<SquadPanel>& type) {
    type.Field("titleLabel", &SquadPanel::titleLabel)
        .Field("grid", &SquadPanel::grid)
        .Field("exitSquadBtn", &SquadPanel::exitSquadBtn)
        .Field("nickColor", &SquadPanel::nickColor)
        .Field("squadItem", &SquadPanel::squadItem)
        .Field("inviteItem", &SquadPanel::inviteItem)
        .Field("characterSlots", &SquadPanel::characterSlots)
        .Field("seatedPose", &SquadPanel::seatedPose)
        .Message("SetModeGlobal", &SquadPanel::SetModeGlobal)
        .Message("SetModeLocal", &SquadPanel::SetModeLocal)
        .Message("FollowPlaylistMode", &SquadPanel::FollowPlaylistMode)
        .Message("CopyIDToBuffer", &SquadPanel::CopyIDToBuffer)
        .Message("onExitClick", &SquadPanel::onExitClick);
}

engine::Ref<SquadPanel> SquadPanel::Instance() { return panel; }

int SquadPanel::OwnId() const { return Velk::GPS ? Velk::GPS->playerId : 0; }
int SquadPanel::MasterId() const { return MainMenu::squadMasterId(); }
bool SquadPanel::IsMaster() const { return MainMenu::isSquadMaster(); }

void SquadPanel::Send(const std::string& command, const std::string& value) {
    // The command goes in twice because squad::Read takes the name from the third element of a
    // line, after the nickname and the first copy.
    ChatManager::ChatInstance().SendTextMessage(kChannel, command, command, value);
}

// Sends just on a change. The own flag enters _readyMask when the line comes back through Take, or
// with the next MainUpdate.
void SquadPanel::SetReady(bool value) {
    if (value != _ready) Send("ready", value ? "1" : "0");
    _ready = value;
}

void SquadPanel::SetModeGlobal(int mode) {
    Send("mode", std::to_string(mode));
    // Applied at once instead of waiting for the own line. When that line returns with the mode
    // unchanged, HandleModeMessage clears no flags a second time.
    HandleModeMessage(mode);
}

// Sets the mode without announcing it on the channel. The value comes from a message, so it has to
// be text that ModeOf accepts; anything else is logged, cut to 32 characters, and dropped.
void SquadPanel::SetModeLocal(const engine::Value& mode) {
    std::optional<int> named = squad::ModeOf(mode.isText() ? std::optional(mode.AsText()) : std::nullopt);
    if (!named) return engine::LogWarning("squad: the mode {} names no game type", mode.ToString().substr(0, 32));
    HandleModeMessage(*named);
}

void SquadPanel::HandleModeMessage(int mode) {
    // A new mode voids every ready flag, since the members had agreed to the old one. No "ready"
    // line is sent for this, as each client that takes the "mode" does the same. Naming the
    // current mode again keeps the flags.
    if (mode != _gameType) {
        _ready = false;
        ReadyMaskResetAll();
    }
    _gameType = mode;
    if (HomeMenu::Instance() && HomeMenu::Instance()->object()->active()) {
        RefreshReadyDisplay();
    } else {
        engine::Log("Not in main menu to change squad playMode");
    }
    RedrawModeButton(mode);
}

void SquadPanel::RefreshReadyDisplay() {
    if (engine::Ref<HomeMenu> home = HomeMenu::Instance()) home->DisplayReadyState();
}

void SquadPanel::ShowRow(SquadItem& row, bool isReady) {
    // The first colour is for members who are not ready, the second for those who are; with fewer
    // than two the label keeps its colour.
    if (row.nickLabel && nickColor.size() >= 2) row.nickLabel->color = nickColor[isReady ? 1 : 0];
}

void SquadPanel::HandleReadyMessage(int senderId, const std::optional<std::string>& value) {
    // Exactly "1" means ready; any other text clears the flag.
    bool isReady = value == "1";
    _readyMask[senderId] = isReady;
    for (const engine::Ref<SquadItem>& row : squadItem)
        if (row && row->playerId == senderId) ShowRow(*row, isReady);
    int readyCount = 0;
    for (const auto& [id, flag] : _readyMask) readyCount += id != 0 && flag;
    // In a squad of three the search starts when the third flag is set and readyCount reaches 3. A
    // lone player never starts it here, and a flag under id 0, which stands for an unreadable
    // name, is not counted.
    bool allReady = _squadMembersCount > 1 && readyCount == _squadMembersCount;
    OnlineManager* online = OnlineManager::Instance.get();
    if (allReady && online) {
        if (IsMaster()) {
            // Just the master searches for real. The callbacks pass his results on as "setRoomKey"
            // and "play", which bring the other members to the same room.
            online->QuickPlaySquad(_gameType, {this, &SquadPanel::OnMatchMakeEnded},
                                   {this, &SquadPanel::OnMatchMakeStarted}, _squadMembersCount, GetMaxSquadRating());
        } else {
            online->QuickPlayFake(_gameType);
        }
        // Actions that have become empty are dropped before the new one is added, so that they do
        // not pile up from search to search.
        std::erase_if(online->OnCancel, [](const engine::Action& action) { return !action; });
        online->OnCancel.emplace_back(this, [this] { cbCancel(); });
    } else if (!isReady && online && online->processAlive() && !_isRoomNameReceived) {
        // Once the room is known a cleared flag stops nothing: the master's own clears as his menu gives way to the
        // battle.
        online->EndAllActivity(false);
    }
}

// Starts from the own rating, so with nothing cached that is the result. An own 1200 with cached
// ratings of 1500 and 900 gives 1500.
int SquadPanel::GetMaxSquadRating() const {
    int best = Velk::GPS ? Velk::GPS->playerRating : 0;
    for (const auto& [id, statistic] : _tempff) best = std::max(best, statistic.playerRating);
    return best;
}

void SquadPanel::OnMatchMakeStarted(const std::string& key) { Send("setRoomKey", key); }
void SquadPanel::OnMatchMakeEnded(const std::string& key) {
    // Set here for the master because squad::Takes refuses his own "play"; the other members set
    // it when they take that line. From then on a cleared ready flag or a leaving member no longer
    // ends the activity.
    _isRoomNameReceived = true;
    Send("play", key);
}

// A member who cancels leaves the squad. The master stays, withdraws his readiness and sends
// "break", which stops the search for the others and, when it comes back, for himself.
void SquadPanel::cbCancel() {
    if (!IsMaster()) {
        if (engine::Ref<MainMenu> menu = MainMenu::meinMenu()) menu->LeaveSquad();
        return;
    }
    SetReady(false);
    RefreshReadyDisplay();
    Send("break", "0");
}

void SquadPanel::KickPlayer(int playerId) {
    ChatManager::ChatInstance().SendSystemMessage(std::to_string(playerId), "kick", "kick", "kick");
}

// Leaves the limit in _maxCnt, which CheckCanReady puts into its message. A configured limit below
// 1, or no player record, means kMostMembers. With a limit of 3 and four members the answer is
// false. While the channel gives no member list, the count of the last rebuild is used.
bool SquadPanel::CheckGoodCntPlayers() {
    int limit = Velk::GPS ? Velk::GPS->getGameTypeConfig(static_cast<GameType>(_gameType)).maxPlayersSquad : 0;
    _maxCnt = limit < 1 ? kMostMembers : limit;
    std::vector<std::string> members = SquadMemberIds();
    int count = members.empty() ? _squadMembersCount : static_cast<int>(members.size());
    return _maxCnt >= count;
}

bool SquadPanel::CheckCanReady() {
    bool fits = CheckGoodCntPlayers();
    if (!fits) Lox2UI::MessageBox(Localize::Format("ui_blitzmaxplayers3", _maxCnt), {});
    return fits;
}

std::vector<std::string> SquadPanel::SquadMemberIds() const { return ChatManager::ChatInstance().GetMembers(kChannel); }

void SquadPanel::MainUpdate() {
    RebuildSquadMembers();
    // The own flag is taken from _ready directly, so it is right even before the own "ready" line
    // has come back.
    _readyMask[OwnId()] = _ready;
}

void SquadPanel::RebuildSquadMembers() {
    std::vector<std::string> members = SquadMemberIds();
    _squadMembersCount = static_cast<int>(members.size());
    std::size_t written = 0;
    for (const std::string& member : members) {
        int id = data::TryConvert::ToInt32(member, 0);
        // The player himself has no row, and members beyond the last row are left out, though
        // _squadMembersCount includes them.
        if (id == OwnId() || written >= squadItem.size()) continue;
        engine::Ref<SquadItem> row = squadItem[written];
        // An empty row reference still uses up its index, which keeps rows and character seats in
        // step: row 2 and seat 2 belong to the same member.
        if (row) {
            row->object()->SetActive(true);
            row->playerId = id;
            // Asking for the name also dresses the seat with the same index once the look is
            // known. Names come from other players, so markup is stripped before they reach the
            // label.
            if (row->nickLabel)
                row->nickLabel->SetText(engine::StripMarkup(FindFriendName(static_cast<int>(written), id)));
            if (row->deleteBtn) row->deleteBtn->SetActive(IsMaster());
            auto flag = _readyMask.find(id);
            ShowRow(*row, flag != _readyMask.end() && flag->second);
        }
        ++written;
    }
    // Rows and seats behind the last member are switched off, or those of someone who left would
    // stay on the screen.
    for (std::size_t index = written; index < squadItem.size(); ++index) {
        if (squadItem[index]) squadItem[index]->object()->SetActive(false);
        DisableDress(static_cast<int>(index));
    }
    // One is added for the player himself, who is not among the written rows; the invitation row
    // vanishes when the squad is full.
    if (inviteItem) inviteItem->object()->SetActive(written + 1 < static_cast<std::size_t>(kMostMembers));
    if (grid) grid->Reposition();
}

// Works from the cache, so a member whose statistics are still on their way appears as a
// placeholder with little more than id and name.
std::vector<UserStatistic> SquadPanel::SquadMembers() {
    std::vector<UserStatistic> result;
    engine::Ref<SquadPanel> shown = Instance();
    if (!shown) return result;
    for (const std::string& member : shown->SquadMemberIds()) {
        int id = data::TryConvert::ToInt32(member, 0);
        if (id != shown->OwnId()) {
            // The name is not used: the call makes sure that a cache entry exists, and -1 keeps it
            // from dressing a seat.
            shown->FindFriendName(-1, id);
        } else if (!shown->_tempff.contains(id) && Velk::GPS) {
            // The own entry is made from the local player record, which spares a request to the
            // backend.
            UserStatistic own;
            own.playerId = id;
            own.playerRating = Velk::GPS->playerRating;
            own.playerLevelIndex = Velk::GPS->playerLevelIndex;
            own.playerLevel = Velk::GPS->playerLevel();
            own.playerName = Velk::GPS->playerName;
            own.clan = Velk::GPS->clan();
            shown->_tempff[id] = own;
        }
        if (auto found = shown->_tempff.find(id); found != shown->_tempff.end()) result.push_back(found->second);
    }
    return result;
}

// Answers at once, from the cache or with a fallback: the friend list's name, or else the id as
// text. For an unknown player it also requests the statistics, so a later rebuild shows the real
// name and look. An index of -1 asks for the name alone.
std::string SquadPanel::FindFriendName(int index, int id) {
    if (auto cached = _tempff.find(id); cached != _tempff.end()) {
        if (index != -1) ApplyDress(index, cached->second.curskin, cached->second.curclothes);
        return cached->second.playerName;
    }
    std::string fallback = std::to_string(id);
    if (Velk::OH)
        if (std::shared_ptr<FriendRecord> record = Velk::OH->friendList.GetFriend(id)) fallback = record->name;
    UserStatistic entry;
    entry.playerId = id;
    entry.playerName = fallback;
    entry.curskin = -1;
    // Stored before the request, for two reasons: TakeStatistics accepts answers just for cached
    // ids, and further calls find the entry and do not ask again. Its clothes are empty, so
    // ApplyDress leaves the seat alone until the answer is in.
    _tempff[id] = entry;
    if (Velk::GPS) Velk::GPS->GetStatistics(id, {this, &SquadPanel::TakeStatistics});
    return fallback;
}

void SquadPanel::TakeStatistics(const UserStatistic& statistic) {
    auto cached = _tempff.find(statistic.playerId);
    if (statistic.playerId == 0 || cached == _tempff.end()) return;
    UserStatistic entry = statistic;
    // A record without a current skin falls back to fiChar.
    if (entry.curskin == -1) entry.curskin = entry.fiChar;
    cached->second = entry;
    // The level is known only now, so a check that OnChatJoint had to put off is made here.
    CheckValidUserLevelForGameType(statistic.playerId);
}

void SquadPanel::ApplyDress(int index, int playerSkin, const std::vector<int>& tempClothes) {
    // Empty clothes mean that the look is not known yet, and the seat is left as it is.
    if (index < 0 || index >= std::ssize(characterSlots) || tempClothes.empty()) return;
    engine::Ref<engine::Object> slot = characterSlots[static_cast<std::size_t>(index)];
    if (!slot) return;
    engine::Ref<engine::Object> body = slot->Find(kBodyName);
    // The body is made once per seat and found again by its name, so a new member on the seat is
    // dressed onto the same model.
    if (!body && Velk::IS) {
        body = Velk::IS->GetPlayerModel(slot);
        if (!body) return;
        body->SetName(std::string(kBodyName));
        body->SetLocalPosition({0, 0, 0});
        body->SetLocalRotation({});
        if (engine::Ref<engine::ClipPlayer> pose = body->Get<engine::ClipPlayer>(); pose && seatedPose) {
            pose->clips = {seatedPose};
            pose->Play();
        }
    }
    if (!body) return;
    // One number stands for the whole look: the skin times 1024 plus the hash of the clothes. It
    // is kept per seat, so the frequent rebuilds dress a character again just when the look
    // differs; otherwise the seat is merely switched on.
    std::size_t hash = static_cast<std::size_t>(playerSkin) * kDressHashSkin + ClothesHash(tempClothes);
    auto known = _dressHash.find(index);
    if (known != _dressHash.end() && known->second == hash) {
        if (!slot->activeSelf()) slot->SetActive(true);
        return;
    }
    slot->SetActive(false);
    slot->SetActive(true);
    _dressHash[index] = hash;
    // Skin 3 with the pieces 10 and 25 becomes "3;0;10;25".
    std::string text = fmt::format("{};0", playerSkin);
    for (int piece : tempClothes) text += fmt::format(";{}", piece);
    body->Send("DressSkin", text);
    // Done last, because it reaches the objects that are in the seat's tree at this moment.
    if (std::optional<int> layer = engine::LayerNamed(kRoomLayer)) slot->SetLayerInTree(*layer);
}

void SquadPanel::DisableDress(int index) {
    if (index >= 0 && index < std::ssize(characterSlots) && characterSlots[static_cast<std::size_t>(index)])
        characterSlots[static_cast<std::size_t>(index)]->SetActive(false);
}

// Hiding takes in every seat. Showing leaves out seats without a body, so no empty stool appears.
void SquadPanel::ToggleSqudMemebers(bool shown) {
    for (const engine::Ref<engine::Object>& slot : characterSlots)
        if (slot && (!shown || slot->Find(kBodyName))) slot->SetActive(shown);
}

void SquadPanel::OnLocalPlayerJoinSquad() {
    // The menu registers the panel when it joins, but the panel wakes only when it first shows.
    ChatManager::ChatInstance().AddClient(*this);
    // Flags of an earlier squad must be gone before Spawn joins the new channel and its lines
    // begin to arrive.
    _readyMask.clear();
    _ready = false;
    if (IsMaster()) CheckValidGameType();
    Spawn();
    // Called by hand so that a panel already enabled takes up the new code too. A repeat with the
    // same look and code sends nothing.
    Enable();
}

void SquadPanel::OnLocalPlayerLeaveSquad() {
    _isCachedMessagesRecieved = false;
    _ready = false;
    _readyMask.clear();
    // If this stayed set, OnChatLeave would ignore members who leave the next squad.
    _isRoomNameReceived = false;
}

void SquadPanel::Spawn() {
    IChatManager& chat = ChatManager::ChatInstance();
    if (const std::optional<std::string>& code = MainMenu::SquadCode()) chat.JoinChannel(kChannel, "sq" + *code);
    chat.SendTextMessage(kChannel, Localize::T("qd_chatinsquad"), "", "");
    _isCachedMessagesRecieved = false;
    // The random mark tells this "spawn" from the player's earlier ones in the channel's history,
    // which carry other marks and so do not end the replay in Take.
    _cachePastMessageMark = std::to_string(engine::Rng().Range(-kMarkRange, kMarkRange));
    Send("spawn", _cachePastMessageMark);
}

void SquadPanel::OnResetCommand() {
    OnlineManager* online = OnlineManager::Instance.get();
    if (!online) return engine::Log("Not in main menu to sqauad reset command");
    _ready = false;
    ReadyMaskResetAll();
    // Has to precede EndAllActivity, as it asks whether a search is running and which room it has.
    // Just the master reports, so a squad makes one report, and with NoBan, unlike the "break"
    // command.
    if (online->processAlive() && _gameType == kBomb && IsMaster() && Velk::GPS)
        Velk::GPS->SendMatchmakeDrop(GameParamsScript::CompetitiveBanType::NoBan, online->GetRoomKey(), 0);
    online->EndAllActivity(false);
    RefreshReadyDisplay();
}

// Without a member list nothing changes. It leaves _ready alone, so HandleModeMessage and
// OnResetCommand clear that themselves beforehand.
void SquadPanel::ReadyMaskResetAll() {
    std::vector<std::string> members = SquadMemberIds();
    if (members.empty()) return;
    for (const std::string& member : members) _readyMask[data::TryConvert::ToInt32(member, 0)] = false;
    for (const engine::Ref<SquadItem>& row : squadItem)
        if (row) ShowRow(*row, false);
    ChatManager::ChatInstance().ClearChannelMessages(kChannel);
}

void SquadPanel::RedrawModeButton(int mode) {
    engine::Ref<HomeMenu> home = HomeMenu::Instance();
    if (!home || !home->gameModeButtonSquad || !home->gameModeButtonSquad->gameModeLabel) return;
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    // A mode without a name in the list leaves the old text on the button.
    if (mode >= 0 && static_cast<std::size_t>(mode) < names.size())
        home->gameModeButtonSquad->gameModeLabel->SetText(names[static_cast<std::size_t>(mode)]);
}

void SquadPanel::CheckValidGameType() {
    // A squad does not stay in the duel mode: the master moves everybody to kTeams, as
    // FollowPlaylist does when a duel comes up.
    if (_gameType == kDuel) SetModeGlobal(kTeams);
}

bool SquadPanel::CheckValidUserLevelForGameType(int senderId) {
    // A player who is not cached passes for now; the check is repeated when his statistics arrive.
    auto cached = _tempff.find(senderId);
    if (cached == _tempff.end() || !Velk::GPS) return true;
    int needed = Velk::GPS->getGameTypeConfig(static_cast<GameType>(_gameType)).needLevel;
    // The index counts from 0, so index 9 is level 10 and meets a needLevel of 10. One member
    // below the level moves the whole squad to kTeams.
    if (cached->second.playerLevelIndex + 1 >= needed) return true;
    SetModeGlobal(kTeams);
    return false;
}

void SquadPanel::CopyIDToBuffer() {
    if (const std::optional<std::string>& code = MainMenu::SquadCode()) engine::Clipboard::SetText(*code);
}

void SquadPanel::onExitClick() {
    // The farewell goes out first, while the player is still on the squad's channel.
    ChatManager::ChatInstance().SendTextMessage(kChannel, Localize::T("qd_chatoutsquad"), "", "");
    if (engine::Ref<MainMenu> menu = MainMenu::meinMenu()) menu->LeaveSquad();
}

void SquadPanel::ChildClick(SquadItem& item) {
    // Only the master sees the rows' delete marks, and only his "kick" is obeyed.
    if (IsMaster() && item.playerId != 0) KickPlayer(item.playerId);
}

void SquadPanel::OpenInvitations() {
    // The dialog lists the accepted friends of the friend list, with the clan's members on its other tab.
    InviteOnlineDialog::Open(true);
}

void SquadPanel::ShowPlayFake(int mode) {
    if (OnlineManager::Instance) OnlineManager::Instance->QuickPlayFake(mode);
}

// Called on every Update in a squad, so a line is sent just when the mode differs; otherwise the
// channel would fill up. A current mode outside the playlist is kept, and a negative random mode
// changes nothing.
void SquadPanel::FollowPlaylist() {
    if (!IsMaster() || !_followsPlaylist) return;
    std::vector<int> playlist = OnlineMenu::playlistMods();
    if (std::ranges::find(playlist, _gameType) == playlist.end()) return;
    int current = OnlineMenu::GetRandomMode();
    if (current == kDuel) current = kTeams;
    if (current >= 0 && current != _gameType) SetModeGlobal(current);
}

// The channel.

void SquadPanel::OnTextMessageLogReceivedEvent(int channel, const std::string& sender, const engine::Value& message,
                                               int) {
    if (channel != kChannel) return;
    std::optional<squad::Command> command = squad::Read(message, sender);
    if (!command) return;
    engine::Log("squad: {}; {}; {}", sender, command->name, command->value.value_or("").substr(0, 64));
    squad::Facts facts{OwnId(), MasterId(), _isCachedMessagesRecieved};
    if (!squad::Takes(*command, facts)) {
        // Refusals that belong to normal traffic stay quiet: any "spawn", the replayed history and
        // the own lines coming back.
        if (command->name != "spawn" && facts.replayOver && command->sender != facts.ownId)
            engine::LogWarning("squad: ignored \"{}\" from {}", command->name.substr(0, 32), sender.substr(0, 32));
        return;
    }
    Take(*command);
}

// Expects a command that squad::Takes has accepted. The mode values are dereferenced and the
// "play" and "dress" texts cut up without further tests on the strength of that.
void SquadPanel::Take(const squad::Command& command) {
    const std::string& name = command.name;
    const std::string value = command.value.value_or("");
    OnlineManager* online = OnlineManager::Instance.get();
    if (name == "spawn") {
        // An own "spawn" from the history has another mark and leaves the replay open; the one
        // sent last closes it.
        _isCachedMessagesRecieved = value == _cachePastMessageMark;
    } else if (name == "ready") {
        HandleReadyMessage(command.sender, command.value);
    } else if (name == "mode") {
        HandleModeMessage(*squad::ModeOf(command.value));
    } else if (name == "dress") {
        auto cached = _tempff.find(command.sender);
        // The look is kept just for members already cached; for others the statistics will bring
        // it. The seat itself changes with the next rebuild.
        if (cached == _tempff.end()) return;
        cached->second.curskin = ServerScript::DecodeServerCode(value.substr(0, squad::kSkinDigits)).value_or(0);
        cached->second.curclothes = PlayerStatistics::parseClothesString(value.substr(squad::kSkinDigits));
    } else if (name == "setRoomKey") {
        if (online) online->SetRoomKey(value);
    } else if (name == "play") {
        _isRoomNameReceived = true;
        // The first character is the region's code and the rest the room: "2abc" means code "2"
        // and room "abc". Takes has made sure of at least two characters.
        int region = ServerScript::DecodeServerCode(value.substr(0, 1)).value_or(0);
        if (online) online->joinAnyRoom(region, value.substr(1));
    } else if (name == "kick") {
        // Put off, so that the squad is not left from within the handling of its own message.
        CallLater(0, [] {
            if (engine::Ref<MainMenu> menu = MainMenu::meinMenu()) menu->LeaveSquad();
        });
    } else if (name == "break") {
        // The master alone reports the cancelled search, and does so before EndAllActivity because
        // the room key is needed.
        if (IsMaster() && Velk::GPS && online)
            Velk::GPS->SendMatchmakeDrop(GameParamsScript::CompetitiveBanType::CancelSearching, online->GetRoomKey(),
                                         0);
        if (online) online->EndAllActivity(false);
    } else if (name == "reset") {
        OnResetCommand();
        // Two values carry a reason to show; with any other the reset goes without a message.
        if (value == "0") Lox2UI::MessageBox(Localize::T("ui_competitiveSquadLock"), {});
        if (value == "2") Lox2UI::MessageBox(Localize::T("ui_cwsquadnotvalid"), {});
    } else if (name == "fakePlay") {
        if (online) online->QuickPlayFake(*squad::ModeOf(command.value));
    }
}

void SquadPanel::OnChatJoint(int chatId, const std::string& sender) {
    if (chatId != kChannel) return;
    int id = data::TryConvert::ToInt32(sender, -1);
    engine::Log("chatSquad OnChatJoint {}, is mine: {}", sender.substr(0, 32), id == OwnId());
    _readyMask[id] = false;
    // A newcomer changes the size of the squad, so everybody has to get ready again and a running
    // search ends.
    OnResetCommand();
    if (CheckGoodCntPlayers()) {
        HotMarker::ToggleMark("globalchat", true);
    } else if (IsMaster()) {
        KickPlayer(id);
    }
    if (id == OwnId()) {
        // The master's private "play mode" follows at once, and counts only once he is elected.
        if (engine::Ref<MainMenu> menu = MainMenu::meinMenu()) menu->UpdateSquad();
        return;
    }
    if (_gameType == kBomb) {
        // A player not cached yet is just requested here, and TakeStatistics checks his level
        // later. If a cached one is too low, the change to kTeams has already gone to the channel,
        // so telling him the mode again is needless.
        if (!_tempff.contains(id)) {
            FindFriendName(-1, id);
        } else if (!CheckValidUserLevelForGameType(id)) {
            return;
        }
    }
    if (IsMaster()) {
        // The newcomer refuses "mode" lines until his replay is over, so the master tells him the
        // current mode in a message of his own.
        ChatManager::ChatInstance().SendSystemMessage(sender, "play mode", "play mode", std::to_string(_gameType));
    }
}

void SquadPanel::OnChatLeave(int chatId, const std::string& sender) {
    // Once the room is known a member who leaves must not stop the way into the battle.
    if (chatId != kChannel || _isRoomNameReceived) return;
    int id = data::TryConvert::ToInt32(sender, -1);
    engine::Log("chatSquad OnChatLeave {}, is mine: {}", sender.substr(0, 32), id == OwnId());
    _readyMask.erase(id);
    OnResetCommand();
}

void SquadPanel::OnDisconnected() {
    // Removes the cancel actions of this panel and leaves those of other owners in place.
    if (OnlineManager* online = OnlineManager::Instance.get())
        std::erase_if(online->OnCancel,
                      [this](const engine::Action& action) { return action.owner() == engine::AnyRef(this); });
    _readyMask.clear();
}

// Life cycle.

std::string SquadPanel::DressValue() const {
    if (!Velk::GPS) return {};
    // Two characters for the skin, then the clothes, which is how Take splits a "dress" by
    // kSkinDigits. A negative skin is sent as 0.
    return ServerScript::GetServerCode(std::max(Velk::GPS->playerSkin(), 0), 2) +
           Velk::GPS->playerClothesStrWithDefaults();
}

void SquadPanel::Wake() { panel = this; }

void SquadPanel::Start() {
    // Remembers the look at the start, so that Enable sends "dress" just when it has changed
    // since.
    _dressStr = DressValue();
    if (IsMaster()) CheckValidGameType();
    RedrawModeButton(_gameType);
}

void SquadPanel::Enable() {
    const std::optional<std::string>& code = MainMenu::SquadCode();
    if (!code) return;
    std::string dress = DressValue();
    if (dress != _dressStr) {
        Send("dress", dress);
        _dressStr = dress;
    }
    // Readiness given in one squad does not carry over to the next.
    if (*code != _squad) {
        SetReady(false);
        _squad = *code;
    }
    if (titleLabel) titleLabel->SetText("ID: " + *code);
    ToggleSqudMemebers(true);
}

void SquadPanel::Disable() { ToggleSqudMemebers(false); }

void SquadPanel::Update() {
    if (MainMenu::isSquad()) FollowPlaylist();
}

void SquadPanel::Destroy() {
    ChatManager::ChatInstance().RemoveClient(*this);
    // Cleared just if it still names this panel, since another may have woken and taken its place.
    if (panel == engine::Ref<SquadPanel>(this)) panel = {};
}

// The squad code's dialog.

void SquadIDDialog::Describe(engine::Type<SquadIDDialog>& type) {
    type.Field("input", &SquadIDDialog::input)
        .Field("button", &SquadIDDialog::button)
        .Message("onOkClick", &SquadIDDialog::onOkClick);
}

void SquadIDDialog::Enable() {
    if (engine::Ref<engine::TextInput> field =
            input ? input->Get<engine::TextInput>() : engine::Ref<engine::TextInput>())
        field->SetValue("");
}

// Blanks and line breaks are dropped, so a pasted "ab 12c" becomes "AB12C". Any other symbol that
// is no letter or digit, such as the dash in "ab-12", refuses the whole input. The length is
// measured after the blanks are gone.
std::optional<std::string> SquadIDDialog::CodeOf(std::string_view typed) {
    std::string code;
    for (char symbol : typed) {
        if (symbol == ' ' || symbol == '\n' || symbol == '\r' || symbol == '\t') continue;
        // The cast is needed because std::isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(symbol))) return std::nullopt;
        code.push_back(symbol);
    }
    if (code.empty() || code.size() > kLongestCode) return std::nullopt;
    return engine::ToUpper(code);
}

// Closes the dialog whether or not the code was usable; an unusable one simply joins nothing. The
// false marks joining an existing squad, where the invitation dialog passes true for a new one.
void SquadIDDialog::onOkClick() {
    engine::Ref<engine::TextInput> field = input ? input->Get<engine::TextInput>() : engine::Ref<engine::TextInput>();
    std::optional<std::string> code = field ? CodeOf(field->value()) : std::nullopt;
    if (code)
        if (engine::Ref<MainMenu> menu = MainMenu::meinMenu()) menu->JoinSquad(*code, false);
    if (engine::Ref<ModalChild> modal = object()->Get<ModalChild>()) {
        modal->CloseOk();
    } else {
        object()->SetActive(false);
    }
}

}  // namespace velk
