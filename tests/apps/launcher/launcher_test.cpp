/*
 * Starts the game over a temporary data folder and reads the record that tells the client where
 * its services are. Without a server, the record names services running inside the process, and
 * the test signs in to them and logs in to realtime with the token it got. With a server, the
 * record is filled from the options alone.
 */
#include "apps/launcher/launcher.h"

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/host/data_folder.h"
#include "engine/host/http.h"
#include "game/backend/service_start.h"
#include "services/wire/reply_container.h"
#include "services/wire/signature.h"
#include "tests/services/service_login.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class LauncherTest : public SceneTest {
protected:
    // This body runs before the fields are destroyed, so the services have stopped by the time
    // their temporary folder is removed.
    ~LauncherTest() override {
        StopServices();
        engine::SetDataFolder(original);
    }

    std::filesystem::path original = engine::DataFolder();
    engine::TemporaryFolder folder;
};

TEST_F(LauncherTest, TheRecordNamesTheServicesStartedInsideTheProcess) {
    ASSERT_TRUE(StartGame({.dataDir = folder.path().string()}));
    // A copy, because the address and port are needed again after StopServices has set the
    // record's port back to 0.
    ServiceStart start = GetServiceStart();
    EXPECT_EQ(start.realtimeHost, "127.0.0.1");
    ASSERT_GT(start.realtimePort, 0);
    // The backend and the realtime service share one port.
    EXPECT_EQ(start.backendAddress, "http://127.0.0.1:" + std::to_string(start.realtimePort) + "/");
    // The key that the embedded backend keeps in the data folder, which signs what it answers.
    std::optional<std::string> kept = engine::ReadFile(folder.path() / "services" / "signing_key");
    ASSERT_TRUE(kept);
    EXPECT_EQ(start.signingKey, engine::Trim(*kept));
    services::BackendLogin login = services::SignInAt("127.0.0.1", start.realtimePort, start.signingKey, "u1");
    ASSERT_FALSE(login.token.empty());
    EXPECT_EQ(
        services::RealtimeLoginAt(start.realtimeHost, start.realtimePort, services::LoginText(login.id, login.token)),
        std::to_string(login.id));

    StopServices();
    EXPECT_EQ(GetServiceStart().realtimePort, 0);
    // An empty token is how a failed sign-in shows here: nothing answers at the old port any more.
    EXPECT_TRUE(services::SignInAt("127.0.0.1", start.realtimePort, start.signingKey, "u1").token.empty());
}

TEST_F(LauncherTest, WithAServerTheRecordNamesItAndNothingStarts) {
    // The key is given in capitals and the record holds it in small letters.
    ASSERT_TRUE(StartGame({.dataDir = folder.path().string(),
                           .server = "example.org:9000",
                           .signingKey = "00112233445566778899AABBCCDDEEFF"}));
    const ServiceStart& start = GetServiceStart();
    EXPECT_EQ(start.backendAddress, "http://example.org:9000/");
    EXPECT_EQ(start.realtimeHost, "example.org");
    EXPECT_EQ(start.realtimePort, 9000);
    EXPECT_EQ(start.signingKey, "00112233445566778899aabbccddeeff");
    // The embedded services would have made this folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "services"));

    // Without the server's key, no request it would take could be made.
    EXPECT_FALSE(StartGame({.dataDir = folder.path().string(), .server = "example.org:9000"}));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("--signing-key")));
}

}  // namespace
}  // namespace velk
