/*
 * Serves HTTP/1.x with one reader thread and a few workers, one request to a connection. The
 * reader polls the listening socket, a wake pipe and the unfinished connections, gathers head and
 * body without blocking, and queues finished requests under the lock. A worker takes one from the
 * queue, runs the handler, sends the answer and closes. An admitted connection is counted in total
 * and by address, and whoever ends it must close its socket and call Release exactly once. Stop
 * ends the reader first, then lets the workers empty the queue, and closes the shared descriptors
 * last.
 */
#include "services/backend/http_listener.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace services {
namespace {

constexpr int kWorkers = 4;
constexpr int kWriteSeconds = 5;      // for an answer to leave; answers are small
constexpr int kLongestWaitMs = 1000;  // between looks at the deadlines
constexpr std::size_t kReadChunk = 16384;
constexpr int kBacklog = 128;
// Bounds the memory of signedIn to 65536 entries; RememberSignIn makes room beyond that.
constexpr std::size_t kMostSignedInAddresses = 1 << 16;
constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

const char* ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// The length is in bytes of the body, and the connection is announced as closing, so a client must
// open a new one for its next request.
std::string ReplyText(const HttpOutgoing& reply) {
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                       reply.status, ReasonOf(reply.status), reply.contentType, reply.body.size(), reply.body);
}

/// Whatever fits now; for refusals, which need not arrive.
void SendWhatFits(int fd, std::string_view text) {
    // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE, which would end the process.
    // MSG_DONTWAIT matters because refusals are sent from the reader thread, where a wait would
    // hold up the other connections.
    ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)sent;
}

// Needs a blocking socket: a send that would block counts as failure here. When the send timeout
// set in Work runs out, send returns -1 and the rest of the answer is dropped.
void SendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
}

/// Reads what waits, so that closing does not reset the connection before the answer is read.
void CloseGently(int fd) {
    // Ends the sending side first, so the client sees the end of the answer while its own leftover
    // bytes are being read.
    shutdown(fd, SHUT_WR);
    char scrap[4096];
    while (recv(fd, scrap, sizeof(scrap), MSG_DONTWAIT) > 0) {
    }
    close(fd);
}

// Splits before decoding, so an escaped "&" or "=" stays inside its name or value. "a=1&b&c=x=y"
// gives a with "1", b with an empty value and c with "x=y". Repeated names are kept in order.
void AddParams(std::string_view text, std::vector<std::pair<std::string, std::string>>& params) {
    for (const std::string& pair : engine::SplitSkippingEmpty(text, '&')) {
        std::size_t equals = pair.find('=');
        std::string_view view(pair);
        if (equals == std::string::npos) {
            params.emplace_back(engine::UrlDecode(view), "");
        } else {
            params.emplace_back(engine::UrlDecode(view.substr(0, equals)), engine::UrlDecode(view.substr(equals + 1)));
        }
    }
}

