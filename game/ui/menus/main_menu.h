#pragma once

#include <map>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "game/core/objects_holder_script.h"
#include "game/ui/framework/menu_roots.h"

/// The root of the menu scene, where the player returns after signing in and after every battle: the tab header with
/// the home view and the tabs, the dialogs, and the 3D room in which the player's character stands. It also holds the
/// squad membership, which outlives the scene.
namespace velk {

class MainMenu : public Lox2Menu {
public:
    static void Describe(engine::Type<MainMenu>& type);

    /// A team that a prepared squad game gives the local player in one room; nothing fills it beyond its defaults.
    struct ExpectedTeamInRoom {
        int ExpectedTeam = -1;
        std::string ExpectedRoomName;
        std::string ExpectedSquad;

        void Reset() { *this = {}; }
        /// Whether it presets the local player's team in the current room.
        bool IsPresetedTeamKey(int& team) const;
    };

    /// What follows a battle once the menu has loaded.
    enum class AfterBattle { RateAppRefresh, VideoOffer, Interstitial };
    struct AfterBattleFacts {
        bool rateAppDue = false;  // never asked to rate, and the last ask lies kRateAppEvery back
        int gamesPlayed = 0;
        bool coinSaysVideo = false;  // an even draw
        bool vip = false;
        bool paying = false;
        int result = 0;  // EndGameStats::EndGameType
        int frags = 0;
        int deaths = 0;
    };
    /// The third battle, when won, of a player never asked to rate the game refreshes the timer and asks for a
    /// rating; after any other it waits. A winner
    /// with more frags than deaths who neither pays nor is VIP gets a video offer on one side of the coin; everyone
    /// else always, except after leaving a battle, which gets the interstitial.
    static AfterBattle ChooseAfterBattle(const AfterBattleFacts& facts);

    static constexpr std::string_view kRoomLayer = "MenuRoom";
    static constexpr int kRateAppEvery = 57600;       // seconds
    static constexpr float kInterstitialPause = 300;  // seconds between videos between screens
    static constexpr int kRateAppAfterGames = 3;
    static constexpr float kSquadJoinWait = 5;  // seconds for the squad's chat channel to open
    static constexpr int kSquadChannel = 2;     // the chat's slot for the squad

    engine::Ref<engine::Object> roomCharacter;  // the stand; the character model is its first child
    engine::Ref<engine::Object> WeaponInHand;

    /// The scene's menu root while it is the menu scene's; none in a battle.
    static engine::Ref<MainMenu> meinMenu();
    engine::Ref<engine::Camera> roomCamera() const { return _roomCamera; }
    /// Switches the old room camera's object off and the new one's on.
    void SetRoomCamera(const engine::Ref<engine::Camera>& camera);

    // Shortcuts into the shop and the clans.

    static void ShowGold();
    static void ShowSilver();
    static void ShowCases();
    static void ShowBlackMarket();
    static void ShowWeaponPack();
    static void OpenClanMenu();

    // The room character.

    /// Fills the skin's default clothes into empty places, then sends the body its dress text.
    void ApplyDress(int playerSkin, const std::vector<int>& tempClothes);
    /// With the profile's skin and clothes.
    static void ApplyDressFromProfile();
    void onAssetsLoaded(int id);
    void onPlayerModelsLoaded();
    static engine::Ref<engine::Object> GetWeaponBone(engine::Object& character);
    void GetCharWeapon(const engine::Ref<engine::Object>& bone);

    /// Reports a battle that the app left while it ran, from the preference "game_closed".
    static void SendClosedGame();

    // The squad.

    static const std::optional<std::string>& SquadCode();
    static int squadOwnerId();
    static bool isSquad() { return SquadCode().has_value(); }
    static bool isSquadMaster();
    /// The elected master's player id: whose squad commands the members obey.
    static int squadMasterId();
    static ExpectedTeamInRoom& ExpectedTeamInRoomAndSquad();
    /// Stored in upper case; the backend's answer names the owner, and 0 refuses the squad.
    void JoinSquad(std::string name, bool master);
    void LeaveSquad();
    /// Sends the player the squad's invitation, unless he is one of its members already.
    void InviteUserToSquad(const std::string& userId, const std::string& squadId);
    /// Each frame while in a squad: joins the squad's chat channel, giving the squad up when that does not work
    /// within kSquadJoinWait, and elects the master among its members.
    void UpdateSquad();
    /// The owner while he is among the members, else the smallest id; the largest int when there are none.
    static int ElectSquadMaster(const std::vector<int>& memberIds, int ownerId);

    void Wake() override;
    void Start() override;
    void Update() override;
    void Destroy() override;

private:
    void StartMenu();
    /// Once the loading overlay is gone: the dress, the advert after a battle, the name dialog and the reports.
    void AfterMenuLoaded();
    void OfferAfterBattle(const ObjectsHolderScript::TempMap& previous);
    /// The item pictures cached, then the room's character and the end of the loading overlay.
    engine::Routine WaitMenuPictures();
    /// Puts a menu copy of the battle body on the stand, once the parts it does without are gone.
    engine::Routine MakeRoomBody();
    void OnSquadAnswer(const std::string& answer);

    engine::Ref<engine::Camera> _roomCamera;
    std::map<std::string, float> _lastJoinAttemptTime;  // by squad code, game time
};

}  // namespace velk
