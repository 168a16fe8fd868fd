#include "services/backend/backend.h"

// The library was built with these, and its classes differ without them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/base/log.h"
#include "services/backend/channel.h"
#include "services/backend/database.h"
#include "services/backend/keys.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr std::string_view kEntryScript = "/mainScript.php";
constexpr std::string_view kChannelScript = "/pubapi.php";
constexpr int kPresenceCode = 32;                 // the one request that also comes as a GET
constexpr std::size_t kLargestRequest = 1 << 20;  // bytes; forms are small, and a body is held whole
constexpr auto kListenerStart = std::chrono::seconds(2);

/// Nothing when a field comes twice: which copy was signed is unclear.
std::optional<wire::RequestFields> FieldsOf(const httplib::Request& request) {
    wire::RequestFields fields;
    for (const auto& [key, value] : request.params) {
        if (!fields.emplace(key, value).second) return std::nullopt;
    }
    return fields;
}

void Reply(httplib::Response& response, const Answer& answer, const char* contentType) {
    response.status = answer.status;
    response.set_content(answer.body, contentType);
}

}  // namespace

struct Backend::Running {
    BackendOptions options;
    std::unique_ptr<Database> database;
    std::unique_ptr<ServerKey> serverKey;
    std::string signingKey;
    Dispatcher dispatcher;
    std::mutex requestLock;  // one request at a time owns the database
    httplib::Server server;
    std::thread listener;
    int port = 0;

    bool Open();
    bool Listen();
    void Route();
    Answer Dispatch(const httplib::Request& request, bool presenceOnly);
};

bool Backend::Running::Open() {
    std::error_code failure;
    std::filesystem::create_directories(options.dataFolder, failure);
    if (failure) {
        engine::LogError("backend: cannot make {}: {}", options.dataFolder.string(), failure.message());
        return false;
    }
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
    return serverKey && database;
}

Answer Backend::Running::Dispatch(const httplib::Request& request, bool presenceOnly) {
    std::optional<wire::RequestFields> fields = FieldsOf(request);
    if (!fields) return ErrorAnswer(-1, "a field comes twice");
    if (presenceOnly && FieldOf(*fields, "requestCode") != std::to_string(kPresenceCode)) {
        return ErrorAnswer(-1, "only the presence probe comes as a GET");
    }
    BackendContext context{options, *database, *serverKey, signingKey};
    std::lock_guard lock(requestLock);
    return dispatcher.Dispatch(context, *fields);
}

void Backend::Running::Route() {
    server.set_payload_max_length(kLargestRequest);
    // A connection kept alive holds a worker, and with it a stop, for seconds after its last request; the clients'
    // requests are few and on a near network, so each gets its own connection.
    server.set_keep_alive_max_count(1);
    // The library's default also shares the port with any other server on it, which would split the players
    // between two databases; this one only allows a restart while old connections linger.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    AddLoginHandlers(dispatcher);
    AddPresenceHandlers(dispatcher);
    AddMoneyHandlers(dispatcher);
    AddPurchaseHandlers(dispatcher);
    AddProfileHandlers(dispatcher);
    AddBattleHandlers(dispatcher);
    AddTextCheckHandlers(dispatcher);
    AddMatchmakingHandlers(dispatcher);
    AddFriendHandlers(dispatcher);
    AddExperienceCardHandlers(dispatcher);
    AddPlayerReportHandlers(dispatcher);
    AddRefusalHandlers(dispatcher);
    server.Post(std::string(kEntryScript), [this](const httplib::Request& request, httplib::Response& response) {
        Reply(response, Dispatch(request, false), "application/octet-stream");
    });
    server.Get(std::string(kEntryScript), [this](const httplib::Request& request, httplib::Response& response) {
        Reply(response, Dispatch(request, true), "text/plain");
    });
    for (const auto& [name, page] : options.pages) {
        server.Get("/" + name, [&page](const httplib::Request&, httplib::Response& response) {
            response.set_content(page, "text/html; charset=utf-8");
        });
    }
    server.Get(std::string(kChannelScript), [this](const httplib::Request& request, httplib::Response& response) {
        BackendContext context{options, *database, *serverKey, signingKey};
        std::lock_guard lock(requestLock);
        Reply(response,
              CheckChannelLogin(context, request.get_param_value("uid"), request.get_param_value("name"),
                                request.get_param_value("ext")),
              "application/json");
    });
}

bool Backend::Running::Listen() {
    const std::string& host = options.listenAddress;
    if (options.port == 0) {
        port = server.bind_to_any_port(host);
    } else if (server.bind_to_port(host, options.port)) {
        port = options.port;
    }
    if (port <= 0) {
        engine::LogError("backend: cannot listen on {} port {}", host, options.port);
        return false;
    }
    listener = std::thread([this] { server.listen_after_bind(); });
    // A stop that comes before the listener runs is lost, and the listener then never ends: wait for it.
    auto giveUp = std::chrono::steady_clock::now() + kListenerStart;
    while (!server.is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::unique_ptr<Backend> Backend::Start(BackendOptions options) {
    auto running = std::make_unique<Running>();
    running->options = std::move(options);
    if (!running->Open()) return nullptr;
    running->Route();
    if (!running->Listen()) return nullptr;
    engine::Log("backend: listening at {}:{}", running->options.listenAddress, running->port);
    return std::unique_ptr<Backend>(new Backend(std::move(running)));
}

Backend::Backend(std::unique_ptr<Running> running) : running(std::move(running)) {}

Backend::~Backend() { Stop(); }

int Backend::port() const { return running->port; }

std::string Backend::address() const {
    return "http://" + running->options.listenAddress + ":" + std::to_string(running->port) + "/";
}

const std::string& Backend::signingKey() const { return running->signingKey; }

void Backend::Stop() {
    if (!running->listener.joinable()) return;
    running->server.stop();
    running->listener.join();
}

}  // namespace services