bool SetBlocking(int fd, bool blocking) {
    // The present flags are read first so that only O_NONBLOCK changes.
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// One client from accept to close. It has no destructor that closes fd, so dropping or erasing a
// Connection leaves the socket open unless it was closed or handed on before.
struct Connection {
    int fd = -1;
    std::string address;
    // The head and what has come of the body; only the head once the body is being thrown away.
    std::string data;
    // Covers the head at first, and is set anew for the body once the head is parsed.
    double deadline = 0;  // wall-clock seconds
    bool headRead = false;
    bool form = false;  // the body is an URL-encoded form
    int refusal = 0;    // the status that the body, read and thrown away, is answered with
    std::size_t bodyStart = 0;
    std::size_t bodyLength = 0;
    // Counts discarded bytes too, and may pass bodyLength when the client sends more than it
    // announced.
    std::size_t bodyReceived = 0;
    HttpIncoming request;
};

/// A parsed head, or the status that refuses it. A body too large is still read, and thrown away, so that the
/// client, which sends it before it reads, hears the refusal.
struct Head {
    // Must stay the first member, since ReadHead returns refusals as {400}; 0 means the head is
    // accepted.
    int refusal = 0;
    bool expectsContinue = false;
    bool form = false;
    bool tooLarge = false;
};

// Fills connection.request and bodyLength as it goes, so after a refusal they may be half filled
// and must not be used.
Head ReadHead(std::string_view head, const HttpLimits& limits, Connection& connection) {
    std::vector<std::string> lines = engine::Split(head, '\n');
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    std::vector<std::string> first = engine::Split(lines[0], ' ');
    // Three parts are required: "GET /a?x=1 HTTP/1.1" gives the path "/a" and the parameter x =
    // "1".
    if (first.size() != 3 || !first[2].starts_with("HTTP/1.")) return {400};
    HttpIncoming& request = connection.request;
    request.method = first[0];
    if (request.method != "GET" && request.method != "POST") return {405};
    std::string_view target = first[1];
    std::size_t question = target.find('?');
    // Without a question mark the position is npos and the whole target becomes the path. The path
    // is not URL-decoded, unlike the parameters.
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos) AddParams(target.substr(question + 1), request.params);

    Head read;
    std::optional<std::size_t> length;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        if (lines[at].empty()) continue;
        std::size_t colon = lines[at].find(':');
        if (colon == std::string::npos) return {400};
        std::string name = engine::ToLower(engine::Trim(std::string_view(lines[at]).substr(0, colon)));
        std::string value(engine::Trim(std::string_view(lines[at]).substr(colon + 1)));
        if (name == "content-length") {
            std::size_t number = 0;
            auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), number);
            // The whole value must be digits that fit std::size_t, so "12x", "-5", an empty value
            // and an overflowing one are refused. A repeated header passes only with the same
            // number, as two lengths would leave the end of the body undecided.
            if (failure != std::errc() || end != value.data() + value.size() || (length && *length != number)) {
                return {400};
            }
            length = number;
        } else if (name == "host") {
            request.host = value;
        } else if (name == "transfer-encoding") {
            // The end of a body is found by Content-Length alone, so a chunked body could not be
            // delimited.
            return {501};
        } else if (name == "content-type") {
            // Compares only the beginning, so that a trailing "; charset=utf-8" does no harm.
            read.form = engine::ToLower(value).starts_with(kFormType);
        } else if (name == "expect") {
            read.expectsContinue = engine::ToLower(value) == "100-continue";
        }
    }
    // A GET without a length has an empty body; a POST must announce one, even if it is 0.
    if (request.method == "POST" && !length) return {411};
    read.tooLarge = length.value_or(0) > limits.largestBody;
    connection.bodyLength = length.value_or(0);
    return read;
}

}  // namespace

// What the reader, the workers and the owner share. The limits and the handler are set before the
// threads start and only read afterwards. The handler is called from several workers at once, so
// it must bear concurrent calls.
struct HttpListener::Running {
    HttpLimits limits;
    Handler handler;
    int listening = -1;
    // A pipe: Stop writes to the second end, which wakes the reader from poll on the first.
    int wake[2] = {-1, -1};
    int port = 0;
    std::atomic<bool> stopping = false;
    std::thread reader;
    std::vector<std::thread> workers;

    std::mutex lock;  // guards what follows
    std::condition_variable ready;
    std::deque<Connection> complete;
    // Open connections by address, with no entry for an address that has none.
    std::map<std::string, std::size_t> perAddress;
    std::map<std::string, double> signedIn;  // addresses, to the wall-clock second their share ends
    // Admitted connections not yet released, whether being read, queued or with a worker.
    std::size_t open = 0;
    bool workersEnd = false;

    bool Listen(const std::string& address, int wanted);
    void Read();
    void Accept(std::list<Connection>& reading);
    /// False when the connection is done with: refused, broken or handed to a worker.
    bool Receive(Connection& connection);
    void Refuse(Connection& connection, int status);
    void Release(const std::string& address);
    /// Under the lock.
    bool Admit(const std::string& address, double now);
    void RememberSignIn(const std::string& address);
    void Work();
};

