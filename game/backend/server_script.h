#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/value.h"
#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/sn_type.h"
#include "services/wire/signature.h"

namespace engine {
class HttpRequest;
struct HttpAnswer;
class Texture;
}  // namespace engine

/// The backend client. Every exchange with the game backend is a numbered request sent as a signed form to its entry
/// script, either at once or through a queue that sends one at a time; the answer goes, as text, JSON or bytes, to
/// the caller's callback. It retransmits after network failures, knows the backend's "ban" and "error" answers, and
/// opens the state holder's error screens when nothing else can be done. It also sends the presence ping and keeps
/// the server clock.
namespace velk {

/// The codes that have names; callers pass plain ints, so codes without one are sent the same way.
enum class ServerRequestCode : int {
    CollectBattlepass = 3,
    LvlUpBattlepass = 4,
    BuyItem = 6,
    GiveFree = 7,
    PlayerMoney = 8,
    BuySkin = 10,
    UpdateName = 12,
    SendBeginLevel = 14,
    SendEndLevel = 15,
    UseItem = 17,
    BuyVIP = 23,
    SetSkin = 26,
    BuyWeapon = 27,
    BuySpecItem = 28,
    SetAvatar = 29,
    BuyClothes = 30,
    SetClothes = 31,
    Unlock = 36,
    Statistics = 200,
    Top10 = 201,
    RatingConfig = 202,
    Score = 300,
    Task = 301,
    FPSStats = 325,
    SaveFastInventory = 668,
    MissionEnd = 667,
    ChangeSet = 669,
    BuyWeaponSkin = 701,
    UseWeaponSkin = 702,
    SendStattrack = 703,
    ClanList = 830,
    ClanCreate = 831,
    ClanGet = 832,
    ClanMemberChange = 833,
    UpdateClan = 834,
    ClanJoin = 835,
    ClanLeave = 836,
    ClanWar = 837,
    ClanChatRecv = 838,
    ClanChatSend = 839,
    TakeBonus = 902,
    Purchase = 903,
    FriendList = 905,
    Profiles = 906,
    Friends = 907,
    BuyOfferPack = 908,
    OpenCase = 910,
    WeaponExpCard = 911,
    PackAnswer = 1001,
    giveItem1002 = 1002,
    DailyBonus = 1003,
    BanPlayer = 1314,
    KickPlayer = 1315,
    Matchmake = 1401,
    BanList = 1601,
    News = 1501,
    AdditionalWExpAndCards = 1502,
    GainRating = 1701,
    MarketList = 1800,
    MarketSellItem = 1801,
    MarketBuyItem = 1802,
    MarketItemList = 1803,
    MarketHistoryList = 1804,
    MarketCraft = 1805,
    SQUAD = 2100,
    CODE = 3100,
    ClanRequestCheck = 8331,
    ClanRequestsMore = 8332,
    UpgradeClan = 8341,
    SetClanRole = 8351,
    RegisterClanWar = 8370,
    ClanChatProbe = 8381,
    ClanTaskProbe = 8382,
    ClanTaskReload = 8383,
};

/// The kinds of sign-in; the login sends the member's name.

/// What the sign-in platform tells of the player for the login. Values that it does not have are left out.
struct LoginIdentity {
    std::optional<std::string> playerUID;        // the player's id on the platform
    std::optional<std::string> prewUID;          // the guest id used before, after a move from a guest account
    std::optional<std::string> defaultNickname;  // a name that the platform proposes
    std::optional<std::string> platformName;
    snType sn = snType::mobile;
    int sex = 0;
    int age = 0;
    std::optional<std::string> sessionKey;
    std::optional<std::string> secret;
    std::string refSite;  // where the player came from; empty for nowhere
};

/// The answer as UTF-8 text. A failure callback of this type gets the network error text.
using ServerCallback = engine::Callback<void(const std::string& text)>;
using JSONServerCallback = engine::Callback<void(const engine::Value& json)>;
using ServerCallbackBytes = engine::Callback<void(engine::ByteView bytes)>;
/// Whichever the caller gave decides how the answer is handed over; none ignores it.
using AnswerCallback = std::variant<std::monostate, ServerCallback, JSONServerCallback, ServerCallbackBytes>;

/// What a routine awaits (`co_await` the pointer) for a request that it sent at once. It is done when the answer came
/// or the request ended without one: a network failure, "ban" or "error". A waiter checks `failed` and then stops, as
/// nothing else will come.
class CoRequestPrecess {
public:
    bool done() const { return ans.has_value() || failed; }

    std::optional<std::string> ans;
    engine::Value jdata;  // the answer parsed, when it begins with "{" or "["
    bool failed = false;
};

class ServerScript : public engine::Component {
public:
    static void Describe(engine::Type<ServerScript>& type);

    // Life cycle.

