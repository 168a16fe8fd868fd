#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/backend/server_script.h"

/// The local player's profile, owned here alone: identity and progress, balances and holdings, the server's game
/// parameters. The login reply and the price list fill it, purchase and battle answers change it, and every other
/// part of the game reads it through Velk::GPS. It wakes after the item catalogue, from whose catalogues it is sized.
namespace velk {

class GameParamsScript : public engine::Component {
public:
    static void Describe(engine::Type<GameParamsScript>& type);

    // Life cycle.

    void Wake() override;
    void Start() override;
    void Destroy() override;
    /// Sizes the holdings, once until ResetInit. The login decoding calls it before it fills the profile, and the
    /// price decoding after it.
    void Init();
    void ResetInit() { initialized = false; }
    /// After a platform login: hands over to the start-up loader.
    void LoginDone();
    /// Loads the scene "ReloginChina".
    void Restart();

    // Requests, through the backend client, without a failure callback.

    void Request(ServerRequestCode code, services::wire::RequestFields fields, ServerCallback cb, bool isAsync);
    void RequestJSON(ServerRequestCode code, services::wire::RequestFields fields, JSONServerCallback cb, bool isAsync);

    // Identity and progress.

    int playerId = 0;  // the backend's id, 0 until the login reply
    std::string playerName;
    int playerLevelIndex = 0;  // the level is one more
    int playerExp = 0;
    int playerFrags = 0;
    int playerDead = 0;
    int playTime = 0;
    int dayNum = 0;  // server days since 1970 at the login
    int battleCount = 0;
    int playerLevel() const { return playerLevelIndex + 1; }

    // Balances and holdings. Expiries are on the game clock, in seconds.

    int playerMoney = 0;     // silver
    float playerMoney3 = 0;  // gold
    static constexpr int inventarItemsLength = 160;
    std::vector<int> inventarItems;
    std::vector<std::int64_t> inventarWeaponsExpireTime;  // 0 or less: not owned
    std::vector<int> inventarSpecItems;                   // a count or a Unix end time per special item
    float vipEnd = 0;
    std::vector<int> playerHasSkins;
    std::vector<int> playerHasClothes;
    int curAvatar = 0;
    int curTitul = 0;
    int playerVoices = 0;  // positive for a paying player
    std::string InventorySignature;
    std::string PublicKey;

    // Game parameters: defaults that the login reply may replace.

    float pointsToMoney = 0.4f;
    int levelMaxAvail = 100;
    int SecondsToStartNewRound = 5;
    int DefaultResolutionLevel = 3;
    int maximumRatingDist = 200;
    int minimumRatingForPVP = 60;
    int minimumLvlForOnline = 2;
    int MinLevelForServerMatchmake = 5;
    float minKDForPVP = 1;
    int playerLevelToCreateClan = 15;
    int playerLevelToJoinClan = 5;
    int clanOrderLimit = 3;
    int clanCreatePrice = 5000;
    float marketComission = 0;
    float deltaVideoTime = 300;  // seconds between rewarded videos
    std::array<engine::Color, 2> teamColor{engine::Color{1, 0, 0}, engine::Color{0, 0, 1}};
    bool consoleCanOpen = false;
    bool needTraining = false;
    bool firstVisit = false;
    int minCopyright = 7;

private:
    bool initialized = false;
};

}  // namespace velk
