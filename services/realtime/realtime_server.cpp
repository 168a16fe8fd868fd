#include "services/realtime/realtime_server.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/subscription.h"

namespace services::realtime {
namespace {

constexpr std::size_t kMaxPeers = 2048;
constexpr int kSocketBuffer = 4 * 1024 * 1024;  // bytes; the system may grant less
constexpr std::size_t kChannels = 2;            // 0 reliable, 1 unreliable
// On a virtual clock the thread looks this often whether time has moved on to the next batch.
constexpr double kVirtualPoll = 0.001;

int ConnectionOf(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data)); }

bool StartNetworking() {
    static const bool started = enet_initialize() == 0;
    return started;
}

}  // namespace

struct RealtimeServer::Inside final : Outbox {
    ENetHost* host = nullptr;
    int port = 0;
    double batchInterval = 0.01;
    enet_uint32 peerTimeout = 3000;  // milliseconds
    int connectionsPerAddress = 64;
    std::unique_ptr<Zone> zone;
    std::map<int, ENetPeer*> peers;
    int nextConnection = 1;
    std::atomic<bool> stopping = false;
    std::thread thread;
    // Held by the thread while it handles what came in and sends what it has to say, so that the clock's check sees
    // a pass either before or after.
    std::mutex serving;
    double nextFlush = 0;
    engine::Subscription hold;

