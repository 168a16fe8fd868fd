// A view handed from one client to another: the new owner hears it, and only the client that simulates a view may
// hand it on.
#include "game/net/networking_peer_base.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

TEST_F(RealtimePeerTest, AViewChangesOwnerOnlyAtTheWordOfTheClientThatSimulatesIt) {
    ConnectAndJoin();
    Member& other = Join("8");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    int otherActor = OrdaneNetwork::otherPlayers().front()->ID();
    Ref<KelvorView> view = MakeCrate(5, ViewSynchronization::Unreliable)->object()->Get<KelvorView>();
    ASSERT_TRUE(view->isMine());  // the room's, run by the master

    // The other may not take what he does not simulate.
    auto transfer = [](int viewId, int owner) { return Value(Table{{Key(0), viewId}, {Key(1), owner}}); };
    other.Send(OrdEvent::OwnershipTransfer, transfer(5, otherActor));
    RunFrames(30);
    EXPECT_EQ(view->ownerId, 0);

    OrdaneNetwork::networkingPeer()->TransferOwnership(*view, otherActor);
    EXPECT_EQ(view->ownerId, otherActor);
    EXPECT_FALSE(view->isMine());
    ASSERT_TRUE(Until([&] {
        std::vector<int> codes = other.Codes();
        return std::ranges::find(codes, static_cast<int>(OrdEvent::OwnershipTransfer)) != codes.end();
    }));

    // Now his, he hands it back.
    other.Send(OrdEvent::OwnershipTransfer, transfer(5, OrdaneNetwork::player()->ID()));
    ASSERT_TRUE(Until([&] { return view->ownerId == OrdaneNetwork::player()->ID(); }));
    EXPECT_TRUE(view->isMine());
}

}  // namespace
}  // namespace velk