// Takes the first resolved address that can be bound. On failure a listening socket may already be
// open, which Start then closes.
bool HttpListener::Running::Listen(const std::string& address, int wanted) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(wanted).c_str(), &hints, &found) != 0 || !found) {
        engine::LogError("backend: {} is no address to listen at", address);
        return false;
    }
    for (addrinfo* at = found; at && listening < 0; at = at->ai_next) {
        int fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) continue;
        // Only a restart while old connections linger; another server on the same port is refused.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // The socket must not block, because Accept goes on until accept4 finds nobody waiting.
        if (bind(fd, at->ai_addr, at->ai_addrlen) == 0 && listen(fd, kBacklog) == 0 && SetBlocking(fd, false)) {
            listening = fd;
        } else {
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (listening < 0) return false;
    sockaddr_storage bound{};
    socklen_t size = sizeof(bound);
    // Asks the system for the real port, which differs from the wanted one when that is 0.
    getsockname(listening, reinterpret_cast<sockaddr*>(&bound), &size);
    port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0;
}

// Undoes one successful Admit. A call without one would wrap the unsigned counts below zero. It
// takes the lock itself, so the caller must not hold it.
void HttpListener::Running::Release(const std::string& address) {
    std::lock_guard guard(lock);
    --open;
    if (--perAddress[address] == 0) perAddress.erase(address);
}

bool HttpListener::Running::Admit(const std::string& address, double now) {
    auto known = signedIn.find(address);
    if (known != signedIn.end() && known->second < now) known = signedIn.erase(known);
    // The min keeps the unsigned subtraction below from wrapping. With 100 connections of which 20
    // are kept for signed-in players, an address without an entry in signedIn is refused once 80
    // are open, and one with a current entry once 100 are.
    std::size_t kept = std::min(limits.signedInConnections, limits.connections);
    std::size_t cap = known != signedIn.end() ? limits.connections : limits.connections - kept;
    // The lookup creates a zero entry for a new address, which a refusal must take away again.
    std::size_t& mine = perAddress[address];
    if (open >= cap || mine >= limits.connectionsPerAddress) {
        if (mine == 0) perAddress.erase(address);
        return false;
    }
    ++open;
    ++mine;
    return true;
}

void HttpListener::Running::RememberSignIn(const std::string& address) {
    double now = engine::Clock::Wall();
    std::lock_guard guard(lock);
    // Room is made only for a new address; renewing a known one does not make the map larger.
    if (signedIn.size() >= kMostSignedInAddresses && !signedIn.contains(address)) {
        std::erase_if(signedIn, [&](const auto& entry) { return entry.second < now; });
        // Still full: the address whose share ends first gives way.
        if (signedIn.size() >= kMostSignedInAddresses) {
            signedIn.erase(std::ranges::min_element(signedIn, {}, [](const auto& entry) { return entry.second; }));
        }
    }
    signedIn[address] = now + limits.signedInSeconds;
}

// Ends an admitted connection, after which the caller must drop it without touching its socket.
// The empty fields are the body and, before it is sent, no further detail: the status says it all.
void HttpListener::Running::Refuse(Connection& connection, int status) {
    SendWhatFits(connection.fd, ReplyText({status, "", "text/plain"}));
    CloseGently(connection.fd);
    Release(connection.address);
}

void HttpListener::Running::Accept(std::list<Connection>& reading) {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t size = sizeof(peer);
        int fd = accept4(listening, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        char host[NI_MAXHOST] = "";
        // If the name cannot be made, host stays empty, and such clients share one count.
        getnameinfo(reinterpret_cast<sockaddr*>(&peer), size, host, sizeof(host), nullptr, 0, NI_NUMERICHOST);
        double now = engine::Clock::Wall();
        Connection connection{.fd = fd, .address = host, .deadline = now + limits.headSeconds};
        bool admitted = false;
        {
            std::lock_guard guard(lock);
            admitted = Admit(connection.address, now);
        }
        // Refuse is not used here because it would release a connection that was never counted.
        if (!admitted) {
            engine::LogWarning("backend: a connection from {} is refused: too many are open", connection.address);
            SendWhatFits(fd, ReplyText({503, "", "text/plain"}));
            CloseGently(fd);
            continue;
        }
        connection.request.address = connection.address;
        reading.push_back(std::move(connection));
    }
}

