#pragma once

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

/// The register of the menu scene's small preview rooms, one per kind of thing previewed (a character, a weapon
/// skin, an item, a charm, gloves), each with a marker where the one shared preview camera stands to draw it into a
/// square picture. A screen puts its model into the room of its kind, moves the camera there and shows the picture.
namespace velk {

class RenderTextureRoom : public engine::Component {
public:
    enum class CameraPreviewType { character = 0, weaponSkin = 1, item = 2, breloque = 3, gloves = 4, none = 99 };

    struct CameraPreviewStruct {
        static void Describe(engine::Type<CameraPreviewStruct>& type);
        CameraPreviewType PreviewType = CameraPreviewType::character;
        engine::Ref<engine::Object> PreviewRoom;      // holds the model; screens turn it
        engine::Ref<engine::Object> CameraTransform;  // where the camera stands
    };

    static constexpr int kPictureSize = 1000;

    static void Describe(engine::Type<RenderTextureRoom>& type);
    static engine::Ref<RenderTextureRoom> Instance();

    engine::Ref<engine::Camera> _camera;
    std::vector<CameraPreviewStruct> _previewStruct;

    engine::Ref<engine::Camera> GetCamera() const { return _camera; }
    /// The first room of that kind; an empty record, with an error logged, when there is none.
    CameraPreviewStruct GetPreviewStruct(CameraPreviewType previewType) const;
    /// The same look-up: the number is a kind, not a place in the list.
    CameraPreviewStruct GetPreviewStruct(int previewIndex) const;
    engine::Ref<engine::Object> GetPreviewRoom(CameraPreviewType previewType) const;
    /// Where the camera stands for that kind and the room that holds its model; false, with both left as they
    /// were, without such a room.
    bool GetPreviewRoomAndCameraPosition(CameraPreviewType previewType, engine::Vec3& cameraPosition,
                                         engine::Ref<engine::Object>& cameraRoom) const;
    /// The same look-up by a kind's number.
    bool GetPreviewRoomAndCameraPosition(int roomIndex, engine::Vec3& cameraPosition,
                                         engine::Ref<engine::Object>& cameraRoom) const;
    /// What the camera draws.
    std::shared_ptr<engine::Texture> picture() const;

    void Wake() override;
    void Destroy() override;

private:
    std::shared_ptr<engine::RenderTexture> _picture;
};

}  // namespace velk
