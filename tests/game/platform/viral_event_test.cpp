#include <gmock/gmock.h>

#include "engine/scene/object.h"
#include "game/platform/platform_mobile.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

std::string Field(const httplib::Params& params, const std::string& key) {
    auto found = params.find(key);
    return found == params.end() ? "(none)" : found->second;
}

// A complete event answers at once; an open one is asked of the backend, whose answer becomes the event's state and
// reaches the caller; without a callback nothing is asked.
TEST_F(BackendClientTest, TheViralEventIsAskedOfTheBackendAndItsAnswerCallsBack) {
    ScriptedBackend backend;
    backend.Script({{200, R"({"value": 131071})"}});
    PointAt(backend.address());
    engine::Ref<engine::Object> holder = engine::Object::Create("platform");
    engine::Ref<PlatformMobile> platform = holder->Add<PlatformMobile>();
    std::vector<int> heard;
    IntCallback hear([&](int state) { heard.push_back(state); });

    EXPECT_FALSE(platform->isViralEventDone(0, {}));
    EXPECT_FALSE(platform->isViralEventDone(0, hear));
    EXPECT_TRUE(heard.empty()) << "called back before the backend answered";
    RunSeconds(1.5);
    std::vector<httplib::Params> posts = backend.posts();
    ASSERT_EQ(posts.size(), 1u) << "a question without a callback went out";
    EXPECT_EQ(Field(posts[0], "requestCode"), "906");
    EXPECT_EQ(Field(posts[0], "vid"), "0");
    EXPECT_EQ(Field(posts[0], "value"), "(none)");
    EXPECT_THAT(heard, testing::ElementsAre(131071));
    EXPECT_EQ(platform->getViralEvent(0).state, 131071);

    platform->getViralEvent(0).state = 0x10000;
    EXPECT_TRUE(platform->isViralEventDone(0, {}));
    EXPECT_TRUE(platform->isViralEventDone(0, hear));
    EXPECT_THAT(heard, testing::ElementsAre(131071, 65536));
    RunSeconds(1.5);
    EXPECT_EQ(backend.posts().size(), 1u) << "a complete event was asked for";
    EXPECT_THROW(platform->isViralEventDone(1, hear), std::out_of_range);
    TakeErrors();  // the platform's start looks for the entry scene's agreement, which this scene lacks
}

}  // namespace
}  // namespace velk
