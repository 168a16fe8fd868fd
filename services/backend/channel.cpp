#include "services/backend/channel.h"

#include "engine/base/clock.h"
#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "services/backend/accounts.h"
#include "services/backend/backend.h"
#include "services/backend/database.h"

namespace services {
namespace {

constexpr std::size_t kSecretBytes = 16;

Answer Rejected(std::string_view why) {
    engine::LogWarning("backend: channel login refused: {}", why);
    return {engine::WriteJson(engine::Table{{"code", 0}, {"msg", engine::Value(why)}})};
}

/// False when the channel user is known with another credential.
bool ProvesChannelUser(Database& database, const std::string& uid, const std::string& ext) {
    std::string hash = engine::Sha256Hex(ext);
    Statement query = database.Prepare("SELECT ext_hash FROM channel_accounts WHERE uid = ?");
    query.Bind(1, uid);
    if (query.Step()) return engine::SecretsEqual(query.Text(0), hash);
    database.Prepare("INSERT INTO channel_accounts (uid, ext_hash) VALUES (?, ?)").Bind(1, uid).Bind(2, hash).Run();
    return true;
}

}  // namespace

Answer CheckChannelLogin(BackendContext& backend, const std::string& uid, const std::string& name,
                         const std::string& ext) {
    if (uid.empty() || ext.empty()) return Rejected("the user id or its credential is missing");
    auto now = static_cast<std::int64_t>(engine::Clock::Unix());
    return InTransaction(backend.database, "the channel login check", [&] {
        if (!ProvesChannelUser(backend.database, uid, ext)) return Rejected("the credential does not match");
        std::string secret = engine::ToHex(engine::RandomBytes(kSecretBytes));
        std::string accountUid = ChannelAccountUid(uid);
        if (std::optional<std::int64_t> account = FindAccount(backend.database, accountUid)) {
            SetSecret(backend.database, *account, secret);
        } else {
            CreateAccount(backend.database, accountUid, secret, name, backend.options.settings.newPlayer, now);
        }
        engine::Table content{{"uid", engine::Value(uid)}, {"name", engine::Value(name)}};
        return Answer{engine::WriteJson(engine::Table{{"code", 1},
                                                      {"msg", "ok"},
                                                      {"content", engine::Value(std::move(content))},
                                                      {"secret", engine::Value(secret)}})};
    });
}

}  // namespace services
