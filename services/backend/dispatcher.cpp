/*
 * Routes a signed request to the handler registered for its code and runs it inside one database
 * transaction. The signature and the code are checked before the database is touched; for player
 * requests the token and the form number follow inside the transaction. A form already answered
 * gets its kept answer back without its handler running again.
 */
#include "services/backend/request.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/accounts.h"
#include "services/backend/database.h"

namespace services {

// A missing field and an empty one look alike to callers. The view points into `fields` and must
// not outlive it.
std::string_view FieldOf(const wire::RequestFields& fields, std::string_view key) {
    auto found = fields.find(key);
    return found == fields.end() ? std::string_view() : std::string_view(found->second);
}

Answer ErrorAnswer(int code, std::string_view why) {
    engine::LogWarning("backend: request {} refused: {}", code, why);
    return {std::string(kErrorAnswer)};
}

// Adding a code again replaces its earlier handler.
void Dispatcher::Add(int code, Access access, Handler handler) { handlers[code] = {access, std::move(handler)}; }

Answer Dispatcher::Dispatch(BackendContext& backend, const wire::RequestFields& fields) const {
    // Parsed ahead of the signature check so that a refusal can log the code, or -1 when it is no
    // number.
    std::optional<int> code = engine::ParseInt(FieldOf(fields, "requestCode"));
    if (!wire::HasValidSignature(fields, backend.signingKey)) {
        return ErrorAnswer(code.value_or(-1), "the signature does not match");
    }
    auto entry = code ? handlers.find(*code) : handlers.end();
    if (entry == handlers.end()) return ErrorAnswer(code.value_or(-1), "no such request");

    RequestContext request{backend, fields};
    request.now = static_cast<std::int64_t>(engine::Clock::Unix());
    // Kept outside the work and copied to the answer afterwards, so that a later refusal or a
    // failed transaction still reports the player as signed in.
    bool signedIn = false;
    Answer answer = InTransaction(backend.database, fmt::format("request {}", *code), [&] {
        if (entry->second.access == Access::Player) {
            std::optional<std::int64_t> id = engine::ParseInt64(FieldOf(fields, "id"));
            if (!id || !HasToken(backend.database, *id, FieldOf(fields, "token"))) {
                return ErrorAnswer(*code, "the player's id or token does not match");
            }
            signedIn = true;
            request.playerId = *id;
            backend.database.Prepare("UPDATE profiles SET last_seen = ? WHERE account_id = ?")
                .Bind(1, request.now)
                .Bind(2, *id)
                .Run();
            std::optional<std::int64_t> number = engine::ParseInt64(FieldOf(fields, wire::kFormNumberField));
            if (!number || *number < 1) return ErrorAnswer(*code, "the form has no number");
            FormNumber seen = CheckFormNumber(backend.database, *id, *number);
            if (seen.kind == FormNumber::Seen) return Answer{std::move(seen.answer)};
            if (seen.kind == FormNumber::Old) return ErrorAnswer(*code, "the form's number is long past");
            Answer answer = entry->second.handler(request);
            // Stored in the same transaction as the handler's writes, so a resent form finds both
            // or neither.
            if (answer.status == 200) KeepFormAnswer(backend.database, *id, *number, answer.body);
            return answer;
        }
        return entry->second.handler(request);
    });
    answer.signedIn = signedIn;
    return answer;
}

// Any answer that `work` returns is committed, refusals included, so a handler must refuse before
// its first write or throw to undo it. An exception, even from the commit, rolls back and replaces
// the answer with the internal error status.
Answer InTransaction(Database& database, std::string_view what, const std::function<Answer()>& work) {
    try {
        Transaction transaction(database);
        Answer answer = work();
        transaction.Commit();
        return answer;
    } catch (const std::exception& error) {
        engine::LogError("backend: {} failed: {}", what, error.what());
        return {"", kInternalErrorStatus};
    }
}

}  // namespace services
