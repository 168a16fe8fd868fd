// Requests that ask the backend to grant what only the client vouches for (daily rewards), and those
// of clans, which this backend does not hold yet. Each answers in the refusal form that its client reads, and changes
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
    {8341, "0", "a clan upgrade"},      // the answer is not read
    {8351, "0", "a clan role"},         // likewise
    {832, R"({"price":0})", "a clan"},  // without "info": the player has no clan, nor does it exist
    {8381, "0", "a clan chat probe"},   // no newer message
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
