#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/backend.h"
#include "services/realtime/realtime_server.h"
#include "services/wire/regions.h"

/// Starts the services that the game talks to, for velk-server and for the game's own process alike: the backend
/// over HTTP with the publisher's payment service on the same port, and beside it, on the same port number over UDP,
/// the realtime server.
namespace services {

struct ServiceOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;  // read for config/backend.yaml, the catalogues and their prices
    /// What the build made of the content, such as the maps' minimaps; "baked" beside the content folder unless told.
    /// The news pictures are looked for in the content folder and then here.
    std::filesystem::path bakedFolder;
    std::string listenAddress = "127.0.0.1";  // loopback unless told
    int port = 0;                             // 0 takes one that is free over both TCP and UDP
    std::optional<std::string> signingKey;    // without one, the key kept in the data folder
    bool console = false;
    bool embedded = false;                    // inside the game's own process
    std::shared_ptr<const PriceList> prices;  // without one, read from the content folder at start
    /// The regions served, each a realtime server on its own UDP port, and listed by the backend in this order; a
    /// port of 0 is the backend's own number, which only the first may have. None serves one region, "eu", there.
    std::vector<wire::ListedRegion> regions;
};

/// For the game's own process: a free loopback port, the content beside the program, the debug console allowed and
/// the online level of a player alone.
ServiceOptions EmbeddedServiceOptions(std::filesystem::path dataFolder);

class ServiceHost {
public:
    /// Nothing, with the fault logged, when any service fails to start.
    static std::unique_ptr<ServiceHost> Start(ServiceOptions options);
    ServiceHost(const ServiceHost&) = delete;

    Backend& backend() { return *backend_; }
    /// Of both: TCP for the backend, UDP for the realtime server.
    int port() const { return backend_->port(); }
    /// Stops both; stopping twice is harmless.
    void Stop();

private:
    ServiceHost(std::unique_ptr<Backend> backend, std::vector<std::unique_ptr<realtime::RealtimeServer>> realtime)
        : backend_(std::move(backend)), realtime_(std::move(realtime)) {}

    std::unique_ptr<Backend> backend_;
    std::vector<std::unique_ptr<realtime::RealtimeServer>> realtime_;  // one per region
};

}  // namespace services
