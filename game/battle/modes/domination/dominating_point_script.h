#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Light;
class Material;
class MeshRenderer;
}  // namespace engine

/// A point of a domination map that a team captures by standing on it. The master decides the captures from the
/// pawns that he sees on it and tells every client through the battle call channel; this component shows the
/// holder's colour. Its parent carries the map item whose id names the point on the network.
namespace velk {

class PlayerScript;

class DominatingPointScript : public engine::Component {
public:
    static void Describe(engine::Type<DominatingPointScript>& type);

    void Update() override;

    /// Applies a new holder, -1 for none, as the master decided it.
    void ChangeTeam(int newTeam);

    /// The holding team, -1 while neutral.
    int teamCaptured() const { return _teamCaptured - 1; }
    /// The id that names the point on the network: that of its parent's map item.
    int pointId() const;
    /// Whether a capture is running on this client's clock.
    bool capturing() const { return static_cast<bool>(_dominant); }

    int index = 0;  // the point's place on the HUD
    engine::Ref<engine::MeshRenderer> dominatingPointRenderer;
    engine::Ref<engine::Light> light, light2;
    float radius = 1.5f;  // across the ground, of the ground that counts as on the point

private:
    void CheckPawnsOnPoint();
    void TryCapture(PlayerScript& pawn);
    /// This client decides the captures: it is the master, or plays alone.
    static bool Decides();

    int _teamCaptured = 0;  // holder + 1; 0 while neutral
    float _dist = 2;        // of the capturer from the point when its capture began
    float _dominatingEnd = 0;
    engine::Ref<PlayerScript> _dominant;
    float _disabledTime = 0;
    std::shared_ptr<engine::Material> _overrideMaterial;
};

}  // namespace velk
