#pragma once

// The library was built with these, and its classes differ without them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/subscription.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/objects_holder_script.h"
#include "services/wire/signature.h"
#include "tests/support/scene_test.h"

namespace velk {

inline constexpr std::string_view kClientKey = "0123456789abcdef0123456789abcdef";

/// A web server on a free loopback port that answers the entry script from a script of answers, one per request,
/// and writes down what each request carried. Its handlers run on its own threads.
class ScriptedBackend {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    ScriptedBackend();
    ~ScriptedBackend();

    std::string address() const;
    /// Answers to come, in order; once they run out every request gets "ok".
    void Script(std::vector<Answer> answers);
    std::vector<httplib::Params> posts();
    std::vector<httplib::Params> gets();
    /// The most requests that were under way at once.
    int mostAtOnce() const { return mostAtOnce_; }

private:
    void Serve(const httplib::Request& request, httplib::Response& response, bool post);

    httplib::Server server;
    std::thread serving;
    int port = 0;
    std::mutex lock;
    std::deque<Answer> script;
    std::vector<httplib::Params> posts_;
    std::vector<httplib::Params> gets_;
    std::atomic<int> underWay = 0;
    std::atomic<int> mostAtOnce_ = 0;
};

/// A loopback port that takes connections and closes them at once, so that every request to it fails in transport.
class DroppingPort {
public:
    DroppingPort();
    ~DroppingPort();

    std::string address() const;
    int connections() const { return connections_; }

private:
    int listener = -1;
    int port = 0;
    std::thread accepting;
    std::atomic<int> connections_ = 0;
    std::atomic<bool> stopping = false;
};

/// The application's persistent services as the game starts them: the state holder, the profile and the backend
/// client, which signs with kClientKey. Every log line is kept, to look for secrets in.
class BackendClientTest : public SceneTest {
protected:
    BackendClientTest();
    ~BackendClientTest() override;

    void PointAt(const std::string& address) { server->phpServer = address; }
    /// The lines logged since the start that hold any of these texts.
    std::vector<std::string> LinesHolding(const std::vector<std::string>& secrets) const;
    int LinesStartingWith(std::string_view start) const;

    engine::Ref<engine::Object> app;
    engine::Ref<ObjectsHolderScript> holder;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<ServerScript> server;
    mutable std::mutex linesLock;  // the backend logs from its own threads
    std::vector<std::string> lines;
    engine::Subscription listening;
};

}  // namespace velk
