#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/widgets/sprite.h"

/// The battle's minimap: the map from above, centred on the own player and turned with his heading, a dot for every
/// ally, for an enemy only while he fires loudly, an edge mark for those beyond the window, and the markers that the
/// mode rules put there.
namespace velk {

/// The map picture as the window shows it: the part of the world around `center`, turned by `yaw`, `zoom` window
/// units to a world unit. The world's minimap maps a world point (x, z) to its picture from its centre and extent.
class MiniMapPicture : public engine::UiTexture {
public:
    static void Describe(engine::Type<MiniMapPicture>& type);

    void Fill(engine::DrawContext& context) override;

    engine::Vec2 center{0};     // world x, z in the window's middle
    float yaw = 0;              // degrees
    float zoom = 2;             // window units per world unit
    engine::Vec2 mapCenter{0};  // the world x, z at the picture's centre
    engine::Vec2 mapExtent{1};  // world units that the picture spans
};

class MiniMap : public engine::Component {
public:
    /// A marker of the mode rules; an empty sprite name draws the player dot.
    struct Point2D {
        Point2D(std::string spriteName, engine::Vec3 position, engine::Color color)
            : color(color), position(position), spriteName(std::move(spriteName)) {}
        engine::Color color;
        engine::Vec3 position;
        std::string spriteName;
    };

    static void Describe(engine::Type<MiniMap>& type);

    void Wake() override;
    void Update() override;
    /// Takes the world's picture once it has one.
    void RequireMiniMap();
    void DrawPoint(engine::Vec3 position, engine::Color color);

    /// Where a world offset (x, z from the own player) lies in the window, in units with y down, for a player
    /// facing `yaw` degrees.
    static engine::Vec2 WindowOffset(engine::Vec2 offset, float yaw, float zoom);
    /// Whether another player's dot shows: allies always; an enemy while he fires loudly; a spectator also sees
    /// quiet enemies beyond `detector`.
    static bool DotVisible(bool alive, bool ally, bool firedRecently, bool loud, bool spectator, float distance,
                           float detector);

    engine::Ref<MiniMapPicture> tx;
    std::string point = "circle";   // the sprite of a player dot; also every marker's object name
    std::string arrow = "outline";  // the sprite of a player beyond the window's edge
    float detector = 30;
    engine::Ref<engine::Object> teamPointPrefab;
    std::vector<Point2D> customPoints;
    engine::Color monsterColor{1, 0.32f, 0.32f, 1};  // a mission's monsters, which the player must find
    float _maxdist = 0;

private:
    engine::Ref<engine::Sprite> TakeMarker();
    void Place(engine::Sprite& marker, engine::Vec2 offset, engine::Vec3 self, float yaw, float size,
               const std::string& sprite, const std::string& farSprite);
    void MarkMonsters(engine::Vec3 self, float yaw);

    std::vector<engine::Ref<engine::Sprite>> _points;
    int _alloc = 0;
    bool _ready = false;
};

/// A 3D arrow in the world that disappears when the own player comes within `distToHide`.
class PointingArrow : public engine::Component {
public:
    static void Describe(engine::Type<PointingArrow>& type);

    void Update() override;

    float distToHide = 3;
};

}  // namespace velk
