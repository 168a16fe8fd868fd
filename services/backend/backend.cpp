/*
 * Runs the game's HTTP backend over one database. Backend::Start opens the data folder, keys and
 * database, registers the handlers and only then starts the listener, whose callback passes each
 * request to Serve. Serve picks the receiver by path: handlers given in the options, payment
 * scripts, pictures, pages, the channel login or the form dispatcher. Everything that gets a
 * BackendContext runs under requestLock, so those requests take turns.
 */
#include "services/backend/backend.h"

#include <mutex>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "services/backend/channel.h"
#include "services/backend/database.h"
#include "services/backend/keys.h"
#include "services/backend/payments.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr std::string_view kEntryScript = "/mainScript.php";
constexpr std::string_view kChannelScript = "/pubapi.php";
constexpr std::string_view kOrderScript = "/cn1_order.php";
constexpr std::string_view kPaymentNoticeScript = "/pubpay.php";
constexpr int kPresenceCode = 32;  // the one request that also comes as a GET
// The most that a form's JSON value may hold. The largest that an honest client sends, the stattrack kills of each
// skin it holds, is a table one level deep of a few hundred entries.
constexpr std::size_t kJsonMembers = 1024;
constexpr std::size_t kJsonDepth = 8;

/// Whether a value, if it is a JSON array or table, is one that handlers may decode while they hold the database.
bool WithinJsonBounds(std::string_view value) {
    std::size_t start = value.find_first_not_of(" \t\r\n");
    // Plain text and single JSON values pass at any length; only a value that opens as an array or
    // table is measured.
    if (start == std::string_view::npos || (value[start] != '{' && value[start] != '[')) return true;
    engine::JsonSize size = engine::MeasureJson(value);
    // Both limits are inclusive: a flat table of 300 entries passes, while 1025 members or a
    // nesting of 9 does not.
    return size.members <= kJsonMembers && size.depth <= kJsonDepth;
}

/// Nothing when a field comes twice, since which copy was signed is unclear, or when a value holds more JSON than
/// any honest form, which is refused before anything decodes it.
std::optional<wire::RequestFields> FieldsOf(const HttpIncoming& request) {
    wire::RequestFields fields;
    for (const auto& [key, value] : request.params) {
        // Runs on every field, before any handler can see the form.
        if (!WithinJsonBounds(value)) {
            engine::LogWarning("backend: a form from {} holds too large a JSON value", request.address);
            return std::nullopt;
        }
        // emplace leaves the first copy in place and reports false for a repeated key, which
        // refuses the whole form.
        if (!fields.emplace(key, value).second) return std::nullopt;
    }
    return fields;
}

HttpOutgoing Reply(const Answer& answer, const char* contentType) {
    return {answer.status, answer.body, contentType, answer.signedIn};
}

}  // namespace

// The state behind a Backend. It stays at one heap address for its whole life, because the
// listener's callback holds a raw pointer to it.
struct Backend::Running {
    BackendOptions options;
    std::unique_ptr<Database> database;
    std::unique_ptr<ServerKey> serverKey;
    std::string signingKey;
    Dispatcher dispatcher;
    std::mutex requestLock;  // one request at a time owns the database
    // Declared last so that it is destroyed first, while the database, dispatcher and lock that
    // its requests use still exist.
    std::unique_ptr<HttpListener> listener;

    bool Open();
    void Route();
    HttpOutgoing Serve(const HttpIncoming& request);
    Answer Dispatch(const wire::RequestFields& fields, bool presenceOnly, std::string_view host);
    std::string OriginFor(std::string_view host) const;
};

