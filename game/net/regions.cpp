/*
 * Keeps the list of realtime regions, measures how fast each one answers and picks or stores the
 * best. SetListed fills the list, and it has to come first, since a ping for an unlisted code ends
 * at once. Ping takes a region's address from the list, connects there and writes the result back
 * through SetPing, from where Best and SerializePings read it. The list is static and shared by
 * all callers, so it may be replaced while a ping is waiting.
 */
#include "game/net/regions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "services/realtime/client/realtime_client.h"

namespace velk {
namespace {

constexpr std::string_view kBestRegionKey = "KVNCloudBestRegion";
constexpr double kPingLimit = 3;  // real seconds for a server to take the connection

/// Counts a running ping for as long as its routine lives, stopped or not.
struct Running {
    // The parameter is empty after the move, so the increment has to go through the member.
    explicit Running(std::shared_ptr<int> count) : count(std::move(count)) { ++*this->count; }
    ~Running() { --*count; }
    Running(const Running&) = delete;
    std::shared_ptr<int> count;
};

}  // namespace

void CloudRegions::SetListed(const std::string& host, int ownPort,
                             const std::vector<services::wire::ListedRegion>& listed) {
    std::vector<Ord::Region> fresh;
    for (const services::wire::ListedRegion& entry : listed) {
        int port = entry.port == 0 ? ownPort : entry.port;
        if (port <= 0) continue;
        Ord::Region region{entry.code, host, port, 0};
        if (const Ord::Region* known = Find(entry.code); known && known->Host == host && known->Port == port)
            region.Ping = known->Ping;
        fresh.push_back(std::move(region));
    }
    // The new list is built aside because Find still looks up the old pings in `regions` during
    // the loop.
    regions = std::move(fresh);
}

const Ord::Region* CloudRegions::Find(int code) {
    auto found = std::ranges::find(regions, code, &Ord::Region::Code);
    return found == regions.end() ? nullptr : &*found;
}

void CloudRegions::SetPing(int code, const std::string& host, int port, int ping) {
    auto found = std::ranges::find(regions, code, &Ord::Region::Code);
    if (found != regions.end() && found->Host == host && found->Port == port) found->Ping = ping;
}

int CloudRegions::Best() {
    const Ord::Region* best = nullptr;
    // A region that gave no answer counts as measured with 9999, so it wins only when no other has
    // a lower ping. The strict comparison keeps the first of equals.
    for (const Ord::Region& region : regions)
        if (region.Ping > 0 && (!best || region.Ping < best->Ping)) best = &region;
    if (best) return best->Code;
    return regions.empty() ? services::wire::kNoRegion : regions.front().Code;
}

std::string CloudRegions::SerializePings(std::vector<Ord::Region> list) {
    // Sorts its own copy, so the listed order stays. Region 2 at 40 ms and region 1 at 95 ms give
    // "2;40;1;95".
    std::ranges::sort(list, regSort);
    std::string text;
    for (const Ord::Region& region : list) {
        if (!text.empty()) text += ";";
        text += std::to_string(region.Code) + ";" + std::to_string(region.Ping);
    }
    return text;
}

int CloudRegions::BestRegionCodeInPreferences() {
    std::string stored = engine::Preferences::GetText(kBestRegionKey);
    return stored.empty() ? services::wire::kNoRegion : services::wire::ParseRegion(stored);
}

void CloudRegions::OverrideBestCloudServer(int code) {
    // A code without a name is treated like none, so the text "none" is never stored.
    if (code == services::wire::kNoRegion || services::wire::RegionName(code) == "none") {
        engine::Preferences::Delete(kBestRegionKey);
    } else {
        engine::Preferences::SetText(kBestRegionKey, services::wire::RegionName(code));
    }
}

engine::Routine KelvorPingManager::Ping(std::shared_ptr<int> running, int code) {
    Running counted(std::move(running));
    const Ord::Region* listed = CloudRegions::Find(code);
    if (!listed) co_return;
    // Copied, because `listed` points into the list and would dangle if SetListed replaced it
    // during a wait below.
    std::string host = listed->Host;
    int port = listed->Port;
    services::realtime::RealtimeClient client;
    client.Connect({.host = host, .port = port});
    double started = engine::Clock::Wall();
    // Ends with the handshake, with a failed connection or at the time limit, whichever comes
    // first.
    while (!client.HandshakeSeconds() && client.IsConnecting() && engine::Clock::Wall() - started < kPingLimit) {
        co_await engine::NextFrame();
        client.KeepAlive();
    }
    // Empty when the loop ended without a handshake, which becomes kNoAnswer; 0.0416 seconds
    // becomes 42.
    std::optional<double> seconds = client.HandshakeSeconds();
    // A round trip on this machine takes less than a millisecond, and 0 means not measured.
    int ping = seconds ? std::max(1, static_cast<int>(std::lround(*seconds * 1000))) : CloudRegions::kNoAnswer;
    client.Disconnect();
    CloudRegions::SetPing(code, host, port, ping);
}

}  // namespace velk
