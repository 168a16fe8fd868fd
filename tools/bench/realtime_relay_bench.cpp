// One realtime server relaying rooms of 10 players, each sending 10 events a second, as a battle does. Reports the
// events lost and how much the 99th percentile of delivery adds beyond the server's batching interval.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/base/log.h"
#include "services/realtime/client/realtime_client.h"
#include "services/realtime/realtime_server.h"

namespace {

using engine::Table;
using engine::Value;
using services::realtime::RealtimeClient;
using Steady = std::chrono::steady_clock;

constexpr int kPlayersPerRoom = 10;
constexpr double kSendInterval = 0.1;  // seconds: 10 events a second
constexpr double kBatchInterval = 0.01;
constexpr double kSendingSeconds = 2;
constexpr int kPumpThreads = 4;

// Accepts every login and answers with the request's own `get` text. The benchmark puts a
// different number there for each player, so no account service is needed.
class AnyLogin : public services::realtime::LoginCheck {
public:
    std::optional<std::string> Verify(const services::realtime::LoginRequest& request) override { return request.get; }
};

// Nanoseconds on the steady clock. Sender and receiver live in one process, so their stamps can be
// subtracted without matching clocks.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

// A client with its measurements. The listeners hold `this`, so a player must stay at one address,
// which is why the players are kept by unique_ptr.
struct Player {
    RealtimeClient client;
    int room = 0;
    std::vector<double> delays;  // seconds, of every event heard
    std::int64_t sent = 0;

    Player() {
        // Room 0 stands for not joined yet; the setup waits until it changes for every player.
        client.AddEventListener("roomJoin", [this](const Value& event) { room = event["room"].AsInt(); });
        client.AddEventListener("extensionResponse", [this](const Value& event) {
            if (event["cmd"].AsText() != "rpcs") return;
            // Read once per message, so that events batched together are measured against the same
            // moment and not against the time spent on those before them.
            std::int64_t now = Now();
            for (const Value& relayed : event["params"]["a"].AsArray()) {
                const engine::Bytes& bytes = relayed["o"].AsBytes();
                std::int64_t stamp = 0;
                // A payload of another size keeps stamp 0. It still counts as heard, but with the
                // whole clock reading as its delay.
                if (bytes.size() == sizeof(stamp)) std::memcpy(&stamp, bytes.data(), sizeof(stamp));
                delays.push_back(static_cast<double>(now - stamp) * 1e-9);
            }
        });
    }

