#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/text.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

/// A client of its own over raw TCP, from a loopback address of its choice, so that it counts apart from the
/// fixture's client at 127.0.0.1.
class RawClient {
public:
    RawClient(int port, const char* from) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{.sin_family = AF_INET};
        inet_pton(AF_INET, from, &local.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected = connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof(server)) == 0;
        timeval wait{10, 0};  // a stall, not an expected delay
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    }
    ~RawClient() { close(fd); }
    RawClient(const RawClient&) = delete;

    bool Send(std::string_view bytes) { return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0; }
    /// What the server sends until it closes.
    std::string Answer() {
        std::string heard;
        char chunk[4096];
        for (ssize_t got; (got = recv(fd, chunk, sizeof(chunk), 0)) > 0;) heard.append(chunk, got);
        return heard;
    }

    bool connected = false;

private:
    int fd = -1;
};

class HttpLimitsTest : public BackendTest {
protected:
    HttpLimitsTest() {
        options.http.headSeconds = 0.5;
        options.http.bodySeconds = 0.5;
        options.http.connectionsPerAddress = 8;
        Restart();
    }

    std::string SignedProbe() {
        wire::RequestFields fields{{"requestCode", "32"}};
        return "requestCode=32&sig=" + wire::SignFields(fields, kTestKey);
    }
};

TEST_F(HttpLimitsTest, ClientsThatSendSlowlyNeitherHoldTheServerNorCrowdOutOthers) {
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawClient>(backend->port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected);
        slow.back()->Send("P");  // a byte of a head that never ends
    }
    // An honest client from another address is answered meanwhile.
    EXPECT_EQ(Send(32, {}).body, "1");
    int refused = 0, timedOut = 0;
    for (auto& client : slow) {
        std::string answer = client->Answer();
        refused += answer.starts_with("HTTP/1.1 503");
        timedOut += answer.starts_with("HTTP/1.1 408");
    }
    EXPECT_EQ(refused, 56);  // past the eight an address may hold
    EXPECT_EQ(timedOut, 8);  // the head did not come in time

    // A body that trickles is cut off as well, and the address may connect again.
    RawClient trickle(backend->port(), "127.0.0.2");
    trickle.Send(
        "POST /mainScript.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 100\r\n\r\nrequestCode=");
    EXPECT_TRUE(trickle.Answer().starts_with("HTTP/1.1 408"));

    RawClient whole(backend->port(), "127.0.0.2");
    std::string body = SignedProbe();
    whole.Send(
        fmt::format("POST /mainScript.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: {}\r\n\r\n{}",
                    body.size(), body));
    std::string answer = whole.Answer();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\n1")) << answer;
}

