#include "services/service_host.h"

#include "engine/base/files.h"

namespace services {

ServiceOptions EmbeddedServiceOptions(std::filesystem::path dataFolder) {
    return {
        .dataFolder = std::move(dataFolder),
        .contentFolder = engine::ProgramFolder() / "content",
        .console = true,
    };
}

std::unique_ptr<ServiceHost> ServiceHost::Start(ServiceOptions options) {
    std::optional<BackendSettings> settings = ReadBackendSettings(options.contentFolder / "config" / "backend.yaml");
    if (!settings) return nullptr;
    std::unique_ptr<Backend> backend = Backend::Start({
        .dataFolder = options.dataFolder,
        .listenAddress = options.listenAddress,
        .port = options.port,
        .signingKey = options.signingKey,
        .console = options.console,
        .settings = std::move(*settings),
        .prices = std::move(options.prices),
    });
    if (!backend) return nullptr;
    return std::unique_ptr<ServiceHost>(new ServiceHost(std::move(backend)));
}

void ServiceHost::Stop() { backend_->Stop(); }

}  // namespace services
