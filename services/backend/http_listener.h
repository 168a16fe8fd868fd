#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The backend's HTTP/1.1 front: one request to a connection, read whole before it is handled. A client gets only so
/// long to send the head and then the body, and an address only so many connections at once, so that clients that
/// send slowly or hold connections open cannot starve the others. A share of the connections is kept for addresses
/// whose requests have lately proved a player's sign-in, so that many addresses that only open connections cannot
/// crowd out the players.
namespace services {

struct HttpLimits {
    double headSeconds = 5;          // from the connection to the end of the head
    double bodySeconds = 10;         // from the end of the head to the end of the body
    std::size_t largestHead = 8192;  // bytes of the request line and the header lines
    std::size_t largestBody = 1 << 20;
    std::size_t connectionsPerAddress = 16;
    std::size_t connections = 512;          // from every address together
    std::size_t signedInConnections = 128;  // of those, kept for addresses that signed in lately
    double signedInSeconds = 3600;          // after an address's last request that proved a sign-in
};

struct HttpIncoming {
    std::string method;   // "GET" or "POST"
    std::string path;     // without the query
    std::string address;  // the client's, as text
    std::string host;     // the Host header as the client wrote it; empty without one
    /// The URL-decoded pairs of the query and, for a POST of an URL-encoded form, of the body, in their order.
    std::vector<std::pair<std::string, std::string>> params;
};

struct HttpOutgoing {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    bool signedIn = false;  // the request proved a known player's sign-in
};

class HttpListener {
public:
    using Handler = std::function<HttpOutgoing(const HttpIncoming&)>;

    /// Listening once it returns; nothing, logged, when the address or port cannot be had. Port 0 takes a free one.
    /// The handler runs on a few threads of the listener's, one request each.
    static std::unique_ptr<HttpListener> Start(const std::string& address, int port, HttpLimits limits,
                                               Handler handler);
    HttpListener(const HttpListener&) = delete;
    ~HttpListener();

    int port() const;
    /// Waits for the requests being handled; those still arriving are dropped. Stopping twice is harmless.
    void Stop();

    struct Running;

private:
    explicit HttpListener(std::unique_ptr<Running> running);
    std::unique_ptr<Running> running;
};

}  // namespace services
