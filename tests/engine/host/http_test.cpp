// The library was built with these, and its classes differ without them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>

#include "engine/base/text.h"
#include "engine/host/http.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "tests/support/scene_test.h"

namespace {

using namespace engine;
using Outcome = HttpAnswer::Outcome;

/// A web server on a free loopback port for the length of one test.
class HttpTest : public SceneTest {
protected:
    // The routes are set before the thread starts serving, so no request can meet a half-built
    // server.
    HttpTest() {
        server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(AllBytes(), "application/octet-stream");
        });
        // Echoes the content type, the raw body and two decoded fields, so one answer shows both
        // how the form was encoded and how a server reads it.
        server.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body + "|" +
                                     request.get_param_value("name") + "|" + request.get_param_value("u"),
                                 "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("gone", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
        server.Get("/elsewhere",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/text"); });
        // Sends the client from a web address to a local file, which it must not follow.
        server.Get("/outside", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            // Waiting lets go of the mutex, so the test can take it to set the flag. The flag is
            // checked before sleeping, so a release that came earlier is not missed, and the ten
            // seconds bound a test that never releases.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            response.set_content("late", "text/plain");
        });
        // Kept-alive connections would hold up the server's stop by seconds.
        server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is already known when the first
        // address is built.
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        // A stop that comes before the server runs would leave it running for good.
        while (!server.is_running()) std::this_thread::yield();
    }

    // Handlers still waiting in "/slow" are released first; otherwise the join could last until
    // their ten seconds ran out. The thread must be joined before the members it uses are
    // destroyed, and destroying a joinable std::thread would end the process.
    ~HttpTest() override {
        {
            // Changing the flag under the mutex keeps a handler from checking it and then falling
            // asleep just after the notification.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        serving.join();
    }

    // The zero byte is among them, so a body treated as a C string anywhere on the way would come
    // out cut.
    static std::string AllBytes() {
        std::string bytes;
        for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
        return bytes;
    }

    std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port, path); }

    /// The answer, as its callback heard it in the next frame.
    HttpAnswer Answer(const std::function<std::shared_ptr<HttpRequest>(HttpCallback)>& send) {
        std::optional<HttpAnswer> heard;
        std::shared_ptr<HttpRequest> request = send([&](const HttpAnswer& answer) { heard = answer; });
        EXPECT_FALSE(request->done());
        EXPECT_FALSE(heard);
        RunFrames(1);
        EXPECT_TRUE(request->done());
        EXPECT_EQ(HttpRequestsUnderWay(), 0);
        return heard.value_or(HttpAnswer{.error = "no answer was heard"});
    }

    httplib::Server server;
    int port = 0;
    std::thread serving;
    std::mutex mutex;
    // The condition variable, mutex and flag belong together: handlers of "/slow" wait on them,
    // and a test or the destructor sets them free.
    std::condition_variable released;
    bool release = false;
};

/// A loopback port that nobody listens on.
int ClosedPort() {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    bind(socket, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    close(socket);
    // The address holds the port in network byte order.
    return ntohs(address.sin_port);
}

TEST_F(HttpTest, AnswersComeAsTextOrBytes) {
    HttpAnswer text = Answer([&](HttpCallback done) { return HttpGet(Url("/text"), done); });
    EXPECT_EQ(text.outcome, Outcome::Done);
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.body, "hello");

    HttpAnswer bytes = Answer([&](HttpCallback done) { return HttpGet(Url("/bytes"), done); });
    EXPECT_TRUE(bytes.ok());
    EXPECT_THAT(bytes.bytes(), testing::ElementsAreArray(AsBytes(AllBytes())));

    // The redirect is followed, so the body is that of "/text".
    HttpAnswer moved = Answer([&](HttpCallback done) { return HttpGet(Url("/elsewhere"), done); });
    EXPECT_EQ(moved.body, "hello");
}

TEST_F(HttpTest, FormsArePostedUrlEncodedInTheirOrder) {
    // The first value holds the characters that separate or encode fields. Its plus must become
    // %2B, since a bare one in a form is read as a space, and the two bytes of the last letter are
    // escaped one by one.
    HttpForm form{{"name", "a b&c=d+e"}, {"u", "\xc3\xbc"}, {"sig", "0f"}};
    HttpAnswer answer = Answer([&](HttpCallback done) { return HttpPost(Url("/form"), form, done); });
    EXPECT_EQ(answer.body,
              "application/x-www-form-urlencoded|name=a%20b%26c%3Dd%2Be&u=%C3%BC&sig=0f|a b&c=d+e|\xc3\xbc");
}

