#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/http_listener.h"
#include "services/backend/price_list.h"
#include "services/backend/settings.h"
#include "services/wire/regions.h"

/// The game's web service: signed numbered requests at "mainScript.php", the presence probe as a GET there, and the
/// publisher's channel login check at "pubapi.php", over HTTP on SQLite. It runs on threads of its own, so that the
/// game can hold it in its own process.
namespace services {

/// Where the news items' pictures are served, each under its name.
inline constexpr std::string_view kPicturesPath = "/pictures/";

struct BackendOptions {
    std::filesystem::path dataFolder;         // the database and both keys
    std::string listenAddress = "127.0.0.1";  // loopback unless told
    int port = 0;                             // 0 takes a free one
    std::optional<std::string> signingKey;    // without one, the key kept in the data folder
    bool console = false;                     // whether clients may open their debug console
    bool embedded = false;                    // inside the game's own process: its online level holds
    BackendSettings settings;
    std::shared_ptr<const PriceList> prices;  // without one the login carries an empty list
    HttpLimits http;                          // what a client may take of the listener
    std::int64_t channelAccountsPerHour = 5;  // that one address may make through the channel check
    /// Pages that the game's links open, by file name ("agreement.html"), served as they are.
    std::map<std::string, std::string> pages;
    /// The news items' pictures by their names in the settings, served as they are under "/pictures/".
    std::map<std::string, std::string, std::less<>> pictures;
    /// The public half of the publisher's key, which signs the payment notices; without it no notice is taken.
    std::optional<std::string> publisherKey;
    /// The handlers of other services on the same port, by path ("/publisher/pay").
    std::map<std::string, HttpListener::Handler, std::less<>> beside;
    /// Whether the realtime service beside the backend holds a game room of that name with the player among its
    /// members; a mission played online pays only for such a room. Without it no room is held.
    std::function<bool(std::string_view room, std::int64_t player)> roomHolds;
    /// The regions that the login lists, each a realtime server on the backend's host; a port of 0 is the number of
    /// the port at which the client reached the backend, which a relay or a forwarded port may have changed. Without
    /// any, the login lists none and the client keeps to the address it was started with.
    std::vector<wire::ListedRegion> regions;
};

class Backend {
public:
    /// Listening once it returns. Nothing, with the fault logged, when the data folder, a key or the port fails.
    static std::unique_ptr<Backend> Start(BackendOptions options);
    Backend(const Backend&) = delete;
    /// Stops.
    ~Backend();

    int port() const;
    /// "http://host:port/", to which the clients append "mainScript.php".
    std::string address() const;
    const std::string& signingKey() const;

    /// Waits for the requests under way; later ones are refused. Stopping twice is harmless.
    void Stop();

private:
    struct Running;
    explicit Backend(std::unique_ptr<Running> running);

    std::unique_ptr<Running> running;
};

}  // namespace services