    void Send(int connection, engine::Bytes frame, bool reliable) override {
        auto peer = peers.find(connection);
        if (peer == peers.end()) return;
        ENetPacket* packet = enet_packet_create(frame.data(), frame.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (enet_peer_send(peer->second, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
    }

    // One packet, counted by ENet, for every peer that hears the frame.
    void SendToMany(std::span<const int> connections, const engine::Bytes& frame, bool reliable) override {
        ENetPacket* packet = enet_packet_create(frame.data(), frame.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        for (int connection : connections)
            if (auto peer = peers.find(connection); peer != peers.end())
                enet_peer_send(peer->second, reliable ? 0 : 1, packet);
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Close(int connection) override {
        auto peer = peers.find(connection);
        if (peer == peers.end()) return;
        peer->second->data = nullptr;
        enet_peer_disconnect(peer->second, 0);
        peers.erase(peer);
    }

    void Handle(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                if (ConnectionsFrom(event.peer->address) >= connectionsPerAddress) {
                    char host[64] = "?";
                    enet_address_get_host_ip(&event.peer->address, host, sizeof host);
                    engine::LogWarning("realtime: {} holds {} connections already; one more was refused", host,
                                       connectionsPerAddress);
                    enet_peer_disconnect_now(event.peer, 0);
                    return;
                }
                int connection = nextConnection++;
                event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(connection));
                peers[connection] = event.peer;
                // A client that vanishes without a word (a crash, a lost link) leaves its rooms within seconds,
                // so that the next master takes over while the battle goes on.
                enet_peer_timeout(event.peer, 0, peerTimeout, 2 * peerTimeout);
                zone->Connected(connection);
                return;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                int connection = ConnectionOf(event.peer);
                if (connection != 0)
                    zone->Receive(connection, {event.packet->data, event.packet->dataLength},
                                  (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0);
                enet_packet_destroy(event.packet);
                return;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                int connection = ConnectionOf(event.peer);
                event.peer->data = nullptr;
                if (connection == 0) return;
                peers.erase(connection);
                zone->Disconnected(connection);
                return;
            }
            default: return;
        }
    }

    int ConnectionsFrom(const ENetAddress& address) const {
        return static_cast<int>(std::ranges::count_if(
            peers, [&](const auto& entry) { return entry.second->address.host == address.host; }));
    }

    // Before a batch that is due has gone out, or while a peer has not acknowledged what it was sent, time stands.
    bool Busy() {
        std::lock_guard lock(serving);
        if (stopping || !host) return false;
        // The thread may sleep a whole poll before it sees that time has reached the batch; whoever moved time on
        // sends it at once instead, which on a busy frame saves that millisecond of waiting.
        if (engine::Clock::Monotonic() >= nextFlush) ServeLocked();
        return std::ranges::any_of(peers, [](const auto& entry) {
            const ENetPeer* peer = entry.second;
            return !enet_list_empty(&peer->sentReliableCommands) || !enet_list_empty(&peer->outgoingCommands);
        });
    }

    double WaitBeforeNextPass() const {
        double wait = std::max(0.0, nextFlush - engine::Clock::Monotonic());
        return engine::Clock::IsVirtual() ? std::min(wait, kVirtualPoll) : wait;
    }

    void ServeOnePass() {
        std::lock_guard lock(serving);
        ServeLocked();
    }

    void ServeLocked() {
        ENetEvent event;
        int got = enet_host_service(host, &event, 0);
        while (got > 0) {
            try {
                Handle(event);
            } catch (const std::exception& fault) {
                engine::LogError("realtime: {}", fault.what());
            }
            got = enet_host_check_events(host, &event);
        }
        if (got < 0) engine::LogError("realtime: the socket of port {} failed", port);
        if (engine::Clock::Monotonic() >= nextFlush) {
            zone->Flush();
            nextFlush = engine::Clock::Monotonic() + batchInterval;
        }
        enet_host_flush(host);
    }

    void Serve() {
        while (!stopping) {
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            auto wait = static_cast<enet_uint32>(std::ceil(WaitBeforeNextPass() * 1000));
            if (enet_socket_wait(host->socket, &condition, wait) < 0)
                engine::LogError("realtime: the socket of port {} failed", port);
            ServeOnePass();
        }
        std::lock_guard lock(serving);
        for (auto& [connection, peer] : peers) enet_peer_disconnect_now(peer, 0);
        peers.clear();
        enet_host_flush(host);
    }
};

std::unique_ptr<RealtimeServer> RealtimeServer::Start(RealtimeServerOptions options) {
    if (!StartNetworking()) {
        engine::LogError("realtime: networking cannot start");
        return nullptr;
    }
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(options.port);
    if (options.port < 0 || options.port > 65535 ||
        enet_address_set_host_ip(&address, options.listenAddress.c_str()) != 0) {
        engine::LogError("realtime: cannot listen at {}:{}", options.listenAddress, options.port);
        return nullptr;
    }
    auto inside = std::make_unique<Inside>();
    inside->host = enet_host_create(&address, kMaxPeers, kChannels, 0, 0);
    if (!inside->host) {
        engine::LogError("realtime: UDP port {} at {} cannot be had", options.port, options.listenAddress);
        return nullptr;
    }
    // One socket takes the datagrams of every player; bursts beyond ENet's small default buffers are dropped, and
    // each drop of a reliable batch costs a retransmission timeout.
    enet_socket_set_option(inside->host->socket, ENET_SOCKOPT_RCVBUF, kSocketBuffer);
    enet_socket_set_option(inside->host->socket, ENET_SOCKOPT_SNDBUF, kSocketBuffer);
    ENetAddress bound{};
    enet_socket_get_address(inside->host->socket, &bound);
    inside->port = bound.port;
    inside->batchInterval = options.batchInterval;
    inside->connectionsPerAddress = std::max(1, options.connectionsPerAddress);
    inside->peerTimeout = static_cast<enet_uint32>(std::clamp(options.peerTimeout, 0.1, 60.0) * 1000);
    inside->nextFlush = engine::Clock::Monotonic() + options.batchInterval;
    inside->zone = std::make_unique<Zone>(std::move(options.zone), *inside);
    Inside* serving = inside.get();
    inside->thread = std::thread([serving] { serving->Serve(); });
    inside->hold = engine::Clock::HoldWhile([serving] { return serving->Busy(); });
    engine::Log("realtime: serving on UDP {}:{}", options.listenAddress, inside->port);
    return std::unique_ptr<RealtimeServer>(new RealtimeServer(std::move(inside)));
}

RealtimeServer::RealtimeServer(std::unique_ptr<Inside> inside) : inside(std::move(inside)) {}

RealtimeServer::~RealtimeServer() { Stop(); }

int RealtimeServer::port() const { return inside->port; }

void RealtimeServer::Stop() {
    if (!inside->thread.joinable()) return;
    inside->hold = {};
    inside->stopping = true;
    inside->thread.join();
    enet_host_destroy(inside->host);
    inside->host = nullptr;
}

}  // namespace services::realtime
