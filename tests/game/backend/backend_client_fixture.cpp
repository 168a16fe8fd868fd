/*
 * Stands in for the game's backend in client tests, with a loopback web server that plays back
 * scripted answers and a bare socket that drops its connections, so that success, chosen statuses
 * and transport failure can be had at will. Each listens on a thread of its own, which its
 * destructor ends and joins. The script and the recorded requests are shared with the server's
 * handlers under one mutex, and the counts are atomic. The test fixture puts the client and its
 * companions on one object and gathers log lines under a second mutex.
 */
#include "tests/game/backend/backend_client_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace velk {

ScriptedBackend::ScriptedBackend() {
    server.Post("/mainScript.php", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response, true);
    });
    server.Get("/mainScript.php", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response, false);
    });
    // Kept-alive connections would hold up the server's stop by seconds.
    server.set_keep_alive_max_count(1);
    // Binding apart from listening makes the port known here, so address() holds good as soon as
    // the constructor ends.
    port = server.bind_to_any_port("127.0.0.1");
    serving = std::thread([this] { server.listen_after_bind(); });
    // A stop that comes before the server runs would leave it running for good.
    while (!server.is_running()) std::this_thread::yield();
}

ScriptedBackend::~ScriptedBackend() {
    // The serving thread leaves listen_after_bind() only after this stop, so joining first would
    // wait for ever.
    server.stop();
    serving.join();
}

std::string ScriptedBackend::address() const { return fmt::format("http://127.0.0.1:{}/", port); }

void ScriptedBackend::Script(std::vector<Answer> answers) {
    std::lock_guard guard(lock);
    script.assign(answers.begin(), answers.end());
}

std::vector<httplib::Params> ScriptedBackend::posts() {
    std::lock_guard guard(lock);
    return posts_;
}

std::vector<httplib::Params> ScriptedBackend::gets() {
    std::lock_guard guard(lock);
    return gets_;
}

void ScriptedBackend::Serve(const httplib::Request& request, httplib::Response& response, bool post) {
    int now = ++underWay;
    // Raises the maximum without a lock. A failed exchange reloads most, so the loop ends once the
    // stored value is at least now: threads bringing 2 and 3 leave 3 in either order.
    for (int most = mostAtOnce_; now > most && !mostAtOnce_.compare_exchange_weak(most, now);) {
    }
    // Long enough for a second request to arrive meanwhile if the client sent one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Answer answer{200, "ok"};
    {
        // Taking the front and popping it under one lock keeps two simultaneous requests from
        // getting the same answer.
        std::lock_guard guard(lock);
        (post ? posts_ : gets_).push_back(request.params);
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        }
    }
    // Counted down before the reply goes out, so a client that sends its next request on receiving
    // this answer does not count as overlapping.
    --underWay;
    response.status = answer.status;
    response.set_content(answer.body, "text/plain");
}

DroppingPort::DroppingPort() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in place{};
    place.sin_family = AF_INET;
    place.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port makes the system pick a free one, which getsockname then reads back in
    // network byte order.
    bind(listener, reinterpret_cast<sockaddr*>(&place), sizeof(place));
    socklen_t length = sizeof(place);
    getsockname(listener, reinterpret_cast<sockaddr*>(&place), &length);
    port = ntohs(place.sin_port);
    listen(listener, 16);
    accepting = std::thread([this] {
        while (!stopping) {
            int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) break;
            if (!stopping) ++connections_;
            close(connection);
        }
    });
}

DroppingPort::~DroppingPort() {
    stopping = true;
    // Wakes the thread blocked in accept, which closing the descriptor alone need not do. The flag
    // is already set by then, so the loop ends and the wake-up is not counted.
    shutdown(listener, SHUT_RDWR);
    close(listener);
    accepting.join();
}

std::string DroppingPort::address() const { return fmt::format("http://127.0.0.1:{}/", port); }

BackendClientTest::BackendClientTest() {
    // Subscribed before the objects exist, so that lines logged while they are set up are kept
    // too.
    listening = engine::ListenToLog([this](engine::LogLevel, std::string_view line) {
        std::lock_guard guard(linesLock);
        lines.emplace_back(line);
    });
    app = engine::Object::Create("App");
    holder = app->Add<ObjectsHolderScript>();
    profile = app->Add<GameParamsScript>();
    server = app->Add<ServerScript>();
    EXPECT_TRUE(server->SetSigningKey(kClientKey));
    RunFrames(1);
}

BackendClientTest::~BackendClientTest() = default;

std::vector<std::string> BackendClientTest::LinesHolding(const std::vector<std::string>& secrets) const {
    std::lock_guard guard(linesLock);
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const std::string& secret : secrets) {
            // An empty text would match every line, hence the check. A line that holds two of the
            // texts is returned twice.
            if (!secret.empty() && line.find(secret) != std::string::npos) found.push_back(line);
        }
    }
    return found;
}

int BackendClientTest::LinesStartingWith(std::string_view start) const {
    std::lock_guard guard(linesLock);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

}  // namespace velk
