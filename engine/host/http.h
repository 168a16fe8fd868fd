#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/scene/callback.h"

/// Web requests that never hold up a frame. Only http and https addresses are taken. Answers arrive on the main
/// thread in the frame's Network phase, to the callback and to `done()`, so a routine can `co_await` a request.
/// While a transfer is under way a virtual clock stands still.
namespace engine {

struct HttpAnswer {
    enum class Outcome {
        Done,
        StatusError,     // the server answered 4xx or 5xx
        TransportError,  // no answer: refused, timed out, unknown host, a broken connection, a refused address
    };

    Outcome outcome = Outcome::TransportError;
    int status = 0;     // 0 when no answer came
    std::string error;  // empty when done
    std::string body;   // as text or bytes, just as it came

    bool ok() const { return outcome == Outcome::Done; }
    ByteView bytes() const { return AsBytes(body); }
};

using HttpCallback = Callback<void(const HttpAnswer&)>;
/// Pairs in the order in which they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

class HttpRequest {
public:
    bool done() const { return done_; }
    /// Complete once done.
    const HttpAnswer& answer() const { return answer_; }
    /// Of the body, 0 to 1; 0 while its size is not known.
    float progress() const;

private:
    friend struct HttpTransfer;

    HttpAnswer answer_;
    HttpCallback callback;
    double expectedBytes = 0;
    bool done_ = false;
};

inline constexpr double kHttpTimeout = 30;  // seconds

std::shared_ptr<HttpRequest> HttpGet(std::string_view url, HttpCallback callback = {}, double timeout = kHttpTimeout);
/// Sent URL-encoded, as UTF-8.
std::shared_ptr<HttpRequest> HttpPost(std::string_view url, const HttpForm& form, HttpCallback callback = {},
                                      double timeout = kHttpTimeout);

/// Transfers that have not ended yet. Those that ended wait for the next frame's Network phase and do not count.
int HttpRequestsUnderWay();

}  // namespace engine