// Reads until the request is whole or nothing more waits. A true result means that the rest is
// still to come, with the progress kept in the connection.
bool HttpListener::Running::Receive(Connection& connection) {
    char chunk[kReadChunk];
    for (;;) {
        ssize_t got = recv(connection.fd, chunk, sizeof(chunk), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Zero means that the client closed its side, which before the end of a request leaves
        // nothing to answer.
        if (got <= 0) {
            close(connection.fd);
            Release(connection.address);
            return false;
        }
        std::string_view arrived(chunk, static_cast<std::size_t>(got));
        if (connection.headRead) {
            connection.bodyReceived += arrived.size();
            if (!connection.refusal) connection.data.append(arrived);
        } else {
            connection.data.append(arrived);
            std::size_t end = connection.data.find(kHeadEnd);
            // While the end is not found it is npos, so the size gathered so far is tested;
            // afterwards only the head counts, and body bytes from the same chunk do not.
            if (std::min(end, connection.data.size()) > limits.largestHead) {
                Refuse(connection, 431);
                return false;
            }
            if (end == std::string::npos) continue;
            Head head = ReadHead(std::string_view(connection.data).substr(0, end), limits, connection);
            if (head.refusal) {
                Refuse(connection, head.refusal);
                return false;
            }
            connection.headRead = true;
            connection.form = head.form;
            connection.bodyStart = end + kHeadEnd.size();
            // The chunk that ended the head may already hold some of the body, or all of it.
            connection.bodyReceived = connection.data.size() - connection.bodyStart;
            connection.deadline = engine::Clock::Wall() + limits.bodySeconds;
            if (head.tooLarge) {
                connection.refusal = 413;
                // Drops the body bytes that came with the head; later ones are counted but not
                // stored.
                connection.data.resize(connection.bodyStart);
            }
            // The client may hold its body back until it reads this, so it is sent before waiting
            // for more, and only if the body is wanted.
            if (head.expectsContinue && !head.tooLarge) {
                SendWhatFits(connection.fd, "HTTP/1.1 100 Continue\r\n\r\n");
            }
        }
        if (connection.bodyReceived >= connection.bodyLength) break;
    }
    if (!connection.headRead || connection.bodyReceived < connection.bodyLength) return true;
    if (connection.refusal) {
        Refuse(connection, connection.refusal);
        return false;
    }

    HttpIncoming& request = connection.request;
    if (connection.form && request.method == "POST") {
        // Cuts the body at its announced length, so surplus bytes do not reach the parameters.
        // They are added after those of the query.
        AddParams(std::string_view(connection.data).substr(connection.bodyStart, connection.bodyLength),
                  request.params);
    }
    // The handler gets only the request, so the raw bytes are freed before the wait in the queue.
    // A body that is no form is dropped with them.
    connection.data.clear();
    connection.data.shrink_to_fit();
    {
        std::lock_guard guard(lock);
        complete.push_back(std::move(connection));
    }
    // From here a worker owns the socket, and the connection left behind is an empty shell to be
    // erased.
    ready.notify_one();
    return false;
}

void HttpListener::Running::Read() {
    std::list<Connection> reading;
    std::vector<pollfd> watched;
    while (!stopping) {
        // Rebuilt each turn: the wake pipe is entry 0, the listening socket 1, and the connections
        // follow from 2 in list order.
        watched.assign({{wake[0], POLLIN, 0}, {listening, POLLIN, 0}});
        double now = engine::Clock::Wall();
        double nearest = now + kLongestWaitMs / 1000.0;
        for (const Connection& connection : reading) {
            watched.push_back({connection.fd, POLLIN, 0});
            nearest = std::min(nearest, connection.deadline);
        }
        // The added millisecond rounds up, so poll does not return just before a deadline: 250.4
        // ms left gives 251. A deadline already past is clamped to 0, as a negative wait would
        // make poll block without limit.
        int wait = std::clamp(static_cast<int>((nearest - now) * 1000) + 1, 0, kLongestWaitMs);
        // An interrupted poll goes on with no events marked, so the deadlines are still checked.
        if (poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR) {
            engine::LogError("backend: the listener stops: {}", std::strerror(errno));
            break;
        }
        if (stopping) break;
        std::size_t at = 2;
        now = engine::Clock::Wall();
        for (auto connection = reading.begin(); connection != reading.end(); ++at) {
            bool keep = true;
            if (watched[at].revents != 0) keep = Receive(*connection);
            // Looks at the deadline only if the connection is still held, since Receive may have
            // closed it or moved it away. Receive may also have set a later one for the body.
            if (keep && now > connection->deadline) {
                engine::LogWarning("backend: a request from {} took too long to arrive", connection->address);
                Refuse(*connection, 408);
                keep = false;
            }
            connection = keep ? std::next(connection) : reading.erase(connection);
        }
        // Comes after the loop because new connections have no entry in watched until the next
        // turn.
        if (watched[1].revents != 0) Accept(reading);
    }
    // Requests not fully arrived are cut off without an answer when the reader ends.
    for (Connection& connection : reading) {
        close(connection.fd);
        Release(connection.address);
    }
}

void HttpListener::Running::Work() {
    for (;;) {
        Connection connection;
        {
            std::unique_lock guard(lock);
            ready.wait(guard, [&] { return workersEnd || !complete.empty(); });
            // Leaves only when the queue is empty, so requests queued before the stop are still
            // answered.
            if (complete.empty()) return;
            connection = std::move(complete.front());
            complete.pop_front();
        }
        // The socket was accepted as non-blocking, but SendAll relies on blocking sends, which the
        // timeout below keeps from waiting forever.
        SetBlocking(connection.fd, true);
        timeval timeout{kWriteSeconds, 0};
        setsockopt(connection.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        HttpOutgoing reply;
        try {
            // An exception from the handler becomes a 500, as one leaving the thread would end the
            // process.
            reply = handler(connection.request);
        } catch (const std::exception& error) {
            engine::LogError("backend: a request failed: {}", error.what());
            reply = {500, "", "text/plain"};
        }
        // Done before the answer leaves, so the client's next connection already finds its entry.
        if (reply.signedIn) RememberSignIn(connection.address);
        SendAll(connection.fd, ReplyText(reply));
        CloseGently(connection.fd);
        Release(connection.address);
    }
}

std::unique_ptr<HttpListener> HttpListener::Start(const std::string& address, int port, HttpLimits limits,
                                                  Handler handler) {
    auto running = std::make_unique<Running>();
    running->limits = limits;
    running->handler = std::move(handler);
    if (!running->Listen(address, port)) {
        engine::LogError("backend: cannot listen on {} port {}", address, port);
        if (running->listening >= 0) close(running->listening);
        return nullptr;
    }
    // The threads keep this plain pointer. It stays valid when the unique_ptr moves into the
    // listener, because the object itself does not move.
    Running* shared = running.get();
    running->reader = std::thread([shared] { shared->Read(); });
    for (int worker = 0; worker < kWorkers; ++worker) running->workers.emplace_back([shared] { shared->Work(); });
    return std::unique_ptr<HttpListener>(new HttpListener(std::move(running)));
}

HttpListener::HttpListener(std::unique_ptr<Running> running) : running(std::move(running)) {}

HttpListener::~HttpListener() { Stop(); }

int HttpListener::port() const { return running->port; }

// Waits for running and queued requests. It must not be called from the handler, whose worker
// would be joining itself.
void HttpListener::Stop() {
    // A second call finds the reader joined and returns, so the destructor may follow an explicit
    // Stop.
    if (!running->reader.joinable()) return;
    running->stopping = true;
    char poke = 1;
    ssize_t written = write(running->wake[1], &poke, 1);
    (void)written;
    // Only the reader adds to the queue, so after this join the workers see one that can only
    // shrink.
    running->reader.join();
    {
        // Set under the lock, so a worker between testing the condition and falling asleep cannot
        // miss the notification.
        std::lock_guard guard(running->lock);
        running->workersEnd = true;
    }
    running->ready.notify_all();
    for (std::thread& worker : running->workers) worker.join();
    // Closed only after the joins, as a thread could otherwise use a descriptor number that the
    // system has given out again.
    close(running->listening);
    close(running->wake[0]);
    close(running->wake[1]);
}

}  // namespace services
