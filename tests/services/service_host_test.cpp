#include "services/service_host.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"

namespace services {
namespace {

TEST(ServiceHostTest, TheEmbeddedServicesStartOnAFreeLoopbackPortAndStop) {
    engine::TemporaryFolder folder;
    ServiceOptions options = EmbeddedServiceOptions(folder.path() / "services");
    EXPECT_EQ(options.listenAddress, "127.0.0.1");
    EXPECT_TRUE(options.console);
    std::unique_ptr<ServiceHost> first = ServiceHost::Start(options);
    ASSERT_TRUE(first);
    std::unique_ptr<ServiceHost> second = ServiceHost::Start(EmbeddedServiceOptions(folder.path() / "other"));
    ASSERT_TRUE(second);
    EXPECT_GT(first->backend().port(), 0);
    EXPECT_NE(first->backend().port(), second->backend().port());
    EXPECT_EQ(first->backend().address(), "http://127.0.0.1:" + std::to_string(first->backend().port()) + "/");
    // Without a key of its own, each data folder keeps one.
    EXPECT_NE(first->backend().signingKey(), second->backend().signingKey());
    std::string key = first->backend().signingKey();
    first->Stop();
    first->Stop();
    first = ServiceHost::Start(options);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->backend().signingKey(), key);
}

}  // namespace
}  // namespace services
