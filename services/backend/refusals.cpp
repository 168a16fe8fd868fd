// Requests that ask the backend to grant what only the client vouches for (daily rewards), and the clan tasks'
// probe, as no clan task is held yet. Each answers in the refusal form that its client reads, and changes
// nothing, so that the client's run goes on.

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/backend/holdings.h"
#include "services/backend/request.h"

namespace services {
namespace {

struct Refusal {
    int code;
    std::string_view answer;
    std::string_view what;
};

constexpr Refusal kRefusals[] = {
    {7, "0", "a gift"},                 // the gift echo, which alone grants
    {8382, "[]", "a clan task probe"},  // no task progress
};

}  // namespace

void AddRefusalHandlers(Dispatcher& dispatcher) {
    for (const Refusal& refusal : kRefusals) {
        dispatcher.Add(refusal.code, Access::Player, [refusal](RequestContext& request) {
            engine::Log("backend: {} of player {} is refused: not handed out here", refusal.what, request.playerId);
            return Answer{std::string(refusal.answer)};
        });
    }
}

}  // namespace services
