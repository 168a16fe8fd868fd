/*
 * Checks that pooled objects are switched off, kept and handed out again instead of being built
 * anew. Most tests drive a KelvorPrefabPool directly; the first goes through OrdaneNetwork, where
 * view ids are involved too, and the last uses CachedObject for objects that are not networked.
 * Returning an object takes effect in a later frame, so the tests run frames between Destroy and
 * their checks.
 */
#include "game/net/object_pools.h"

#include "engine/scene/scene.h"
#include "tests/game/net/net_test_support.h"

namespace velk {
namespace {

using engine::Object;
using engine::Ref;
using testing::ElementsAre;
using testing::IsEmpty;

class ObjectPoolsTest : public NetTest {
protected:
    std::shared_ptr<KelvorPrefabPool> pool = std::make_shared<KelvorPrefabPool>();
};

TEST_F(ObjectPoolsTest, AReturnedNetworkObjectComesBackAwakeWithNewViewIds) {
    EnterOfflineRoom();
    OrdaneNetwork::SetPrefabPool(pool);
    Ref<Object> first = OrdaneNetwork::Instantiate("test/net_gunner", {}, {});
    RunFrames(1);
    // Drops the lines of the first life, so that the check at the end shows only those of the
    // second.
    Heard();
    OrdaneNetwork::Destroy(first);
    EXPECT_TRUE(first->active());  // handed back a frame later
    RunFrames(1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->active());
    EXPECT_TRUE(first->Get<KelvorCachedObjectBehaviour>()->Reused);
    EXPECT_FALSE(KelvorView::Find(1001));

    Ref<Object> second = OrdaneNetwork::Instantiate("test/net_gunner", engine::Vec3(4, 0, 0), {});
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->position(), engine::Vec3(4, 0, 0));
    // The first life used 1001 and 1002 for the gunner and its turret. Ids move on instead of
    // being reused at once, so the second life starts at 1003.
    EXPECT_EQ(second->Get<KelvorView>()->viewID(), 1003);
    EXPECT_EQ(KelvorView::Find(1003), second->Get<KelvorView>());
    RunFrames(1);
    EXPECT_THAT(Heard(), ElementsAre("net_gunner: wake", "turret: wake", "net_gunner: instantiated by 1",
                                     "net_gunner: start", "turret: start"));
}

TEST_F(ObjectPoolsTest, KeepsAtMost257PerTemplateAndEachObjectOnce) {
    std::vector<Ref<Object>> made;
    for (int i = 0; i < 300; ++i) made.push_back(pool->Instantiate("test/net_gunner", {}, {}));
    // Of the 300 objects 257 are parked under the pool's object and the other 43 are destroyed,
    // which empties their references.
    for (const Ref<Object>& object : made) pool->Destroy(object);
    pool->Destroy(made.front());  // twice in one frame
    RunFrames(1);
    ASSERT_TRUE(engine::FindObject("KelvorLocalPrefabPool"));
    EXPECT_EQ(engine::FindObject("KelvorLocalPrefabPool")->childCount(), 257);
    EXPECT_EQ(std::ranges::count_if(made, [](auto& object) { return bool(object); }), 257);
}

TEST_F(ObjectPoolsTest, PassesOverEntriesDestroyedWhileKept) {
    Ref<Object> kept = pool->Instantiate("test/net_gunner", {}, {});
    pool->Destroy(kept);
    RunFrames(1);
    // Destroys the parked object behind the pool's back; the pool still has its entry and must
    // skip it rather than hand out a dead reference.
    engine::Destroy(kept);
    RunFrames(1);
    Ref<Object> made = pool->Instantiate("test/net_gunner", {}, {});
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->active());
    EXPECT_FALSE(kept);
}

TEST_F(ObjectPoolsTest, ADontRegistrationReplacesOneDestruction) {
    Ref<Object> body = pool->Instantiate("test/net_gunner", {}, {});
    int calls = 0;
    KelvorPrefabPool::Dont(body, [&](Ref<Object> object) {
        ++calls;
        engine::Destroy(object);
    });
    // This call runs the registered callback in place of pooling, so calls stays at 1. The
    // callback's own engine::Destroy is what ends the body, even though the second call pools it.
    pool->Destroy(body);
    pool->Destroy(body);  // the registration is used up: this one pools as usual
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(body);
}

TEST_F(ObjectPoolsTest, PrecachedCopiesSurviveAndAreTakenFirst) {
    pool->Precahce("test/net_gunner");
    pool->Precahce("test/net_gunner");
    EXPECT_EQ(pool->GetCacheCount("test/net_gunner"), 2);
    EXPECT_EQ(pool->GetCacheCount("test/other"), 0);
    // Child 1 is the second of the two parked copies, so the check below also shows that the
    // newest copy is taken first.
    Ref<Object> parked = engine::FindObject("KelvorPrefabPool")->child(1);
    Ref<Object> made = pool->Instantiate("test/net_gunner", {}, {});
    EXPECT_EQ(made.get(), parked.get());
    EXPECT_TRUE(made->active());
    EXPECT_EQ(pool->GetCacheCount("test/net_gunner"), 1);
}

TEST_F(ObjectPoolsTest, FillingThePoolStopsAtTheFirstCopyThatCannotBeMade) {
    EXPECT_EQ(pool->PrecacheUpTo("test/net_gunner", 3), 3);
    // The number is a total to reach, not an amount to add: with 3 copies parked, asking for 2
    // adds and removes nothing and returns 3.
    EXPECT_EQ(pool->PrecacheUpTo("test/net_gunner", 2), 3);
    EXPECT_EQ(pool->PrecacheUpTo("test/missing", 10), 0);
    TakeErrors();
}

TEST_F(ObjectPoolsTest, LocalObjectsReturnAfterTheirDelayAndWakeAgain) {
    Ref<Object> spark = Object::Create("spark");
    spark->Add<NetGunner>();
    Ref<Object> copy = CachedObject::Instantiate(spark, engine::Vec3(1, 0, 0), {});
    RunFrames(1);
    Heard();
    // The delay is 2.5 seconds: at 2.4 the copy is still active, at 2.6 it is back in the pool.
    CachedObject::Destroy(copy, 2.5f);
    RunSeconds(2.4);
    EXPECT_TRUE(copy->active());
    RunSeconds(0.2);
    EXPECT_FALSE(copy->active());
    // Going back to the pool makes no callback; the wake and start lines appear only once the copy
    // is taken again.
    EXPECT_THAT(Heard(), IsEmpty());

    Ref<Object> again = CachedObject::Instantiate(spark, engine::Vec3(2, 0, 0), {});
    EXPECT_EQ(again.get(), copy.get());
    EXPECT_EQ(again->position(), engine::Vec3(2, 0, 0));
    RunFrames(1);
    EXPECT_THAT(Heard(), ElementsAre("spark: wake", "spark: start"));
}

}  // namespace
}  // namespace velk
