/*
 * Checks how preview rooms are looked up by kind, either as the enum or as its number, and what a
 * lookup without a match leaves behind. The test fills the room list by hand, each entry pairing a
 * room with a mark whose position the lookup hands out.
 */
#include "game/inventory_ui/render_texture_room.h"

#include "engine/scene/object.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using Kind = RenderTextureRoom::CameraPreviewType;

class RenderTextureRoomTest : public SceneTest {};

TEST_F(RenderTextureRoomTest, RoomsAreFoundByKindAndTheFirstOfAKindWins) {
    engine::Ref<engine::Object> holder = engine::Object::Create("preview_rooms");
    auto room = [&](const char* name, engine::Vec3 mark) {
        engine::Ref<engine::Object> made = engine::Object::Create(name, holder);
        engine::Object::Create("mark", made)->SetPosition(mark);
        return made;
    };
    engine::Ref<engine::Object> item = room("item", {1, 2, 3});
    engine::Ref<engine::Object> second = room("item_again", {4, 5, 6});
    engine::Ref<engine::Object> charm = room("charm", {7, 8, 9});
    engine::Ref<RenderTextureRoom> rooms = holder->Add<RenderTextureRoom>();
    // The mark is the only child that the helper above gives a room, so the first child is the
    // right one.
    auto mark = [](const engine::Ref<engine::Object>& made) {
        return engine::Ref<engine::Object>(made->childList()[0]);
    };
    rooms->_previewStruct = {
        {Kind::item, item, mark(item)}, {Kind::item, second, mark(second)}, {Kind::breloque, charm, mark(charm)}};
    EXPECT_EQ(RenderTextureRoom::Instance(), rooms);

    EXPECT_EQ(rooms->GetPreviewRoom(Kind::item), item);
    // As a place in the list, 2 would give the charm room, the third entry. As a kind it means
    // item, and the first of the two item rooms is returned.
    EXPECT_EQ(rooms->GetPreviewStruct(2).PreviewRoom, item);  // a kind's number, not a place in the list
    engine::Vec3 position;
    engine::Ref<engine::Object> where;
    EXPECT_TRUE(rooms->GetPreviewRoomAndCameraPosition(Kind::breloque, position, where));
    EXPECT_EQ(position, engine::Vec3(7, 8, 9));
    EXPECT_EQ(where, charm);
    EXPECT_TRUE(rooms->GetPreviewRoomAndCameraPosition(2, position, where));
    EXPECT_EQ(position, engine::Vec3(1, 2, 3));
    EXPECT_EQ(where, item);
    // Takes the errors so far, so that the count at the end covers the failed lookups alone.
    EXPECT_TRUE(TakeErrors().empty());

    // Neither gloves nor character is in the list. Each lookup reports an error, and the second
    // returns false without touching the room passed in, so a caller must check the result before
    // using it.
    EXPECT_FALSE(rooms->GetPreviewRoom(Kind::gloves));
    EXPECT_FALSE(rooms->GetPreviewRoomAndCameraPosition(Kind::character, position, where));
    EXPECT_EQ(where, item) << "left as it was";
    EXPECT_EQ(TakeErrors().size(), 2u);
}

}  // namespace
}  // namespace velk