    void Send() {
        std::int64_t stamp = Now();
        engine::Bytes bytes(sizeof(stamp));
        // The stamp travels as raw bytes in the machine's own order, which the listener copies
        // back in the same way.
        std::memcpy(bytes.data(), &stamp, sizeof(stamp));
        client.ExtensionRequest(
            "rpc", Table{{"e", std::uint8_t{1}}, {"o", Value(std::move(bytes))}, {"p", std::uint8_t{0}}}, room);
        ++sent;
    }
};

Steady::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

// User and system time together, for the whole process or the calling thread, depending on `who`.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Pumps all players from the calling thread until `done` holds, and gives false after 30 seconds.
// `done` is tested before the deadline, so a goal reached in the last round still counts.
bool PumpUntil(std::vector<std::unique_ptr<Player>>& players, const std::function<bool()>& done) {
    for (auto deadline = Steady::now() + std::chrono::seconds(30); !done();) {
        if (Steady::now() > deadline) return false;
        for (auto& player : players) player->client.ProcessEvents();
    }
    return true;
}

// Each thread pumps and sends for its own share of the players, on its own clients only.
void PlayShare(std::vector<std::unique_ptr<Player>>& players, std::size_t first, std::size_t step, double& cpu) {
    auto start = Steady::now();
    auto end = start + Seconds(kSendingSeconds);
    // Goes on listening for a second after the last send, so that events still on their way are
    // not taken for lost.
    auto drain = end + std::chrono::seconds(1);
    std::vector<Steady::time_point> next(players.size());
    // Spreads a room's players over the send interval, so that they do not all send at once:
    // player 3 starts 0.1 * 3 / 10 = 0.03 s after player 0.
    for (std::size_t i = first; i < players.size(); i += step)
        next[i] = start + Seconds(kSendInterval * static_cast<double>(i % kPlayersPerRoom) / kPlayersPerRoom);
    while (Steady::now() < drain) {
        for (std::size_t i = first; i < players.size(); i += step) {
            Player& player = *players[i];
            player.client.ProcessEvents();
            auto now = Steady::now();
            if (now < end && now >= next[i]) {
                player.Send();
                // Counts on from the time the event was due, not from now, so that a late send
                // does not delay the later ones. Each player is thus due 2 / 0.1 = 20 sends.
                next[i] += Seconds(kSendInterval);
            }
        }
    }
    // Must be read on this thread, before it ends. The thread was started for this share alone, so
    // its total is the share's cost.
    cpu = CpuSeconds(RUSAGE_THREAD);
}

void RealtimeRelay(benchmark::State& state) {
    engine::SetPrintedLogLevel(engine::LogLevel::Error);
    auto rooms = static_cast<int>(state.range(0));
    auto server = services::realtime::RealtimeServer::Start(
        {.zone = {.name = "velk", .loginCheck = std::make_shared<AnyLogin>()}, .batchInterval = kBatchInterval});
    if (!server) return state.SkipWithError("the server cannot start");
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < rooms * kPlayersPerRoom; ++i) {
        Player& player = *players.emplace_back(std::make_unique<Player>());
        player.client.Connect({.port = server->port(), .zone = "velk"});
    }
    if (!PumpUntil(players,
                   [&] { return std::ranges::all_of(players, [](auto& p) { return p->client.IsConnected(); }); }))
        return state.SkipWithError("the players cannot connect");
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i]->client.Login("p", "velk", Table{{"t", std::uint8_t{0}}, {"get", std::to_string(i + 1)}});
        // Whole division fills the rooms in order: players 0 to 9 go to room-0, 10 to 19 to
        // room-1.
        std::string room = "room-" + std::to_string(i / kPlayersPerRoom);
        players[i]->client.QuickJoinOrCreateRoom({.isGame = true, .name = room}, {"games"},
                                                 {.name = room, .groupId = "games"}, std::nullopt);
    }
    if (!PumpUntil(players, [&] { return std::ranges::all_of(players, [](auto& p) { return p->room != 0; }); }))
        return state.SkipWithError("the players cannot join");
    auto settled = Steady::now() + std::chrono::milliseconds(300);  // the joins' clocks and caches come first
    PumpUntil(players, [&] { return Steady::now() > settled; });
    // Drops what was heard during the setup. The sent counts need no reset, since no player has
    // called Send yet.
    for (auto& player : players) player->delays.clear();

    double cpuBefore = CpuSeconds(RUSAGE_SELF);
    // Sized before the threads start, so that each can write to its own element without a lock.
    std::vector<double> playerCpu(kPumpThreads);
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kPumpThreads; ++t)
            threads.emplace_back([&, t] {
                PlayShare(players, static_cast<std::size_t>(t), kPumpThreads, playerCpu[static_cast<std::size_t>(t)]);
            });
        // The delays, counts and CPU times are read only after every thread has ended.
        for (std::thread& thread : threads) thread.join();
    }
    // The players spin on their sockets; what is left is the server's thread.
    double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    for (double spent : playerCpu) cpu -= spent;
    std::int64_t sent = 0, heard = 0;
    std::vector<double> delays;
    for (auto& player : players) {
        sent += player->sent;
        heard += static_cast<std::int64_t>(player->delays.size());
        delays.insert(delays.end(), player->delays.begin(), player->delays.end());
    }
    std::ranges::sort(delays);
    // Rounds down and stays inside the list: of 1000 sorted delays it takes the one at index 990.
    double p99 = delays.empty() ? 0 : delays[delays.size() * 99 / 100];
    // Each event should reach the other nine players of its room, so a room with 10 * 20 sends
    // expects 1800 deliveries.
    state.counters["lost"] = static_cast<double>(sent * (kPlayersPerRoom - 1) - heard);
    // In milliseconds. If nothing was heard, p99 is 0 and this shows -10.
    state.counters["p99_beyond_batch_ms"] = (p99 - kBatchInterval) * 1000;
    state.counters["events"] = static_cast<double>(heard);
    state.counters["server_cpu_ms_per_room"] = cpu * 1000 / rooms;
    players.clear();
    server->Stop();
}
// A single pass already lasts about three seconds. Real time is reported because the main thread
// spends the pass waiting in join, which uses next to no CPU time.
BENCHMARK(RealtimeRelay)->Arg(10)->Arg(50)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
