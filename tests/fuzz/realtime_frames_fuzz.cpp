// Feeds arbitrary bytes to the realtime server as the frames of logged-in and of strange connections: every input
// must be handled or logged and dropped, never crash, and the zone must go on answering.
#include <cstddef>
#include <cstdint>

#include "engine/base/log.h"
#include "services/realtime/zone.h"

namespace {

using namespace services::realtime;
using engine::Table;
using engine::Value;
using services::wire::RealtimeCode;

class Admit : public LoginCheck {
public:
    std::optional<std::string> Verify(const LoginRequest& request) override { return request.get; }
};

class Sink : public Outbox {
public:
    void Send(int, engine::Bytes frame, bool) override { sent += frame.size(); }
    void Close(int) override {}
    std::size_t sent = 0;
};

void Login(Zone& zone, int connection, std::string_view id) {
    zone.Connected(connection);
    Value login = Table{{"zone", "velk"}, {"params", Table{{"get", id}}}};
    zone.Receive(connection, services::wire::WriteRealtimeFrame(RealtimeCode::Login, login), true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::SetPrintedLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    Sink sink;
    Zone zone({.name = "velk", .loginCheck = std::make_shared<Admit>()}, sink);
    Login(zone, 1, "1");
    Login(zone, 2, "2");
    Value join = Table{{"match", Table{{"game", true}, {"name", "arena"}}},
                       {"groups", engine::Array{Value("games")}},
                       {"settings", Table{{"name", "arena"}, {"group", "games"}, {"game", true}}}};
    zone.Connected(3);  // never logs in
    for (int connection : {1, 2})
        zone.Receive(connection, services::wire::WriteRealtimeFrame(RealtimeCode::JoinOrCreate, join), true);
    // The input is cut into frames at each 0xFE byte, and they go to the connections in turn.
    std::size_t start = 0;
    int connection = 1;
    for (std::size_t end = 0; end <= size; ++end) {
        if (end < size && data[end] != 0xFE) continue;
        zone.Receive(connection, {data + start, end - start}, end % 2 == 0);
        if (end % 7 == 3) zone.Flush();
        connection = connection % 3 + 1;
        start = end + 1;
    }
    zone.Flush();
    zone.Disconnected(1);
    zone.Flush();
    return 0;
}
