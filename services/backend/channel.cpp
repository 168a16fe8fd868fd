#include "services/backend/channel.h"

#include "engine/base/clock.h"
#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "services/backend/accounts.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"
#include "services/backend/profile.h"

namespace services {
namespace {

constexpr std::size_t kSecretBytes = 16;
constexpr std::int64_t kAccountsWindow = 3600;  // seconds over which an address's new channel accounts are counted

Answer Rejected(std::string_view why) {
    engine::LogWarning("backend: channel login refused: {}", why);
    return {engine::WriteJson(engine::Table{{"code", 0}, {"msg", engine::Value(why)}})};
}

enum class Proof { Known, New, Wrong };

/// Whether the channel user is known with this credential, is new, or is known with another one.
Proof ProveChannelUser(Database& database, const std::string& uid, const std::string& ext) {
    Statement query = database.Prepare("SELECT ext_hash FROM channel_accounts WHERE uid = ?");
    query.Bind(1, uid);
    if (!query.Step()) return Proof::New;
    return engine::SecretsEqual(query.Text(0), engine::Sha256Hex(ext)) ? Proof::Known : Proof::Wrong;
}

std::int64_t AccountsMadeFrom(Database& database, const std::string& address, std::int64_t now) {
    Statement query = database.Prepare("SELECT COUNT(*) FROM channel_accounts WHERE address = ? AND made > ?");
    query.Bind(1, address).Bind(2, now - kAccountsWindow);
    return query.Step() ? query.Int(0) : 0;
}

}  // namespace

Answer CheckChannelLogin(BackendContext& backend, const wire::RequestFields* fields, const std::string& address) {
    if (!fields) return Rejected("a field comes twice");
    if (!wire::HasValidSignature(*fields, backend.signingKey)) return Rejected("the signature does not match");
    std::string uid(FieldOf(*fields, "uid")), ext(FieldOf(*fields, "ext"));
    if (uid.empty() || ext.empty()) return Rejected("the user id or its credential is missing");
    auto now = static_cast<std::int64_t>(engine::Clock::Unix());
    Database& database = backend.database;
    return InTransaction(database, "the channel login check", [&] {
        Proof proof = ProveChannelUser(database, uid, ext);
        if (proof == Proof::Wrong) return Rejected("the credential does not match");
        std::string secret = engine::ToHex(engine::RandomBytes(kSecretBytes));
        std::string accountUid = ChannelAccountUid(uid);
        std::optional<std::int64_t> account = FindAccount(database, accountUid);
        if (proof == Proof::New || !account) {
            if (AccountsMadeFrom(database, address, now) >= backend.options.channelAccountsPerHour) {
                return Rejected("this address has made enough accounts for now");
            }
        }
        if (proof == Proof::New) {
            database.Prepare("INSERT INTO channel_accounts (uid, ext_hash, address, made) VALUES (?, ?, ?, ?)")
                .Bind(1, uid)
                .Bind(2, engine::Sha256Hex(ext))
                .Bind(3, address)
                .Bind(4, now)
                .Run();
        }
        std::string name;
        if (account) {
            SetSecret(database, *account, secret);
            name = NameOf(database, *account);
        } else {
            name = NameForNewAccount(database, FieldOf(*fields, "name"), backend.options.settings.badWords);
            CreateAccount(database, accountUid, secret, name, backend.options.settings.newPlayer, now);
        }
        engine::Table content{{"uid", engine::Value(uid)}, {"name", engine::Value(name)}};
        return Answer{engine::WriteJson(engine::Table{{"code", 1},
                                                      {"msg", "ok"},
                                                      {"content", engine::Value(std::move(content))},
                                                      {"secret", engine::Value(secret)}})};
    });
}

}  // namespace services
