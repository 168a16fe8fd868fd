#pragma once

#include <memory>
#include <string>

#include "services/realtime/zone.h"

/// The realtime server on UDP: one zone behind an ENet host, served by a thread of its own. `velk` starts it on a
/// free loopback port; velk-server on the port number of its HTTP service.
namespace services::realtime {

struct RealtimeServerOptions {
    std::string listenAddress = "127.0.0.1";
    int port = 0;  // 0 takes a free one
    ZoneSettings zone;
    double batchInterval = 0.01;  // seconds between two "rpcs" batches of a room
    // Seconds without an acknowledgement after which a peer is given up, and at most twice that.
    double peerTimeout = 3;
    // Connections that one address may hold at once; a whole household or test run shares one.
    int connectionsPerAddress = 64;
};

class RealtimeServer {
public:
    /// Nothing, with the fault logged, when the port cannot be had.
    static std::unique_ptr<RealtimeServer> Start(RealtimeServerOptions options);
    ~RealtimeServer();
    RealtimeServer(const RealtimeServer&) = delete;

    int port() const;
    /// Ends every connection and the thread. The destructor stops as well.
    void Stop();

    struct Inside;

private:
    explicit RealtimeServer(std::unique_ptr<Inside> inside);
    std::unique_ptr<Inside> inside;
};

}  // namespace services::realtime
