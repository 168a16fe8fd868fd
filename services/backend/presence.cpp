// The presence probe, request 32: a signed GET every few minutes while a player plays, and the error screen's
// probe of whether the backend is back. "0" would be the ban notice.

#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kPresenceCode = 32;
constexpr std::string_view kPresent = "1";

bool AccountExists(Database& database, std::int64_t id) {
    Statement query = database.Prepare("SELECT 1 FROM accounts WHERE id = ?");
    query.Bind(1, id);
    return query.Step();
}

Answer Presence(RequestContext& request) {
    auto id = request.fields.find("id");
    if (id != request.fields.end()) {
        std::optional<std::int64_t> account = engine::ParseInt64(id->second);
        if (!account || !AccountExists(request.backend.database, *account)) {
            return ErrorAnswer(kPresenceCode, "no such player");
        }
    }
    return {std::string(kPresent)};
}

}  // namespace

void AddPresenceHandlers(Dispatcher& dispatcher) { dispatcher.Add(kPresenceCode, Access::Anyone, Presence); }

}  // namespace services
