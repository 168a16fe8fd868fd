#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/base/math.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/player_statistics.h"
#include "game/net/chat/chat_manager.h"
#include "game/social/squad/squad_commands.h"

/// The home tab's squad panel: the other members' rows with their ready state, the squad's game mode, the members'
/// characters seated in the menu room, and the squad's commands on its chat channel, which start the squad's
/// matchmaking once everyone is ready. The master's matchmaking finds the room and tells it; the others join it.
namespace velk {

/// A member's row; a click on it asks the panel (the master removes that member), a click on its name opens his
/// profile.
class SquadItem : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<SquadItem>& type);
    void OnClick() override;
    void OnNameClick();

    int playerId = 0;
    engine::Ref<engine::Label> nickLabel;
    engine::Ref<engine::Object> deleteBtn;
};

/// The row that invites more players, shown while the squad has room.
class SquadInviteItem : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<SquadInviteItem>& type);
    void OnClick() override;
};

class SquadPanel : public engine::Component, public IChatManagerClient {
public:
    static void Describe(engine::Type<SquadPanel>& type);

    static constexpr int kChannel = 2;
    static constexpr int kMostMembers = 5;  // as the squad's channel holds
    static constexpr int kTeams = 4;        // the mode a squad falls back to
    static constexpr int kDuel = 15;        // a squad never plays it
    static constexpr int kBomb = 8;         // whose joiners' levels are checked at once
    static constexpr int kMarkRange = 99999;

    /// The panel of the home tab, or none.
    static engine::Ref<SquadPanel> Instance();

    engine::Ref<engine::Label> titleLabel;
    engine::Ref<engine::Grid> grid;
    engine::Ref<engine::Object> exitSquadBtn;
    std::vector<engine::Color> nickColor{engine::Color{0.58f, 0.63f, 0.72f, 1}, engine::Color{0.3f, 0.85f, 0.48f, 1}};
    std::vector<engine::Ref<SquadItem>> squadItem;
    engine::Ref<SquadInviteItem> inviteItem;
    /// The seats in the menu room where the other members' characters sit, one per row.
    std::vector<engine::Ref<engine::Object>> characterSlots;
    std::shared_ptr<engine::AnimationClip> seatedPose;

    bool ready() const { return _ready; }
    /// A changed value is told to the squad.
    void SetReady(bool value);
    int gameType() const { return _gameType; }
    /// Tells the squad the mode and takes it.
    void SetModeGlobal(int mode);
    /// Takes a mode that the master named; a value that names no mode changes nothing.
    void SetModeLocal(const engine::Value& mode);
    /// The master chose the play menu's playlist tile: the squad's mode then follows the playlist's slot.
    void FollowPlaylistMode(bool follow) { _followsPlaylist = follow; }
    void HandleModeMessage(int mode);
    void HandleReadyMessage(int senderId, const std::optional<std::string>& value);
    void KickPlayer(int playerId);
    bool CheckGoodCntPlayers();
    bool CheckCanReady();
    void MainUpdate();
    void RebuildSquadMembers();
    /// Every member's statistics as far as they are known; empty outside a squad.
    static std::vector<UserStatistic> SquadMembers();
    int GetMaxSquadRating() const;
    std::vector<std::string> SquadMemberIds() const;
    /// The name to show for a member; a known member's character is seated at `index` (-1 seats none).
    std::string FindFriendName(int index, int id);
    void ApplyDress(int index, int playerSkin, const std::vector<int>& tempClothes);
    void DisableDress(int index);
    void ToggleSqudMemebers(bool shown);
    void OnLocalPlayerJoinSquad();
    void OnLocalPlayerLeaveSquad();
    void Spawn();
    void OnResetCommand();
    void ReadyMaskResetAll();
    void RedrawModeButton(int mode);
    void CheckValidGameType();
    bool CheckValidUserLevelForGameType(int senderId);
    void CopyIDToBuffer();
    void onExitClick();
    void ChildClick(SquadItem& item);
    void OpenInvitations();
    void ShowPlayFake(int mode);
    void OnMatchMakeStarted(const std::string& key);
    void OnMatchMakeEnded(const std::string& key);
    void cbCancel();

    // The squad's channel.
    void OnTextMessageLogReceivedEvent(int channel, const std::string& sender, const engine::Value& message,
                                       int time) override;
    void OnChatJoint(int chatId, const std::string& sender) override;
    void OnChatLeave(int chatId, const std::string& sender) override;
    void OnDisconnected() override;

    void Wake() override;
    void Start() override;
    void Enable() override;
    void Disable() override;
    void Update() override;
    void Destroy() override;

private:
    int OwnId() const;
    int MasterId() const;
    bool IsMaster() const;
    void Send(const std::string& command, const std::string& value);
    void Take(const squad::Command& command);
    std::string DressValue() const;
    void FollowPlaylist();
    void RefreshReadyDisplay();
    void TakeStatistics(const UserStatistic& statistic);
    void ShowRow(SquadItem& row, bool ready);

    int _gameType = kTeams;
    int _maxCnt = kMostMembers;
    std::string _squad;
    std::string _dressStr;
    std::map<int, bool> _readyMask;
    std::string _cachePastMessageMark;
    bool _isCachedMessagesRecieved = false;
    int _squadMembersCount = 0;
    std::map<int, UserStatistic> _tempff;
    std::map<int, std::size_t> _dressHash;  // by slot
    bool _ready = false;
    bool _isRoomNameReceived = false;
    bool _followsPlaylist = false;
};

/// "dialog_squad_idQD": joins a squad by the code that its master told.
class SquadIDDialog : public engine::Component {
public:
    static void Describe(engine::Type<SquadIDDialog>& type);
    static constexpr std::size_t kLongestCode = 32;

    void Enable() override;
    void onOkClick();
    /// The typed code without blanks and line breaks, in upper case; none when it is empty, too long or holds
    /// anything but letters and digits.
    static std::optional<std::string> CodeOf(std::string_view typed);

    engine::Ref<engine::Object> input;
    engine::Ref<engine::Object> button;
};

}  // namespace velk