TEST_F(HttpLimitsTest, HeadsAndBodiesAreBoundedAndAFormUpToOneMebibyteIsRead) {
    const struct {
        std::string request;
        std::string_view status;
    } cases[] = {
        {"GET /mainScript.php?" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "431"},
        {"POST /mainScript.php HTTP/1.1\r\n\r\n", "411"},
        {"POST /mainScript.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "501"},
        {"POST /mainScript.php HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", "400"},
        {"PUT /mainScript.php HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405"},
        {"GET /other.php HTTP/1.1\r\n\r\n", "404"},
        {"nonsense\r\n\r\n", "400"},
    };
    for (const auto& [request, status] : cases) {
        RawClient client(backend->port(), "127.0.0.3");
        client.Send(request);
        std::string answer = client.Answer();
        EXPECT_TRUE(answer.starts_with(fmt::format("HTTP/1.1 {}", status))) << request.substr(0, 60) << answer;
    }
    // A form well past 8 KiB is read whole; one past 1 MiB is refused unread.
    EXPECT_EQ(Send(32, {{"a", std::string(500'000, 'x')}}).body, "1");
    EXPECT_EQ(PostBody("a=" + std::string(2 << 20, 'x')).status, 413);
}

/// A JSON table of that many stattrack kills, keyed by short texts as a cheating client sends them.
std::string KillsOf(int keys) {
    std::string text = "{";
    for (int key = 0; key < keys; ++key) text += fmt::format("{}\"{:x}\":1", key ? "," : "", key);
    return text + "}";
}

std::string Nested(int depth) { return depth == 0 ? "1" : "{\"1025\":" + Nested(depth - 1) + "}"; }

double MedianOf(std::vector<double> seconds) {
    std::ranges::sort(seconds);
    return seconds[seconds.size() / 2];
}

TEST_F(HttpLimitsTest, AFormsJsonIsBoundedBeforeItIsDecoded) {
    Login player = SignIn("mob@bounds", "secret");
    // A form within the bounds is read: 703 then answers "0", as none of these counts names a piece that the player
    // wears; one beyond them answers "error" before anything decodes it.
    const struct {
        int code;
        std::string field, value;
        std::string_view answer;
    } cases[] = {
        {703, "trk", KillsOf(1024), "0"},  // as many entries as the bound: read, and none of them held
        {703, "trk", KillsOf(1025), "error"},
        {703, "trk", Nested(8), "0"},
        {703, "trk", Nested(9), "error"},
        {703, "trk", " " + KillsOf(2000), "error"},
        {703, "note", "[" + KillsOf(2000) + "]", "error"},  // whichever field holds it
        {903, "object", R"({"TransactionID": "none"})", "0"},
        {903, "object", KillsOf(40'000), "error"},
        {703, "trk", R"({"text": "[[[[[[[[[[,,,,"})", "0"},  // what a text holds is not counted
    };
    for (const auto& [code, field, value, answer] : cases) {
        EXPECT_EQ(SendAs(player, code, {{field, value}}).body, answer) << code << " " << value.substr(0, 40);
    }
}

/// A form of 40,000 JSON keys, 630 KB, once held the one database lock for seconds while it was decoded, and every
/// player's request waited. Here one player sends such forms, and forms of 40,000 fields, without pause while
/// another sends his requests.
/// The delay is the median latency of his requests during the flood less that of his requests alone, bounded at
/// 50 ms; the worst of them is bounded at 1 s. A stall of the old kind lasts seconds and fails both, while a machine
/// loaded by other builds delays a request by a few milliseconds and now and then one by a few hundred.
TEST_F(HttpLimitsTest, OnePlayersLargeFormsDoNotStallAnothersRequests) {
    Login heavy = SignIn("mob@heavy", "secret");
    Login honest = SignIn("mob@honest", "secret");
    auto latency = [&] {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(SendAs(honest, 325, {{"fps", "58"}}).body, "1");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    constexpr int kRequests = 15;
    std::vector<double> alone, during;
    for (int i = 0; i < kRequests; ++i) alone.push_back(latency());

    std::atomic<bool> stop = false;
    std::atomic<int> forms = 0, answeredAsExpected = 0;
    std::string kills = KillsOf(40'000);
    wire::RequestFields manyFields{{"fps", "58"}};  // 40,000 fields, which the frame rate report ignores
    for (int field = 0; field < 40'000; ++field) manyFields.emplace(fmt::format("f{}", field), "1");
    std::thread flood([&] {
        while (!stop) {
            int kind = forms % 3;
            HttpReply reply = kind == 0   ? SendAs(heavy, 703, {{"trk", kills}})
                              : kind == 1 ? SendAs(heavy, 903, {{"object", kills}})
                                          : SendAs(heavy, 325, manyFields);
            ++forms;
            answeredAsExpected += reply.body == (kind == 2 ? "1" : "error");
        }
    });
    while (forms == 0 && !stop) std::this_thread::yield();  // the first has been answered; the next is on its way
    // Through two of each kind of form at least.
    while (during.size() < kRequests || (forms < 6 && during.size() < 20 * kRequests)) during.push_back(latency());
    stop = true;
    flood.join();

    EXPECT_GE(forms, 6);
    EXPECT_EQ(answeredAsExpected, forms.load());
    EXPECT_LT(MedianOf(during) - MedianOf(alone), 0.05) << MedianOf(alone) << " alone";
    EXPECT_LT(std::ranges::max(during), 1.0);
}

/// As many half requests as the listener holds and more, from 40 addresses of 15 each (within what an address may
/// hold), crowd out no player who has signed in, though they fill what an address that never did may have. Their
/// heads run out of time, and then every address may connect again. The limits are the listener's own: five
/// seconds for a head are time enough for the crowd to stand while the others are answered, on a loaded machine too.
using CrowdTest = BackendTest;

TEST_F(CrowdTest, HalfRequestsFromFortyAddressesLeaveTheSignedInPlayersTheirShare) {
    Login player = SignIn("mob@crowded", "secret");
    ASSERT_EQ(SendAs(player, 325, {{"fps", "58"}}).body, "1");  // his address has now signed in

    constexpr int kAddresses = 40, kEach = 15;
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (int address = 0; address < kAddresses; ++address) {
        std::string from = fmt::format("127.0.0.{}", address + 2);
        for (int i = 0; i < kEach; ++i) {
            crowd.push_back(std::make_unique<RawClient>(backend->port(), from.c_str()));
            ASSERT_TRUE(crowd.back()->connected) << from;
            crowd.back()->Send("POST /mainScript.php HTTP/1.1\r\nContent-Le");
        }
    }
    std::string body = fmt::format("requestCode=32&sig={}", wire::SignFields({{"requestCode", "32"}}, kTestKey));
    std::string probe = fmt::format(
        "POST /mainScript.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: {}\r\n\r\n{}",
        body.size(), body);
    {
        RawClient stranger(backend->port(), "127.0.0.42");
        stranger.Send(probe);
        EXPECT_TRUE(stranger.Answer().starts_with("HTTP/1.1 503")) << "the crowd did not fill its share";
    }
    EXPECT_EQ(SendAs(player, 325, {{"fps", "58"}}).body, "1");

    int refused = 0, timedOut = 0;
    for (auto& client : crowd) {
        std::string answer = client->Answer();
        refused += answer.starts_with("HTTP/1.1 503");
        timedOut += answer.starts_with("HTTP/1.1 408");
    }
    EXPECT_EQ(timedOut, 512 - 128);  // all of the share of addresses that never signed in
    EXPECT_EQ(refused, kAddresses * kEach - timedOut);

    RawClient stranger(backend->port(), "127.0.0.42");
    stranger.Send(probe);
    std::string answer = stranger.Answer();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200") && answer.ends_with("\r\n\r\n1")) << answer;
}

}  // namespace
}  // namespace services
