#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "services/wire/signature.h"

/// How the backend answers numbered requests: a signed form whose "requestCode" picks a handler. Every request but
/// the login and the presence probe names its player by "id" and proves it with the login's "token". Each topic has a
/// file of handlers that adds them to the dispatcher.
namespace services {

class Database;
class ServerKey;
struct BackendOptions;

struct Answer {
    std::string body;
    int status = 200;
    bool signedIn = false;  // the request proved its player's token, which the listener counts for its address
};

/// The answer for a forged, malformed or unknown request. The client ends its run on it, so a request that is merely
/// refused gets its own refusal form instead.
inline constexpr std::string_view kErrorAnswer = "error";
/// Also a request failure, but one that the client may retry: nothing was stored.
inline constexpr int kInternalErrorStatus = 500;

/// What a handler may use. It runs inside the request's transaction, which commits after it returns.
struct BackendContext {
    const BackendOptions& options;
    Database& database;
    const ServerKey& serverKey;
    std::string signingKey;
    /// "http://" and the host by which the client reached the backend, which the addresses of its pictures begin with.
    std::string origin;
};

struct RequestContext {
    BackendContext& backend;
    const wire::RequestFields& fields;
    std::int64_t playerId = 0;  // 0 where the request names no player
    std::int64_t now = 0;       // Unix seconds
};

using Handler = std::function<Answer(RequestContext&)>;

/// Empty when absent.
std::string_view FieldOf(const wire::RequestFields& fields, std::string_view key);

/// The bare "error", with the reason in the log.
Answer ErrorAnswer(int code, std::string_view why);
/// Runs the work in one transaction and commits before the answer leaves; a failure rolls it back and answers with
/// an HTTP error status.
Answer InTransaction(Database& database, std::string_view what, const std::function<Answer()>& work);

enum class Access {
    Anyone,  // only the signature is checked
    Player,  // also "id" and "token"
};

class Dispatcher {
public:
    void Add(int code, Access access, Handler handler);

    /// Checks the signature and, where the code asks for it, the player; then runs the handler in one transaction
    /// and commits before answering.
    Answer Dispatch(BackendContext& backend, const wire::RequestFields& fields) const;

private:
    struct Entry {
        Access access;
        Handler handler;
    };
    std::map<int, Entry> handlers;
};

// One per topic, in the file of that topic.
void AddLoginHandlers(Dispatcher& dispatcher);
void AddPresenceHandlers(Dispatcher& dispatcher);
void AddMoneyHandlers(Dispatcher& dispatcher);
void AddPurchaseHandlers(Dispatcher& dispatcher);
void AddStoreHandlers(Dispatcher& dispatcher);
void AddProfileHandlers(Dispatcher& dispatcher);
void AddBattleHandlers(Dispatcher& dispatcher);
void AddTextCheckHandlers(Dispatcher& dispatcher);
void AddMatchmakingHandlers(Dispatcher& dispatcher);
void AddFriendHandlers(Dispatcher& dispatcher);
void AddSquadHandlers(Dispatcher& dispatcher);
void AddClanHandlers(Dispatcher& dispatcher);
void AddClanWarHandlers(Dispatcher& dispatcher);
/// Whether the player opened a squad code that is still known (request 2100).
bool LeadsASquad(BackendContext& backend, std::int64_t player, std::int64_t now);
void AddExperienceCardHandlers(Dispatcher& dispatcher);
void AddPlayerReportHandlers(Dispatcher& dispatcher);
void AddLevelUnlockHandlers(Dispatcher& dispatcher);
void AddMissionHandlers(Dispatcher& dispatcher);
void AddTaskHandlers(Dispatcher& dispatcher);
void AddRefusalHandlers(Dispatcher& dispatcher);
void AddPaymentHandlers(Dispatcher& dispatcher);
void AddVideoRewardHandlers(Dispatcher& dispatcher);
void AddBattlePassHandlers(Dispatcher& dispatcher);

/// The battle pass of the season under way at `now` is bought.
bool PassBought(BackendContext& backend, std::int64_t account, std::int64_t now);
/// Starts the pass experience and the collected marks anew when the season has changed since they were earned.
void SettlePassSeason(BackendContext& backend, std::int64_t account, std::int64_t now);
/// "free;vip": the thresholds of the last cards collected on the two lines.
std::string PassMarks(Database& database, std::int64_t account);
void AddDailyBonusHandlers(Dispatcher& dispatcher);
void AddMarketHandlers(Dispatcher& dispatcher);
void AddCaseHandlers(Dispatcher& dispatcher);
void AddTopHandlers(Dispatcher& dispatcher);
void AddNewsHandlers(Dispatcher& dispatcher);

}  // namespace services
