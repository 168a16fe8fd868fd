#include "engine/host/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/text.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kOpener = "xdg-open";

// Blanks and control characters have no place in an address, and an opener might read them as something else.
bool IsWebAddress(std::string_view address) {
    std::string start = ToLower(address.substr(0, 8));
    bool web =
        (start.starts_with("http://") && address.size() > 7) || (start.starts_with("https://") && address.size() > 8);
    return web && std::ranges::none_of(address, [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

LinkOpener& Replacement() {
    static LinkOpener opener;
    return opener;
}

}  // namespace

void SetLinkOpener(LinkOpener opener) { Replacement() = std::move(opener); }

bool OpenLink(std::string_view address) {
    if (!IsWebAddress(address)) {
        LogError("Only http and https addresses can be opened, not \"{}\"", address);
        return false;
    }
    std::string argument(address);
    if (Replacement()) return Replacement()(argument);
    char* arguments[] = {const_cast<char*>(kOpener), argument.data(), nullptr};
    pid_t child = 0;
    if (int failure = posix_spawnp(&child, kOpener, nullptr, nullptr, arguments, environ); failure != 0) {
        LogError("Cannot open {}: {} did not start ({})", address, kOpener, std::strerror(failure));
        return false;
    }
    // The opener soon hands over to the browser and ends; waiting for it keeps it from lingering as a zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace engine
