/*
 * Turns calls into signed form posts to the backend script and routes the answers back to their
 * callers. `RequestAuto` and `CoRequest` pack a call into a `Pending`; `Submit` then starts
 * `Exchange` at once or leaves the request to the `ExecuteSheduled` loop, and `Exchange` ends in
 * `Deliver` or `Fail`. Both paths share the session token, the form numbering and the count of
 * logins under way, which holds the queue back. The address and the signing key must be set before
 * anything is sent. Apart from these exchanges, a signed GET ping reports presence, and a clock
 * runs on from the last server time it was given.
 */
#include "game/backend/server_script.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/device.h"
#include "engine/host/http.h"
#include "engine/host/window.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "engine/scene/guard.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "services/wire/server_code.h"

namespace velk {
namespace {

namespace wire = services::wire;

constexpr std::size_t kLongestCheckedAnswer = 127;  // bytes; longer answers are never "ban" or "error"
constexpr int kPresenceCode = 32;
constexpr int kLoginCode = 1;
constexpr std::string_view kLoginVersion = "1.01";

// Looks at the first character alone, so an empty text or one with a leading blank counts as no
// JSON.
bool LooksLikeJson(std::string_view text) { return text.starts_with('{') || text.starts_with('['); }

void DrawIndicator() {
    if (Velk::SS) Velk::SS->DrawBusyIndicator();
}

// One hook for the whole program rather than one per component, which is why `DrawIndicator` looks
// up the slot each time and copes with an empty one.
const engine::FrameHook kIndicator(engine::FramePhase::Draw, &DrawIndicator);

}  // namespace

void ServerScript::Describe(engine::Type<ServerScript>& type) {
    type.Field("phpServer", &ServerScript::phpServer)
        .Field("mainPhpScript", &ServerScript::mainPhpScript)
        .Field("maxRetransmitCount", &ServerScript::maxRetransmitCount)
        .Field("waitingTex", &ServerScript::waitingTex)
        .Needed();
}

void ServerScript::DrawBusyIndicator() const {
    if (!waitingForAnswer_ || waitingTex.empty()) return;
    // The frame follows from the clock, so no animation state is kept: at 2.35 s and 10 frames a
    // second the product is 23, and with 8 pictures that shows frame 7. Unscaled time keeps it
    // turning at the same pace whatever the game's time scale.
    auto frame = static_cast<std::size_t>(engine::Time::unscaledNow() * kIndicatorRate) % waitingTex.size();
    if (!waitingTex[frame]) return;
    float left = static_cast<float>(engine::Window::Instance().size().x) - kIndicatorSize;
    // The top edge at y 0 takes texture row 1 and the bottom edge row 0, so the vertical texture
    // coordinate runs opposite to the screen's. In a window 1280 wide the square spans x 1216 to
    // 1280.
    const engine::Canvas::Vertex quad[] = {
        {{left, 0}, {0, 1}, engine::kWhite},
        {{left + kIndicatorSize, 0}, {1, 1}, engine::kWhite},
        {{left + kIndicatorSize, kIndicatorSize}, {1, 0}, engine::kWhite},
        {{left, kIndicatorSize}, {0, 0}, engine::kWhite},
    };
    engine::Canvas::DrawQuads(waitingTex[frame].get(), quad);
}

void ServerScript::Wake() {
    Velk::SS.Take(this);
    engine::Window::Instance().focusChanged.Add(this, &ServerScript::OnFocus);
}

// Disabling ends this loop, so it is started anew here; requests still in `_sheduled` from before
// are then sent in their old order.
void ServerScript::Enable() { StartRoutine(ExecuteSheduled()); }

void ServerScript::Disable() {
    // The exchanges end with their routines, so nothing would ever answer those who wait.
    waitingForAnswer_ = false;
    // The list holds weak pointers, so a process that its waiter has dropped is skipped, and one
    // that already has its answer keeps it.
    for (const std::weak_ptr<CoRequestPrecess>& waiting : awaited) {
        if (std::shared_ptr<CoRequestPrecess> process = waiting.lock(); process && !process->done()) {
            process->failed = true;
        }
    }
    awaited.clear();
}

void ServerScript::Start() {
    object()->KeepAcrossScenes();
    Init();
}

void ServerScript::Destroy() {
    engine::Window::Instance().focusChanged.Remove(this);
    Velk::SS.Release(this);
}

// Reached from `Start` and also from `LoadPlayersParams`, so a login may come before `Start`; the
// flag makes the later call do nothing.
void ServerScript::Init() {
    if (initialized) return;
    initialized = true;
    Velk::SS.Take(this);
}

void ServerScript::Configure() {
    engine::Log("PHP: {}", phpServer);
    // Cancelling by name first lets `Configure` run again, say after a change of address, without
    // two ping schedules side by side.
    CancelCalls("ImHere");
    CallRepeatedly(kFirstPing, kPingPeriod, [this] { ImHere(); }, "ImHere");
}

// A refused key leaves the one set before in place. What is stored is the parsed result, not the
// text given, and that is what the signing calls receive.
bool ServerScript::SetSigningKey(std::string_view key) {
    std::optional<std::string> parsed = wire::ParseSigningKey(key);
    if (!parsed) {
        engine::LogError("The signing key is not 32 hexadecimal digits");
        return false;
    }
    phpSecret = std::move(*parsed);
    return true;
}

// 0 stands for no player: `AddProtocolFields` then adds no id and `ImHere` sends nothing.
int ServerScript::serverId() const { return Velk::GPS ? Velk::GPS->playerId : 0; }

std::string ServerScript::Address() const { return phpServer + mainPhpScript; }

// Requests.

void ServerScript::RequestAuto(int q, wire::RequestFields paramData, AnswerCallback cb, bool isAsync,
                               ServerCallback cbFailed) {
    auto request = std::make_shared<Pending>();
    request->code = q;
    request->fields = std::move(paramData);
    request->callback = std::move(cb);
    // Must be read before the next line moves `cbFailed` away.
    request->hasFailureCallback = static_cast<bool>(cbFailed);
    request->failed = std::move(cbFailed);
    Submit(std::move(request), isAsync);
}

void ServerScript::Request(int q, wire::RequestFields paramData, JSONServerCallback cb) {
    RequestAuto(q, std::move(paramData), std::move(cb), false);
}

void ServerScript::Request(int q, wire::RequestFields paramData, ServerCallback cb, bool isAsync) {
    RequestAuto(q, std::move(paramData), std::move(cb), isAsync);
}

std::shared_ptr<CoRequestPrecess> ServerScript::CoRequest(int v, wire::RequestFields p) {
    auto request = std::make_shared<Pending>();
    request->code = v;
    request->fields = std::move(p);
    request->process = std::make_shared<CoRequestPrecess>();
    // A second pointer is kept because `request` is moved into `Submit`. If the component is
    // switched off, `Submit` fails the request on the spot and the caller receives a process that
    // is already done.
    std::shared_ptr<CoRequestPrecess> process = request->process;
    // Finished and abandoned entries are dropped at each new request, which keeps the list from
    // growing over a long run.
    std::erase_if(awaited, [](const std::weak_ptr<CoRequestPrecess>& waiting) {
        std::shared_ptr<CoRequestPrecess> other = waiting.lock();
        return !other || other->done();
    });
    awaited.push_back(process);
    Submit(std::move(request), true);
    return process;
}

void ServerScript::LoadPlayersParams(const LoginIdentity& identity, ServerCallbackBytes funcName,
                                     ServerCallback cbFailed) {
    Init();
    wire::RequestFields fields{
        {"v", std::string(kLoginVersion)},      {"b", std::to_string(ObjectsHolderScript::kBuildNumber)},
        {"pt", engine::Device::platformName()}, {"snt", std::string(SnTypeName(identity.sn))},
        {"sex", std::to_string(identity.sex)},  {"age", std::to_string(identity.age)},
    };
    // An absent value leaves its field out of the form altogether, while a present but empty one
    // is sent as an empty field.
    auto put = [&fields](std::string_view key, const std::optional<std::string>& value) {
        if (value) fields[std::string(key)] = *value;
    };
    put("uid", identity.playerUID);
    put("guid", identity.prewUID);
    put("newname", identity.defaultNickname);
    put("sn", identity.platformName);
    put("session_key", identity.sessionKey);
    put("secret", identity.secret);
    if (!identity.refSite.empty()) fields["ref"] = identity.refSite;
    // Sent past the queue, which itself stands still while a login is under way.
    RequestAuto(kLoginCode, std::move(fields), std::move(funcName), true, std::move(cbFailed));
}

// A queued request is accepted even while the component is disabled and waits for the next
// `Enable`. One to be sent at once fails instead, and its failure callback runs before this call
// returns.
void ServerScript::Submit(std::shared_ptr<Pending> request, bool isAsync) {
    if (!isAsync) {
        _sheduled.push_back(std::move(request));
    } else if (live()) {
        StartRoutine(Exchange(std::move(request)));
    } else {
        // A routine would not start, and the caller would wait for ever.
        Fail(*request, "the backend client is switched off", Address());
    }
}

engine::Routine ServerScript::ExecuteSheduled() {
    for (;;) {
        if (_sheduled.empty() || loginsUnderWay_ > 0) {
            co_await engine::Seconds(kQueuePoll);
            continue;
        }
        std::shared_ptr<Pending> request = std::move(_sheduled.front());
        _sheduled.pop_front();
        waitingForAnswer_ = true;
        // Awaiting the whole exchange, retransmits included, is what keeps queued requests
        // strictly one after another. A slow or failing request therefore delays those behind it.
        co_await Exchange(std::move(request));
        waitingForAnswer_ = false;
    }
}

// Runs when the request is about to be sent, not when it is queued, so a request that waited
// through a login carries the new token. An "id" given by the caller wins over the profile's.
void ServerScript::AddProtocolFields(Pending& request) {
    wire::RequestFields& fields = request.fields;
    // The signature is computed over these fields and appended to the form afterwards, so a
    // caller's field of that name must not be among them.
    fields.erase(std::string(wire::kSignatureField));
    fields["requestCode"] = std::to_string(request.code);
    if (!secret_token.empty()) fields["token"] = secret_token;
    if (!fields.contains("id") && serverId() != 0) fields["id"] = std::to_string(serverId());
    // A login belongs to no numbered session yet, and without a token there is none to count in.
    if (request.code == kLoginCode || secret_token.empty()) return;
    // Each login's session numbers its forms from 1; a form sent again keeps its number, so the backend answers it
    // as it answered the first time and does it once.
    if (numberedToken_ != secret_token) {
        numberedToken_ = secret_token;
        nextFormNumber_ = 1;
    }
    // With forms 1 to 3 sent under one token, the first form under the next token is 1 again.
    // Numbers are used up even when the send then fails.
    fields[std::string(wire::kFormNumberField)] = std::to_string(nextFormNumber_++);
}

engine::Routine ServerScript::Exchange(std::shared_ptr<Pending> request) {
    // Copied once, so retransmits go to the same place even if the configuration changes
    // meanwhile, and the views passed to `Deliver` and `Fail` stay valid across the awaits.
    const std::string address = Address();
    // Lowers the count in its destructor, so it drops on each `co_return` and also when the
    // routine is destroyed halfway. A count left raised would hold the queue for good.
    struct LoginUnderWay {
        int* count;
        ~LoginUnderWay() {
            if (count) --*count;
        }
    } login{request->code == kLoginCode ? &loginsUnderWay_ : nullptr};
    if (login.count) ++loginsUnderWay_;
    if (phpSecret.empty()) {
        engine::LogError("Request {} was not sent: no signing key is set", request->code);
        Fail(*request, "no signing key", address);
        co_return;
    }
    AddProtocolFields(*request);
    // Built and signed once, outside the loop, so that a retransmit repeats the same fields, form
    // number and signature.
    engine::HttpForm form(request->fields.begin(), request->fields.end());
    form.emplace_back(wire::kSignatureField, wire::SignFields(request->fields, phpSecret));
    for (int retransmits = 0;; ++retransmits) {
        std::shared_ptr<engine::HttpRequest> sent = engine::HttpPost(address, form);
        co_await sent;
        const engine::HttpAnswer& answer = sent->answer();
        if (answer.ok()) {
            Deliver(*request, answer, address);
            co_return;
        }
        // An HTTP error status means that the server did answer, so it is not tried again. Other
        // failures are repeated without a pause: with `maxRetransmitCount` 3 there are at most
        // four sends.
        if (answer.outcome == engine::HttpAnswer::Outcome::StatusError || retransmits >= maxRetransmitCount) {
            Fail(*request, answer.error, address);
            co_return;
        }
        engine::LogWarning("Retransmit - isNetworkError {}", answer.error);
    }
}

// Only short answers are examined, so a longer payload that happens to begin with "error" is
// delivered as data. "error:v" splits into "error" and "v" and leads to `UpdateApp`; something
// like "error:12" opens the server error screen with the address in front.
bool ServerScript::CheckAnswer(int code, const std::string& answer, std::string_view address) {
    if (answer.size() > kLongestCheckedAnswer) return true;
    if (answer == "ban") {
        engine::LogWarning("The backend answered request {} with its ban notice", code);
        return false;
    }
    if (!answer.starts_with("error")) return true;
    std::vector<std::string> parts = engine::Split(answer, ':');
    if (!Velk::OH) {
        engine::LogError("Server Error: {} {}:{}", Localize::T("server_error"), address, answer);
    } else if (parts.size() > 1 && parts[1] == "v") {
        Velk::OH->UpdateApp();
    } else {
        Velk::OH->ServerError(Localize::T("server_error"), fmt::format("{}:{}", address, answer));
    }
    return false;
}

void ServerScript::Deliver(Pending& request, const engine::HttpAnswer& answer, std::string_view address) {
    const std::string& text = answer.body;
    // On "ban" or "error" neither the answer callback nor the failure callback runs; a waiting
    // routine learns of it through `failed`.
    if (!CheckAnswer(request.code, text, address)) {
        if (request.process) request.process->failed = true;
        return;
    }
    if (request.process) {
        // Text that looks like JSON but does not parse leaves a default value in `jdata`. The
        // process still counts as answered, so a waiter that needs the data has to check it.
        if (LooksLikeJson(text)) request.process->jdata = engine::ParseJson(text).value_or(engine::Value());
        request.process->ans = text;
    }
    engine::Guard("ServerScript", "an answer callback", [&] {
        // The alternative held by the variant picks the form of the answer. `monostate` matches
        // none of the branches, so the answer is dropped.
        std::visit(
            [&](const auto& callback) {
                using Kind = std::decay_t<decltype(callback)>;
                if constexpr (std::is_same_v<Kind, ServerCallback>) {
                    callback(text);
                } else if constexpr (std::is_same_v<Kind, ServerCallbackBytes>) {
                    callback(answer.bytes());
                } else if constexpr (std::is_same_v<Kind, JSONServerCallback>) {
                    if (!callback) return;
                    std::optional<engine::Value> json = engine::ParseJson(text);
                    if (!json) {
                        engine::LogError("The answer to request {} is no JSON", request.code);
                        return;
                    }
                    callback(*json);
                }
            },
            request.callback);
    });
}

// Marks the process first, so a waiter is released whichever way the error is reported. A given
// failure callback replaces the link-error screen; a `CoRequest` has none, so its failures open
// the screen as well.
void ServerScript::Fail(Pending& request, const std::string& error, std::string_view address) {
    if (request.process) request.process->failed = true;
    if (request.hasFailureCallback) {
        engine::Guard("ServerScript", "a failure callback", [&] { request.failed(error); });
    } else if (Velk::OH) {
        Velk::OH->LinkError(error, address);
    } else {
        engine::LogError("Link Error: {} {}", error, address);
    }
}

// Presence ping and server clock.

void ServerScript::ImHere() {
    // Stopping the old ping first keeps its retries from overlapping the new one; it also ends
    // when no player is logged in any more.
    _imhere.Stop();
    int playerId = serverId();
    if (playerId > 0) _imhere = StartRoutine(Ping(playerId));
}

void ServerScript::OnFocus(bool focused) {
    if (!focused) return;
    engine::Log("ImHere");
    // Coming back to the window reports presence at once instead of waiting for the next scheduled
    // ping.
    ImHere();
}

// Goes around `Exchange`: a GET with just the id and code, without token or form number, so it
// uses up none of the session's numbers.
engine::Routine ServerScript::Ping(int playerId) {
    const std::string address = Address();
    if (phpSecret.empty()) {
        engine::LogError("The presence ping was not sent: no signing key is set");
        co_return;
    }
    wire::RequestFields fields{{"id", std::to_string(playerId)}, {"requestCode", std::to_string(kPresenceCode)}};
    std::string url = fmt::format("{}?id={}&requestCode={}&sig={}", address, playerId, kPresenceCode,
                                  wire::SignFields(fields, phpSecret));
    std::string error;
    // Unlike `Exchange`, it repeats after an error status too. With 6 retries 15 s apart, the
    // seventh send comes after at least 90 s of waiting, and only then is the error reported.
    for (int send = 0; send <= kPingRetries; ++send) {
        if (send > 0) co_await engine::Seconds(kPingRetryWait);
        std::shared_ptr<engine::HttpRequest> sent = engine::HttpGet(url);
        co_await sent;
        if (sent->answer().ok()) {
            if (sent->answer().body == "0")
                engine::LogWarning("The backend answered the presence ping with its ban notice");
            co_return;
        }
        error = sent->answer().error;
    }
    if (Velk::OH) {
        Velk::OH->LinkError(error, address);
    } else {
        engine::LogError("Link Error: {} {}", error, address);
    }
}

// The two values form a pair: `realTimeSinceStartup` must be the reading of
// `engine::Time::unscaledNow()` that belongs to `serverUnixtime`, as `UnixTime` subtracts it from
// that clock.
void ServerScript::SetServerTime(std::int64_t serverUnixtime, float realTimeSinceStartup) {
    _lastServerUnixTime = static_cast<double>(serverUnixtime);
    _lastServerUpate = realTimeSinceStartup;
}

// Adds the time passed since the last sync and cuts off the fraction: 1700000000 set at 12.0 s
// reads 1700000060 at 72.5 s. Before the first sync it merely counts seconds from 0.
int ServerScript::UnixTime() const {
    return static_cast<int>(_lastServerUnixTime + (engine::Time::unscaledNow() - _lastServerUpate));
}

std::chrono::sys_seconds ServerScript::getUTC() const {
    return std::chrono::sys_seconds{std::chrono::seconds(UnixTime())};
}

// An offset of 10800 gives a time three hours ahead of `getUTC`. The type is still `sys_seconds`,
// so the compiler does not stop a mix-up; use it for calendar fields, not for comparison with UTC
// moments.
std::chrono::sys_seconds ServerScript::localServerTime() const {
    return getUTC() + std::chrono::seconds(offsetServetTime);
}

// Server-code numerals.

std::string ServerScript::GetServerCode(int num, int needRazm) { return wire::ServerCode(num, needRazm); }

std::string ServerScript::GetServerCode(std::span<const int> num, int needRazm) {
    return wire::ServerCodes(num, needRazm);
}

std::optional<int> ServerScript::DecodeServerCode(std::string_view code) { return wire::DecodeServerCode(code); }

std::vector<int> ServerScript::DecodeServerCode(std::string_view code, int needRazm) {
    return wire::DecodeServerCodes(code, needRazm);
}

char ServerScript::EncodeIdToServerCode(int id) { return wire::ServerCodeSymbol(id); }

}  // namespace velk
