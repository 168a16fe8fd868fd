// Feeds arbitrary forms to the backend as clients send them, over HTTP on loopback: every form must get an answer, the
// bare "error" for a malformed, forged or unknown one, and never crash the backend, stall it or fail inside a handler.
// So that the handlers see the fields too, the first byte may have the form signed, with the id and token of a
// signed-in player (and the session's next form number, unless the input has one), the check of a battle report and
// the request code that the second byte picks added, before it goes out; the rest is the URL-encoded form.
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
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/wire/battle_report.h"
#include "services/wire/reply_container.h"
#include "services/wire/signature.h"

namespace {

using services::wire::RequestFields;

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";
constexpr std::string_view kScript = "/mainScript.php";
constexpr std::uint8_t kSign = 1;
constexpr std::uint8_t kAsPlayer = 2;
constexpr std::uint8_t kAsGet = 4;  // only the presence probe is answered so
constexpr std::uint8_t kPickCode = 8;
constexpr std::uint8_t kReportCheck = 16;
constexpr int kInternalError = 500;
// Every request that the backend answers, so that most inputs reach a handler.
constexpr int kCodes[] = {1,    3,    4,    6,    7,    8,    10,   12,   14,   15,   17,   23,   26,
                          27,   28,   29,   30,   31,   32,   36,   200,  325,  332,  667,  668,  669,
                          701,  702,  703,  832,  905,  906,  908,  911,  1002, 1314, 1315, 1401, 1502,
                          1601, 1701, 1801, 1802, 2100, 2404, 3100, 8341, 8351, 8381, 8382};
constexpr int kRich = 1'000'000'000;

class Service {
public:
    Service() {
        std::filesystem::path content = engine::ProgramFolder() / "content";
        std::optional<services::PriceList> prices = services::ReadPriceList(content);
        std::optional<services::BackendSettings> settings =
            services::ReadBackendSettings(content / "config" / "backend.yaml");
        if (!prices || !settings) Fail("the content did not read", "");
        // Rich enough that purchases get past the payment for the whole run.
        settings->newPlayer.silver = settings->newPlayer.gold = kRich;
        backend = services::Backend::Start({
            .dataFolder = folder.path() / "backend",
            .signingKey = std::string(kKey),
            .console = true,
            .settings = std::move(*settings),
            .prices = std::make_shared<const services::PriceList>(std::move(*prices)),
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
        lastForm = 0;
        return true;
    }

    [[noreturn]] static void Fail(std::string_view what, std::string_view body) {
        std::fprintf(stderr, "backend form: %.*s for the form \"%.*s\"\n", static_cast<int>(what.size()), what.data(),
                     static_cast<int>(body.size()), body.data());
        std::abort();
    }

    std::string id;
    std::string token;
    std::int64_t lastForm = 0;  // the number of the session's last form

private:
    engine::TemporaryFolder folder;
    std::unique_ptr<services::Backend> backend;
};

std::optional<int> NumberOf(const RequestFields& fields, std::string_view key) {
    auto found = fields.find(key);
    return found == fields.end() ? std::nullopt : engine::ParseInt(found->second);
}

/// The form as the backend will read it, with the fields that the flags ask for, signed.
std::string Signed(const std::string& body, std::uint8_t flags, std::optional<int> code, Service& service,
                   bool& logsIn) {
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    RequestFields fields(params.begin(), params.end());
    if (code) fields["requestCode"] = std::to_string(*code);
    std::optional<int> frags = NumberOf(fields, "deltafrags"), kills = NumberOf(fields, "deltakills");
    if ((flags & kReportCheck) && frags && kills) {
        fields["crc"] = services::wire::BattleReportCheck(std::int64_t{*frags} + *kills, kKey);
    }
    if (flags & kAsPlayer) {
        fields["id"] = service.id;
        fields["token"] = service.token;
        fields.try_emplace(std::string(services::wire::kFormNumberField), std::to_string(++service.lastForm));
    }
    fields["sig"] = services::wire::SignFields(fields, kKey);
    auto sent = fields.find("requestCode");
    logsIn = sent != fields.end() && sent->second == "1";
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
    bool picks = (flags & kSign) && (flags & kPickCode) && size > 1;
    std::size_t start = picks ? 2 : 1;
    std::string body(reinterpret_cast<const char*>(data + start), size - start);
    std::optional<int> code;
    if (picks) code = kCodes[data[1] % std::size(kCodes)];
    bool logsIn = false;
    if (flags & kSign) body = Signed(body, flags, code, service, logsIn);
    httplib::Result reply = service.Send(body, flags & kAsGet);
    if (!reply) Service::Fail("no answer", body);
    if (reply->status == kInternalError) Service::Fail("a handler failed", body);
    if (logsIn) service.SignIn();
    return 0;
}