// The folder comes first, since the keys and the database are files in it. Any failure gives
// false, and Start then returns null.
bool Backend::Running::Open() {
    std::error_code failure;
    std::filesystem::create_directories(options.dataFolder, failure);
    // The error code is tested and not the return value, which is also false when the folder
    // already exists.
    if (failure) {
        engine::LogError("backend: cannot make {}: {}", options.dataFolder.string(), failure.message());
        return false;
    }
    // A key from the options wins, and the signing_key file is then neither read nor made. A
    // malformed one stops the start and does not fall back to the file.
    if (options.signingKey) {
        std::optional<std::string> key = wire::ParseSigningKey(*options.signingKey);
        if (!key) {
            engine::LogError("backend: a signing key is 32 hexadecimal digits");
            return false;
        }
        signingKey = *key;
    } else if (auto kept = LoadOrCreateSigningKey(options.dataFolder / "signing_key")) {
        signingKey = *kept;
    } else {
        return false;
    }
    serverKey = ServerKey::LoadOrCreate(options.dataFolder / "rsa_key.pem");
    database = Database::Open(options.dataFolder / "backend.sqlite");
    // Both are opened before the test, and either one missing fails the start.
    return serverKey && database;
}

// The client's Host header, where it names a host and port and nothing else; otherwise the address listened on.
std::string Backend::Running::OriginFor(std::string_view host) const {
    constexpr std::size_t kLongestHost = 255;
    // Colons and brackets allow a port and an IPv6 literal. A slash, space or @ is not in the set,
    // so a header with a path or user part falls back to the listening address.
    bool plain = !host.empty() && host.size() <= kLongestHost && std::ranges::all_of(host, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':' || c == '[' || c == ']';
    });
    if (plain) return fmt::format("http://{}", host);
    // The configured port stands in while no listener is set.
    return fmt::format("http://{}:{}", options.listenAddress, listener ? listener->port() : options.port);
}

Answer Backend::Running::Dispatch(const wire::RequestFields& fields, bool presenceOnly, std::string_view host) {
    // A GET with any other request code, or with none, is refused before the lock is taken.
    if (presenceOnly && FieldOf(fields, "requestCode") != std::to_string(kPresenceCode)) {
        return ErrorAnswer(-1, "only the presence probe comes as a GET");
    }
    BackendContext context{options, *database, *serverKey, signingKey, OriginFor(host)};
    // Held until the handler has returned, so handlers need no lock of their own. They must not
    // call back into Serve or Dispatch for a form, because std::mutex cannot be locked twice by
    // one thread.
    std::lock_guard lock(requestLock);
    return dispatcher.Dispatch(context, fields);
}

HttpOutgoing Backend::Running::Serve(const HttpIncoming& request) {
    // Looked up first, so an entry here takes precedence over a built-in path of the same name. It
    // runs without requestLock.
    if (auto other = options.beside.find(request.path); other != options.beside.end()) return other->second(request);
    // The entry script takes any method, the channel script only GET. A POST to the channel path
    // drops through to the page lookup and ends as a 404.
    bool entry = request.path == kEntryScript, channel = request.path == kChannelScript && request.method == "GET";
    bool order = request.path == kOrderScript && request.method == "GET";
    bool notice = request.path == kPaymentNoticeScript && request.method == "GET";
    if (order || notice) {
        std::optional<wire::RequestFields> fields = FieldsOf(request);
        BackendContext context{options, *database, *serverKey, signingKey};
        std::lock_guard lock(requestLock);
        // Null stands for a refused form, and the payment code gets to word its own answer to
        // that.
        const wire::RequestFields* given = fields ? &*fields : nullptr;
        return Reply(order ? IssueOrder(context, given) : NoticePayment(context, given), "text/plain");
    }
    // Pictures and pages come from the options and do not touch the database, so they are served
    // without the lock.
    if (request.method == "GET" && request.path.starts_with(kPicturesPath)) {
        auto picture = options.pictures.find(std::string_view(request.path).substr(kPicturesPath.size()));
        if (picture == options.pictures.end()) return {404, "", "text/plain"};
        return {200, picture->second, "image/png"};
    }
    if (!entry && !channel) {
        // The page's key is the path without its leading slash. The check for that slash also
        // keeps substr(1) away from an empty path, where it would throw.
        auto page = request.method == "GET" && request.path.starts_with('/')
                        ? options.pages.find(request.path.substr(1))
                        : options.pages.end();
        if (page == options.pages.end()) return {404, "", "text/plain"};
        return {200, page->second, "text/html; charset=utf-8"};
    }
    std::optional<wire::RequestFields> fields = FieldsOf(request);
    if (channel) {
        BackendContext context{options, *database, *serverKey, signingKey};
        std::lock_guard lock(requestLock);
        return Reply(CheckChannelLogin(context, fields ? &*fields : nullptr, request.address), "application/json");
    }
    // The method alone sets the reply's content type, for refusals as well: text for a GET, binary
    // for everything else.
    bool get = request.method == "GET";
    if (!fields)
        return Reply(ErrorAnswer(-1, "a field comes twice or holds too much"),
                     get ? "text/plain" : "application/octet-stream");
    return Reply(Dispatch(*fields, get, request.host), get ? "text/plain" : "application/octet-stream");
}