    void Wake() override;
    /// Starts the queue.
    void Enable() override;
    /// Ends the exchanges under way: a routine that awaits one ends as failed.
    void Disable() override;
    void Start() override;
    void Destroy() override;
    /// Once per run: takes the slot. Sending needs the signing key by then.
    void Init();
    /// Once the address is set: logs the server base and starts the presence ping's schedule.
    void Configure();
    /// The key that client and backend share, as 32 lower-case hexadecimal digits. Any other text is refused and
    /// logged without itself.
    bool SetSigningKey(std::string_view key);
    bool hasSigningKey() const { return !phpSecret.empty(); }
    /// The key, for checking the login reply and signed purchase answers.
    const std::string& signingKey() const { return phpSecret; }

    // Requests.

    /// `isAsync` sends at once; otherwise the request waits its turn in the queue. Either callback may be empty. A
    /// failure without a failure callback opens the link-error screen.
    void RequestAuto(int q, services::wire::RequestFields paramData, AnswerCallback cb, bool isAsync,
                     ServerCallback cbFailed = {});
    /// Queued.
    void Request(int q, services::wire::RequestFields paramData, JSONServerCallback cb);
    void Request(int q, services::wire::RequestFields paramData, ServerCallback cb, bool isAsync);
    /// Sent at once.
    std::shared_ptr<CoRequestPrecess> CoRequest(int v, services::wire::RequestFields p);
    /// The login (1): sent at once, its answer, the login reply container, as bytes.
    void LoadPlayersParams(const LoginIdentity& identity, ServerCallbackBytes funcName, ServerCallback cbFailed);
    /// The profile's player id, 0 before the login.
    int serverId() const;
    bool waitingForAnswer() const { return waitingForAnswer_; }
    void DrawBusyIndicator() const;
    std::size_t queuedRequests() const { return _sheduled.size(); }

    // Presence ping and server clock.

    /// Stops the ping that runs and, once a player is logged in, sends a new one.
    void ImHere();
    void SetServerTime(std::int64_t serverUnixtime, float realTimeSinceStartup);
    /// Unix seconds.
    int UnixTime() const;
    std::chrono::sys_seconds getUTC() const;
    /// The server's wall-clock time: UTC moved by its time-zone offset.
    std::chrono::sys_seconds localServerTime() const;

    // Server-code numerals, as the backend writes them.

    static std::string GetServerCode(int num, int needRazm);
    static std::string GetServerCode(std::span<const int> num, int needRazm);
    /// Nothing for a text that is no numeral.
    static std::optional<int> DecodeServerCode(std::string_view code);
    /// -1 for a missing chunk and for one that is no numeral.
    static std::vector<int> DecodeServerCode(std::string_view code, int needRazm);
    static char EncodeIdToServerCode(int id);

    // Configuration.

    std::string phpServer;  // the backend's base, "http://host:port/"
    std::string mainPhpScript = "mainScript.php";
    int maxRetransmitCount = 3;  // after network failures
    std::string secret_token;    // of the newest login; empty before it
    int offsetServetTime = 0;    // the server's time-zone offset, seconds

    /// The busy indicator's frames, shown in the top right corner while a queued request is under way.
    std::vector<std::shared_ptr<engine::Texture>> waitingTex;
    static constexpr float kIndicatorSize = 64;  // pixels
    static constexpr float kIndicatorRate = 10;  // frames a second

    static constexpr float kQueuePoll = 0.1f;    // seconds between looks at an empty queue
    static constexpr float kFirstPing = 10;      // seconds after Configure
    static constexpr float kPingPeriod = 300;    // seconds
    static constexpr float kPingRetryWait = 15;  // seconds between the sends of a failing ping
    static constexpr int kPingRetries = 6;       // sends after the first that failed

private:
    struct Pending {
        int code = 0;
        services::wire::RequestFields fields;
        AnswerCallback callback;
        ServerCallback failed;
        bool hasFailureCallback = false;  // given, even if its owner has gone since
        std::shared_ptr<CoRequestPrecess> process;
    };

    std::string numberedToken_;  // the session that the form numbers count in
    std::int64_t nextFormNumber_ = 1;

    std::string Address() const;
    void Submit(std::shared_ptr<Pending> request, bool isAsync);
    engine::Routine ExecuteSheduled();
    engine::Routine Exchange(std::shared_ptr<Pending> request);
    void AddProtocolFields(Pending& request);
    /// False when the answer was the ban notice or an error, which end the exchange.
    bool CheckAnswer(int code, const std::string& answer, std::string_view address);
    void Deliver(Pending& request, const engine::HttpAnswer& answer, std::string_view address);
    void Fail(Pending& request, const std::string& error, std::string_view address);
    engine::Routine Ping(int playerId);
    void OnFocus(bool focused);

    std::string phpSecret;  // the signing key; empty until set
    std::deque<std::shared_ptr<Pending>> _sheduled;
    std::vector<std::weak_ptr<CoRequestPrecess>> awaited;  // sent by CoRequest and not yet done
    bool waitingForAnswer_ = false;
    // The queue holds while a login is on its way: a form sent meanwhile would carry the token that the login ends.
    int loginsUnderWay_ = 0;
    bool initialized = false;
    engine::RoutineHandle _imhere;
    double _lastServerUnixTime = 0;
    float _lastServerUpate = 0;
};

}  // namespace velk