TEST_F(HttpTest, AStatusErrorIsToldApartFromATransportError) {
    // The server did answer, so status and body are kept beside the error.
    HttpAnswer missing = Answer([&](HttpCallback done) { return HttpGet(Url("/missing"), done); });
    EXPECT_EQ(missing.outcome, Outcome::StatusError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "gone");
    EXPECT_FALSE(missing.error.empty());

    HttpAnswer broken = Answer([&](HttpCallback done) { return HttpGet(Url("/broken"), done); });
    EXPECT_EQ(broken.outcome, Outcome::StatusError);
    EXPECT_EQ(broken.status, 503);

    // No answer arrived at all, so the status stays 0 and only the error text explains it.
    std::string refusing = fmt::format("http://127.0.0.1:{}/text", ClosedPort());
    HttpAnswer refused = Answer([&](HttpCallback done) { return HttpGet(refusing, done); });
    EXPECT_EQ(refused.outcome, Outcome::TransportError);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());

    // The .invalid domain is reserved and never resolves; the limit of 5 keeps a slow name lookup
    // from holding up the test.
    HttpAnswer unknown = Answer([&](HttpCallback done) { return HttpGet("http://velk.invalid/", done, 5); });
    EXPECT_EQ(unknown.outcome, Outcome::TransportError);
}

TEST_F(HttpTest, ATimeOutIsATransportError) {
    // The limit runs out while the handler is still waiting; the destructor releases it
    // afterwards.
    HttpAnswer late = Answer([&](HttpCallback done) { return HttpGet(Url("/slow"), done, 0.2); });
    EXPECT_EQ(late.outcome, Outcome::TransportError);
    EXPECT_THAT(ToLower(late.error), testing::HasSubstr("timed out"));
}

TEST_F(HttpTest, OnlyWebAddressesAreRequested) {
    // Each refusal logs exactly one error and still arrives through the callback in the next
    // frame, like any other answer. The last address contains a web scheme but doesn't begin with
    // it.
    for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "", "-http://x"}) {
        SCOPED_TRACE(url);
        HttpAnswer refused = Answer([&](HttpCallback done) { return HttpGet(url, done); });
        EXPECT_EQ(refused.outcome, Outcome::TransportError);
        EXPECT_EQ(TakeErrors().size(), 1u);
    }
    // The rule holds for redirects as well, not only for the address first asked for.
    HttpAnswer redirected = Answer([&](HttpCallback done) { return HttpGet(Url("/outside"), done); });
    EXPECT_EQ(redirected.outcome, Outcome::TransportError);
}

TEST_F(HttpTest, TheClockWaitsForRequestsUnderWay) {
    // No callbacks are given here; the pointers are kept so that the answers can be read from the
    // requests later.
    std::vector<std::shared_ptr<HttpRequest>> requests{HttpGet(Url("/text")), HttpGet(Url("/bytes")),
                                                       HttpPost(Url("/form"), {{"name", "x"}})};
    EXPECT_EQ(HttpRequestsUnderWay(), 3);
    std::shared_ptr<HttpRequest> slow = HttpGet(Url("/slow"));
    EXPECT_EQ(HttpRequestsUnderWay(), 4);
    {
        std::lock_guard lock(mutex);
        // The release has to come before the frame: the frame waits for requests under way, and
        // the slow one would keep it waiting.
        release = true;
    }
    released.notify_all();
    // A single frame finishes all four requests, however long the network takes within their
    // limits.
    RunFrames(1);
    EXPECT_EQ(HttpRequestsUnderWay(), 0);
    for (const auto& request : requests) EXPECT_TRUE(request->done() && request->answer().ok());
    EXPECT_EQ(slow->answer().body, "late");
    EXPECT_EQ(slow->progress(), 1);
}

/// Waits for its request as a routine.
class Fetcher : public Component {
public:
    static void Describe(Type<Fetcher>& type) { type.Base<Component>(); }

    // The address is taken by value so that the coroutine owns it; a reference to the caller's
    // temporary would dangle once the routine is suspended.
    Routine Fetch(std::string url) {
        std::shared_ptr<HttpRequest> request = HttpGet(url);
        // The routine goes on only when the request is done, so its answer can be read right
        // after. The local pointer lives in the coroutine's frame and survives the wait.
        co_await request;
        heard = request->answer().body;
    }

    std::string heard;
};

TEST_F(HttpTest, ARoutineCanAwaitARequest) {
    Ref<Object> object = Object::Create("fetcher");
    Ref<Fetcher> fetcher = object->Add<Fetcher>();
    fetcher->StartRoutine(fetcher->Fetch(Url("/text")));
    // One frame is enough for both the request to finish and the routine to resume and store the
    // body.
    RunFrames(1);
    EXPECT_EQ(fetcher->heard, "hello");
}

}  // namespace
