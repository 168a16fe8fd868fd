#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "services/wire/regions.h"

/// The regions of the realtime service that the backend listed at the login, with the pings measured to them, and
/// the player's stored choice. The client connects to a listed region only: a region code from anywhere else (a
/// matchmaking answer, a squad leader's room) is looked up here, never turned into an address.
namespace velk {

namespace Ord {

struct Region {
    int Code = services::wire::kNoRegion;
    std::string Host;
    int Port = 0;
    int Ping = 0;  // milliseconds; 0 until measured
};

}  // namespace Ord

class CloudRegions {
public:
    /// A ping that found no server within the limit.
    static constexpr int kNoAnswer = 9999;

    /// Replaces the list; a region listed at port 0 is at `ownPort`, the one that this run was started with, and is
    /// left out without one. A region listed again at the same address keeps its ping.
    static void SetListed(const std::string& host, int ownPort,
                          const std::vector<services::wire::ListedRegion>& listed);
    static const std::vector<Ord::Region>& AvailableRegions() { return regions; }
    static const Ord::Region* Find(int code);
    /// Only while the region is listed at that address still.
    static void SetPing(int code, const std::string& host, int port, int ping);
    /// The listed region of the lowest measured ping, the first of equal ones; the first listed before any ping;
    /// none without a list.
    static int Best();
    /// Code and ping of each region, in order of increasing ping, all joined by ";"; empty without regions.
    static std::string SerializePings(std::vector<Ord::Region> regions);

    /// The stored best region ("KVNCloudBestRegion"); none when there is no stored one.
    static int BestRegionCodeInPreferences();
    /// Stores the region as the best one; none deletes it.
    static void OverrideBestCloudServer(int code);
    static void ResetBestRegionCodeInPreferences() { OverrideBestCloudServer(services::wire::kNoRegion); }
    /// The lower ping first.
    static bool regSort(const Ord::Region& x, const Ord::Region& y) { return x.Ping < y.Ping; }

private:
    static inline std::vector<Ord::Region> regions;
};

/// Measures the pings to regions: each `PingSocket` connects to the region's realtime server once, takes the
/// handshake's round trip and leaves again. `Done` while none runs.
class KelvorPingManager {
public:
    bool Done() const { return *running == 0; }
    engine::Routine PingSocket(int code) { return Ping(running, code); }

private:
    static engine::Routine Ping(std::shared_ptr<int> running, int code);
    std::shared_ptr<int> running = std::make_shared<int>(0);
};

}  // namespace velk
