/*
 * Runs velk-server and its velk-drive clients as real processes for one test. SetUp starts the
 * server on the fixture's port and waits until a sign-in succeeds; Drive then starts clients
 * against it, Marks carries progress between processes as files in a folder, and the backend
 * helpers read the server's SQLite file directly. TearDown stops the server and expects a clean
 * exit status.
 */
#include "tests/support/server_processes.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "services/backend/database.h"
#include "tests/services/service_login.h"

namespace velk {

int FreePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in the address is still 0, which lets the system choose a free one; getsockname
    // then writes the choice back into the same address, in network byte order.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

bool Until(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tried before the deadline is looked at, so it is called at least once even
    // with 0 seconds.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Marks::Has(std::string_view name) const { return std::filesystem::exists(folder.path() / name); }

void Marks::Set(std::string_view name, std::string_view text) const {
    engine::WriteFile(folder.path() / name, std::string(text));
}

std::string Marks::Read(std::string_view name) const { return engine::ReadFile(folder.path() / name).value_or(""); }

// The order is that of the directory, which is unspecified, so callers must not rely on it. With
// the prefix "done-", a file "done-a" gives "a".
std::vector<std::string> Marks::Named(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) found.push_back(name.substr(prefix.size()));
    }
    return found;
}

void ServerProcessesTest::SetUp() { StartServer(); }

void ServerProcessesTest::TearDown() {
    // A test that has already stopped the server itself leaves started() false and is not checked
    // here. A server that dies by a signal or outlasts the 30 seconds gives -1 and fails.
    if (server && server->started()) EXPECT_EQ(server->Stop(30), 0) << server->Output();
}

void ServerProcessesTest::StartServer(bool untilReady) {
    std::vector<std::string> words{"--port",        std::to_string(port), "--data-dir", data.path().string(),
                                   "--signing-key", kSigningKey};
    words.insert(words.end(), serverArguments.begin(), serverArguments.end());
    // The new process starts before the assignment destroys the old object, so a test that
    // restarts the server must stop the old one first, or both want the same port.
    server = std::make_unique<BackgroundProgram>("velk-server", words);
    ASSERT_TRUE(server->started());
    if (!untilReady) return;
    // A token shows that the server answers requests, which a successful spawn alone does not.
    ASSERT_TRUE(Until([&] { return !services::SignInAt("127.0.0.1", port, kSigningKey, "probe").token.empty(); }, 30))
        << server->Output();
}

std::string ServerProcessesTest::Address(int at) const { return "127.0.0.1:" + std::to_string(at ? at : port); }

std::unique_ptr<BackgroundProgram> ServerProcessesTest::Drive(const std::string& script,
                                                              const std::vector<std::string>& arguments,
                                                              const engine::TemporaryFolder& dataFolder, int at) const {
    std::vector<std::string> words{
        "--server", Address(at), "--signing-key", kSigningKey, "--data-dir", dataFolder.path().string(), script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return std::make_unique<BackgroundProgram>("velk-drive", words);
}

std::string TestScript(std::string_view relative) {
    // The path is that of the running test program, not the working directory. Resolving the
    // test-content link leads into the source tree, and `relative` counts from the folder that
    // holds the link's target.
    std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path();
    return (std::filesystem::canonical(build / "test-content").parent_path() / relative).string();
}

std::unique_ptr<services::Database> ServerProcessesTest::OpenBackend() const {
    return services::Database::Open(data.path() / "backend.sqlite");
}

std::int64_t ServerProcessesTest::BackendNumber(const std::string& sql) const {
    std::unique_ptr<services::Database> database = OpenBackend();
    services::Statement query = database->Prepare(sql);
    // A stored -1 looks the same as a missing row.
    return query.Step() ? query.Int(0) : -1;
}

}  // namespace velk
