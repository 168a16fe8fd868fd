// The text check, request 332: room names, passwords and chat lines come back cleaned and, when asked for, signed
// with the backend's RSA key, so that other clients can tell a checked text from one that a client made up.

#include "engine/base/json.h"
#include "services/backend/backend.h"
#include "services/backend/keys.h"
#include "services/backend/request.h"
#include "services/backend/text_rules.h"

namespace services {
namespace {

constexpr int kTextCheck = 332;

/// {"checkText": the approved text, "checkText_ssl": its signature, empty unless "ssl" is "1"}.
Answer CheckText(RequestContext& request) {
    std::string checked = CheckedText(FieldOf(request.fields, "checkText"), request.backend.options.settings.badWords);
    std::string signature = FieldOf(request.fields, "ssl") == "1" ? request.backend.serverKey.Sign(checked) : "";
    return {engine::WriteJson(
        engine::Value(engine::Table{{"checkText", checked}, {"checkText_ssl", std::move(signature)}}))};
}

}  // namespace

void AddTextCheckHandlers(Dispatcher& dispatcher) { dispatcher.Add(kTextCheck, Access::Player, CheckText); }

}  // namespace services
