#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "tests/support/program_run.h"

/// What the tests of several processes against one velk-server share: the server on a free port with a known
/// signing key, real-clock waits, and the folder of marks through which the processes tell one another how far they
/// are (a mark is a file; its text, when it has one, is what it reports).
namespace services {
class Database;
}

namespace velk {

inline constexpr const char* kSigningKey = "00112233445566778899aabbccddeeff";

/// A loopback TCP port that nothing listens on now; the same number is free for UDP in practice.
int FreePort();

/// Polls the condition on the real clock until it holds; false after `seconds`.
bool Until(const std::function<bool()>& done, double seconds);

/// A script of the test tree, found through the build's link to the tests' content.
std::string TestScript(std::string_view relative);

class Marks {
public:
    const std::filesystem::path& path() const { return folder.path(); }
    bool Has(std::string_view name) const;
    void Set(std::string_view name, std::string_view text = "1") const;
    /// The mark's text, empty when there is none.
    std::string Read(std::string_view name) const;
    /// The names of the marks that begin with the prefix, with the prefix taken off.
    std::vector<std::string> Named(std::string_view prefix) const;

private:
    engine::TemporaryFolder folder;
};

/// The fixture: a velk-server with a data folder of its own, started anew by each test, and the marks.
class ServerProcessesTest : public ::testing::Test {
protected:
    void SetUp() override;
    /// Ends the server as an operator would, so that its own exit (and, in the sanitized build, its leak check) is
    /// seen.
    void TearDown() override;

    /// Starts the server on `port` and, unless told not to, waits until a player can sign in; fails the test otherwise.
    void StartServer(bool untilReady = true);
    /// The server's address for `--server`, or that of a stand-in on another port.
    std::string Address(int at = 0) const;
    /// `velk-drive` on the server (or the stand-in's port) with a data folder of its own, running the script with
    /// the arguments after it.
    std::unique_ptr<BackgroundProgram> Drive(const std::string& script, const std::vector<std::string>& arguments,
                                             const engine::TemporaryFolder& dataFolder, int at = 0) const;
    /// The server's backend database, opened anew, so that it holds what the server has written.
    std::unique_ptr<services::Database> OpenBackend() const;
    /// The first column of the first row that the query finds there; -1 without a row.
    std::int64_t BackendNumber(const std::string& sql) const;

    engine::TemporaryFolder data;
    Marks marks;
    int port = FreePort();
    /// Given to velk-server after the port, the data folder and the key.
    std::vector<std::string> serverArguments;
    std::unique_ptr<BackgroundProgram> server;
};

}  // namespace velk
