/*
 * Keeps the list of preview rooms and the picture that their shared camera draws into. Waking
 * publishes the component through Instance() and ties the camera to a new render texture, which
 * picture() then hands to the screens. The room look-ups all end in one search by kind, so the
 * number overloads and the camera query share its handling of a missing room.
 */
#include "game/inventory_ui/render_texture_room.h"

#include "engine/base/log.h"
#include "engine/render/render_texture.h"
#include "engine/scene/object.h"

namespace velk {
namespace {

engine::Ref<RenderTextureRoom> liveRegister;

}  // namespace

void RenderTextureRoom::CameraPreviewStruct::Describe(engine::Type<CameraPreviewStruct>& type) {
    type.Field("PreviewType", &CameraPreviewStruct::PreviewType)
        .Field("PreviewRoom", &CameraPreviewStruct::PreviewRoom)
        .Field("CameraTransform", &CameraPreviewStruct::CameraTransform);
}

void RenderTextureRoom::Describe(engine::Type<RenderTextureRoom>& type) {
    type.Field("_camera", &RenderTextureRoom::_camera)
        .Needed()
        .Field("_previewStruct", &RenderTextureRoom::_previewStruct);
}

engine::Ref<RenderTextureRoom> RenderTextureRoom::Instance() { return liveRegister; }

void RenderTextureRoom::Wake() {
    liveRegister = this;
    _picture = std::make_shared<engine::RenderTexture>(engine::Vec2Int{kPictureSize, kPictureSize});
    // The camera draws into the picture from here on; without a camera the picture still exists
    // but nothing here draws into it.
    if (_camera) _camera->targetTexture = _picture;
}

void RenderTextureRoom::Destroy() {
    // Cleared only if no other register has taken the place since.
    if (liveRegister.get() == this) liveRegister = {};
}

// Null until Wake has made the picture.
std::shared_ptr<engine::Texture> RenderTextureRoom::picture() const { return _picture ? _picture->texture() : nullptr; }

RenderTextureRoom::CameraPreviewStruct RenderTextureRoom::GetPreviewStruct(CameraPreviewType previewType) const {
    for (const CameraPreviewStruct& room : _previewStruct) {
        if (room.PreviewType == previewType) return room;
    }
    engine::LogError("There is no previewType in array: {}", static_cast<int>(previewType));
    // The empty record's PreviewType still reads as character, its default, so a caller has to
    // tell a miss by the empty references, not by the kind.
    return {};
}

RenderTextureRoom::CameraPreviewStruct RenderTextureRoom::GetPreviewStruct(int previewIndex) const {
    // The number 3 asks for the breloque room wherever it stands in the list; a number that
    // matches no listed kind ends in the same logged error.
    return GetPreviewStruct(static_cast<CameraPreviewType>(previewIndex));
}

engine::Ref<engine::Object> RenderTextureRoom::GetPreviewRoom(CameraPreviewType previewType) const {
    return GetPreviewStruct(previewType).PreviewRoom;
}

bool RenderTextureRoom::GetPreviewRoomAndCameraPosition(CameraPreviewType previewType, engine::Vec3& cameraPosition,
                                                        engine::Ref<engine::Object>& cameraRoom) const {
    CameraPreviewStruct room = GetPreviewStruct(previewType);
    // Only the camera marker decides the result, and the outputs are written after this test. A
    // room with a marker but no PreviewRoom still returns true, with an empty cameraRoom.
    if (!room.CameraTransform) return false;
    cameraPosition = room.CameraTransform->position();
    cameraRoom = room.PreviewRoom;
    return true;
}

bool RenderTextureRoom::GetPreviewRoomAndCameraPosition(int roomIndex, engine::Vec3& cameraPosition,
                                                        engine::Ref<engine::Object>& cameraRoom) const {
    return GetPreviewRoomAndCameraPosition(static_cast<CameraPreviewType>(roomIndex), cameraPosition, cameraRoom);
}

}  // namespace velk
