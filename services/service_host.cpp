#include "services/service_host.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "services/publisher/payment_service.h"
#include "services/realtime_login.h"

namespace services {
namespace {

// A free TCP port may be taken over UDP; a few more tries make that unlikely to stop the game from starting.
constexpr int kFreePortTries = 4;

// The first-run agreement's links.
constexpr std::string_view kPages[] = {"agreement.html", "privacy.html"};

}  // namespace

ServiceOptions EmbeddedServiceOptions(std::filesystem::path dataFolder) {
    return {
        .dataFolder = std::move(dataFolder),
        .contentFolder = engine::ProgramFolder() / "content",
        .console = true,
        .embedded = true,
    };
}

std::unique_ptr<ServiceHost> ServiceHost::Start(ServiceOptions options) {
    std::optional<BackendSettings> settings = ReadBackendSettings(options.contentFolder / "config" / "backend.yaml");
    if (!settings) return nullptr;
    if (!options.prices) {
        std::optional<PriceList> prices = ReadPriceList(options.contentFolder);
        if (!prices) return nullptr;
        options.prices = std::make_shared<const PriceList>(std::move(*prices));
    }
    std::map<std::string, std::string> pages;
    for (std::string_view name : kPages) {
        std::optional<std::string> page = engine::ReadFile(options.contentFolder / "pages" / name);
        if (!page) {
            engine::LogError("services: the page {} is missing", name);
            return nullptr;
        }
        pages.emplace(name, std::move(*page));
    }
    BackendOptions backendOptions{
        .dataFolder = options.dataFolder,
        .listenAddress = options.listenAddress,
        .port = options.port,
        .signingKey = options.signingKey,
        .console = options.console,
        .embedded = options.embedded,
        .settings = std::move(*settings),
        .prices = std::move(options.prices),
        .pages = std::move(pages),
    };
    if (!publisher::ServePaymentsBeside(backendOptions)) return nullptr;
    // The backend asks of the realtime zone, from its own threads, whether a player is in the room of his battle.
    auto roster = std::make_shared<realtime::RoomRoster>();
    backendOptions.roomHolds = [roster](std::string_view room, std::int64_t player) {
        return roster->Holds(room, std::to_string(player));
    };
    for (int tries = options.port == 0 ? kFreePortTries : 1; tries > 0; --tries) {
        std::unique_ptr<Backend> backend = Backend::Start(backendOptions);
        if (!backend) return nullptr;
        // Opened after the backend, which has brought the database's schema up to date.
        std::shared_ptr<BackendLoginCheck> check = BackendLoginCheck::Open(options.dataFolder / "backend.sqlite");
        if (!check) return nullptr;
        std::unique_ptr<realtime::RealtimeServer> realtime = realtime::RealtimeServer::Start({
            .listenAddress = options.listenAddress,
            .port = backend->port(),
            .zone = {.loginCheck = std::move(check), .roster = roster},
        });
        if (realtime) return std::unique_ptr<ServiceHost>(new ServiceHost(std::move(backend), std::move(realtime)));
        backend->Stop();
    }
    return nullptr;
}

void ServiceHost::Stop() {
    realtime_->Stop();
    backend_->Stop();
}

}  // namespace services
