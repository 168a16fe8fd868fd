#include "game/core/friends_list.h"

#include <gmock/gmock.h>

#include "tests/support/scene_test.h"

namespace velk {
namespace {

class FriendsListTest : public SceneTest {};

TEST_F(FriendsListTest, FriendIdsAddRecordsOrChangeTheirTypeAndProfilesFillThem) {
    FriendsList list;
    list.onFriendsIds905("1abc^42^0^43^1^x7^3", 0);  // a bad id and a lone type field are left out
    ASSERT_EQ(list.friends.size(), 2u);
    EXPECT_TRUE(list.isFriend(42));
    EXPECT_EQ(list.GetFriend(42)->uid, "abc");
    EXPECT_FALSE(list.isFriend(43));
    EXPECT_EQ(list.GetFriend(43)->uid, std::nullopt);
    EXPECT_EQ(list.FriendUID("abc"), "abc");

    list.cbLoadProfiles906(R"({"p": [{"id": "42", "name": "Ann", "curchar": "c1", "level": "7"}, {"id": 99}]})");
    EXPECT_EQ(list.GetFriend(42)->name, "Ann");
    EXPECT_EQ(list.GetFriend(42)->level, 7);
    EXPECT_EQ(list.filteredFriends().size(), 1u);

    list.onFriendsIds905("2abc^42", 0);  // known: only its type changes
    EXPECT_EQ(list.friends.size(), 2u);
    EXPECT_FALSE(list.isFriend(42));
    EXPECT_EQ(list.GetFriend(42)->name, "Ann");

    list.AddFriendRecord(43, "Bo", "", 0);  // a second request record
    EXPECT_EQ(list.friends.size(), 3u);
    list.onFriendsIds905("1^43", 0);
    list.AddFriendRecord(43, "Bo", "", 1);  // a confirmed friend is not added again
    EXPECT_EQ(list.friends.size(), 3u);
}

TEST_F(FriendsListTest, AnAnswerAskedBeforeALocalChangeLeavesItsTypeAlone) {
    FriendsList list;
    list.onFriendsIds905("0^42^0^43", 0, list.NumberIdsRequest());
    int underWay = list.NumberIdsRequest();
    list.GetFriend(42)->friendType = 1;  // accepted here while that request was under way
    list.ChangedHere(42);
    list.onFriendsIds905("0^42^1^43", 0, underWay);
    EXPECT_EQ(list.GetFriend(42)->friendType, 1);
    EXPECT_EQ(list.GetFriend(43)->friendType, 1);  // what was not changed here follows the answer
    list.onFriendsIds905("2^42", 0, list.NumberIdsRequest());  // asked after the change: it counts
    EXPECT_EQ(list.GetFriend(42)->friendType, 2);
    list.onFriendsIds905("1^42", 0, list.NumberIdsRequest());  // and so do those after it
    EXPECT_EQ(list.GetFriend(42)->friendType, 1);
}

TEST_F(FriendsListTest, ProfilesLoadInBatchesOfAHundred) {
    FriendsList list;
    std::string answer;
    for (int id = 1; id <= 250; ++id) answer += (id > 1 ? "^" : "") + std::string("1^") + std::to_string(id);
    list.onFriendsIds905(answer, 0);
    ASSERT_EQ(list.friends.size(), 250u);
    EXPECT_EQ(list.NextBatch().size(), 100u);
    EXPECT_EQ(list.NextBatch().size(), 100u);
    std::vector<int> last = list.NextBatch();
    ASSERT_EQ(last.size(), 50u);
    EXPECT_EQ(last.front(), 201);
    EXPECT_TRUE(list.NextBatch().empty());
}

}  // namespace
}  // namespace velk
