/*
 * Gathers what the services need from the content folder, then starts the backend and one realtime
 * server per region as a single unit that either runs whole or is not returned. Settings, prices
 * and pages must be there, while a missing news picture only costs a warning. The backend starts
 * first, because the realtime servers need its database and often its port number. The two sides
 * meet in the room rosters, which the zones are given and the backend asks, and in the login
 * checks, which read the backend's database.
 */
#include "services/service_host.h"

#include <algorithm>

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

// A picture that neither folder holds leaves its item without one.
std::map<std::string, std::string, std::less<>> ReadNewsPictures(const BackendSettings& settings,
                                                                 const std::filesystem::path& content,
                                                                 const std::filesystem::path& baked) {
    std::map<std::string, std::string, std::less<>> pictures;
    for (const NewsItem& item : settings.news) {
        // A picture shared by several items is read once; a missing one is not remembered, so each
        // item that names it warns again.
        if (item.img.empty() || pictures.contains(item.img)) continue;
        std::optional<std::string> picture = engine::ReadFile(content / item.img);
        // The content folder wins when both folders hold the picture.
        if (!picture) picture = engine::ReadFile(baked / item.img);
        if (!picture) {
            engine::LogWarning("services: the news picture {} is missing", item.img);
            continue;
        }
        pictures.emplace(item.img, std::move(*picture));
    }
    return pictures;
}

}  // namespace

ServiceOptions EmbeddedServiceOptions(std::filesystem::path dataFolder) {
    // The fields left out keep their defaults: port 0, the loopback address and the region list
    // that stands for "eu" alone.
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
    // Prices handed in by the caller are used as they are, and the price files are then not read.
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
    std::map<std::string, std::string, std::less<>> pictures = ReadNewsPictures(
        *settings, options.contentFolder,
        options.bakedFolder.empty() ? options.contentFolder.parent_path() / "baked" : options.bakedFolder);
    // The settings are moved from here on, so the news pictures that they name have to be read
    // before this.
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
        .pictures = std::move(pictures),
    };
    // Comes before the first Backend::Start, since each try below starts from these options.
    if (!publisher::ServePaymentsBeside(backendOptions)) return nullptr;
    std::vector<wire::ListedRegion> regions = options.regions;
    if (regions.empty()) regions.push_back({.code = 0, .port = 0});
    backendOptions.regions = regions;
    // The backend asks of the realtime zones, from its own threads, whether a player is in the room of his battle.
    // Each region keeps its own roster, since two regions may each have a room of one name.
    std::vector<std::shared_ptr<realtime::RoomRoster>> rosters;
    // One roster for each region at the same index, so that rosters[i] below belongs to
    // regions[i].
    for (std::size_t i = 0; i < regions.size(); ++i) rosters.push_back(std::make_shared<realtime::RoomRoster>());
    // The capture copies the shared pointers, so the rosters live as long as the backend can call
    // this. The player id is turned into decimal text, the form in which the login check names a
    // player.
    backendOptions.roomHolds = [rosters](std::string_view room, std::int64_t player) {
        return std::ranges::any_of(rosters,
                                   [&](const auto& roster) { return roster->Holds(room, std::to_string(player)); });
    };
    // Only a port chosen by the system is worth another try, as a fixed one would be the same
    // again. If TCP gets 50001 but UDP 50001 is taken, the round is undone and the next asks for a
    // new number.
    for (int tries = options.port == 0 ? kFreePortTries : 1; tries > 0; --tries) {
        std::unique_ptr<Backend> backend = Backend::Start(backendOptions);
        if (!backend) return nullptr;
        std::vector<std::unique_ptr<realtime::RealtimeServer>> servers;
        for (std::size_t i = 0; i < regions.size(); ++i) {
            // Opened after the backend, which has brought the database's schema up to date.
            std::shared_ptr<BackendLoginCheck> check = BackendLoginCheck::Open(options.dataFolder / "backend.sqlite");
            if (!check) return nullptr;
            // Made before check is moved into the zone below. It holds its own share, so logins
            // and friends are read over one connection.
            auto friendsOf = [check](std::string_view player) { return check->FriendsOf(player); };
            std::unique_ptr<realtime::RealtimeServer> realtime = realtime::RealtimeServer::Start({
                .listenAddress = options.listenAddress,
                .port = regions[i].port == 0 ? backend->port() : regions[i].port,
                .zone = {.loginCheck = std::move(check), .roster = rosters[i], .friendsOf = std::move(friendsOf)},
            });
            // Leaves fewer servers than regions, which is how the code after the loop knows that
            // this round failed.
            if (!realtime) break;
            engine::Log("services: region {} on UDP port {}", wire::RegionName(regions[i].code), realtime->port());
            servers.push_back(std::move(realtime));
        }
        if (servers.size() == regions.size())
            return std::unique_ptr<ServiceHost>(new ServiceHost(std::move(backend), std::move(servers)));
        for (auto& server : servers) server->Stop();
        backend->Stop();
    }
    return nullptr;
}

// The realtime servers stop before the backend that was started ahead of them, as in a failed
// round of Start.
void ServiceHost::Stop() {
    for (auto& realtime : realtime_) realtime->Stop();
    backend_->Stop();
}

}  // namespace services