// Fills the dispatcher before the listener exists, so no request can see it half built. A new
// group of handlers has to be added here to be reached.
void Backend::Running::Route() {
    AddLoginHandlers(dispatcher);
    AddPresenceHandlers(dispatcher);
    AddMoneyHandlers(dispatcher);
    AddPurchaseHandlers(dispatcher);
    AddProfileHandlers(dispatcher);
    AddBattleHandlers(dispatcher);
    AddTextCheckHandlers(dispatcher);
    AddMatchmakingHandlers(dispatcher);
    AddFriendHandlers(dispatcher);
    AddClanHandlers(dispatcher);
    AddClanWarHandlers(dispatcher);
    AddSquadHandlers(dispatcher);
    AddExperienceCardHandlers(dispatcher);
    AddPlayerReportHandlers(dispatcher);
    AddLevelUnlockHandlers(dispatcher);
    AddMissionHandlers(dispatcher);
    AddTaskHandlers(dispatcher);
    AddRefusalHandlers(dispatcher);
    AddPaymentHandlers(dispatcher);
    AddMarketHandlers(dispatcher);
    AddStoreHandlers(dispatcher);
    AddVideoRewardHandlers(dispatcher);
    AddBattlePassHandlers(dispatcher);
    AddDailyBonusHandlers(dispatcher);
    AddCaseHandlers(dispatcher);
    AddTopHandlers(dispatcher);
    AddNewsHandlers(dispatcher);
}

std::unique_ptr<Backend> Backend::Start(BackendOptions options) {
    auto running = std::make_unique<Running>();
    running->options = std::move(options);
    if (!running->Open()) return nullptr;
    running->Route();
    // Taken before running is moved into the Backend below. The move hands over ownership but
    // leaves the object where it is, so the callback's pointer stays good.
    Running* serving = running.get();
    running->listener =
        HttpListener::Start(running->options.listenAddress, running->options.port, running->options.http,
                            [serving](const HttpIncoming& request) { return serving->Serve(request); });
    // Past this point the listener is set, which port(), address() and Stop() rely on without a
    // check.
    if (!running->listener) return nullptr;
    engine::Log("backend: listening at {}:{}", running->options.listenAddress, running->listener->port());
    return std::unique_ptr<Backend>(new Backend(std::move(running)));
}

Backend::Backend(std::unique_ptr<Running> running) : running(std::move(running)) {}

// Stops the listener before the members its requests use are destroyed.
Backend::~Backend() { Stop(); }

// The port the listener reports, not the one in the options.
int Backend::port() const { return running->listener->port(); }

std::string Backend::address() const {
    return "http://" + running->options.listenAddress + ":" + std::to_string(port()) + "/";
}

const std::string& Backend::signingKey() const { return running->signingKey; }

// The destructor calls this again after an explicit call, so the listener has to accept being
// stopped twice.
void Backend::Stop() { running->listener->Stop(); }

}  // namespace services
