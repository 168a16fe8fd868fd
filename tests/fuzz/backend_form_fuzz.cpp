// Feeds arbitrary forms to the backend as clients send them, over HTTP on loopback: every form must get an answer, the
// bare "error" for a malformed, forged or unknown one, and never crash the backend, stall it or fail inside a handler.
// So that the handlers see the fields too, the first byte may have the form signed, with the id and token of a
// signed-in player added, before it goes out; the rest is the URL-encoded form.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "services/backend/backend.h"
#include "services/wire/reply_container.h"
#include "services/wire/signature.h"

namespace {

using services::wire::RequestFields;

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";
constexpr std::string_view kScript = "/mainScript.php";
constexpr std::uint8_t kSign = 1;
constexpr std::uint8_t kAsPlayer = 2;
constexpr std::uint8_t kAsGet = 4;  // only the presence probe is answered so
constexpr int kInternalError = 500;

class Service {
public:
    Service() {
        std::optional<services::PriceList> prices = services::ReadPriceList(engine::ProgramFolder() / "content");
        backend = services::Backend::Start({
            .dataFolder = folder.path() / "backend",
            .signingKey = std::string(kKey),
            .console = true,
            .prices = prices ? std::make_shared<const services::PriceList>(std::move(*prices)) : nullptr,
        });
        if (!backend || !SignIn()) Fail("the backend did not start", "");
    }

    httplib::Result Send(const std::string& body, bool asGet) {
        httplib::Client client("127.0.0.1", backend->port());
        client.set_read_timeout(30);
        if (asGet) return client.Get(std::string(kScript) + "?" + body);
        return client.Post(std::string(kScript), body, "application/x-www-form-urlencoded");
    }

    /// Replaces the token, which a login in the input may have taken.
    bool SignIn() {
        RequestFields fields{{"requestCode", "1"}, {"uid", "mob@fuzz"}, {"secret", "s"}, {"v", "1.01"}};
        fields["sig"] = services::wire::SignFields(fields, kKey);
        httplib::Params params(fields.begin(), fields.end());
        httplib::Result reply = Send(httplib::detail::params_to_query_str(params), false);
        if (!reply) return false;
        std::optional<engine::Value> merged =
            services::wire::ReadLoginReply(engine::AsBytes(reply->body), std::string(kKey));
        if (!merged) return false;
        id = std::to_string((*merged)["id"].AsInt64());
        token = (*merged)["token"].AsText();
        return true;
    }

    [[noreturn]] static void Fail(std::string_view what, std::string_view body) {
        std::fprintf(stderr, "backend form: %.*s for the form \"%.*s\"\n", static_cast<int>(what.size()), what.data(),
                     static_cast<int>(body.size()), body.data());
        std::abort();
    }

    std::string id;
    std::string token;

private:
    engine::TemporaryFolder folder;
    std::unique_ptr<services::Backend> backend;
};

/// The form as the backend will read it, with the fields that the flags ask for, signed.
std::string Signed(const std::string& body, std::uint8_t flags, const Service& service, bool& logsIn) {
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    RequestFields fields(params.begin(), params.end());
    if (flags & kAsPlayer) {
        fields["id"] = service.id;
        fields["token"] = service.token;
    }
    fields["sig"] = services::wire::SignFields(fields, kKey);
    auto code = fields.find("requestCode");
    logsIn = code != fields.end() && code->second == "1";
    httplib::Params signedParams(fields.begin(), fields.end());
    return httplib::detail::params_to_query_str(signedParams);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::SetPrintedLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    static Service service;
    if (size == 0) return 0;
    std::uint8_t flags = data[0];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    bool logsIn = false;
    if (flags & kSign) body = Signed(body, flags, service, logsIn);
    httplib::Result reply = service.Send(body, flags & kAsGet);
    if (!reply) Service::Fail("no answer", body);
    if (reply->status == kInternalError) Service::Fail("a handler failed", body);
    if (logsIn) service.SignIn();
    return 0;
}
