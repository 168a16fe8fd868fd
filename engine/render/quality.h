#pragma once

#include <string>
#include <vector>

#include "engine/scene/type.h"

/// The graphics quality levels of config/quality.yaml, 0 being the lowest. The game chooses and stores the level;
/// the drawing layer follows the current one.
namespace engine::Quality {

struct Level {
    static void Describe(Type<Level>& type);

    std::string name;
    /// Of the 3D picture against the window; the interface is always drawn at the window's own.
    float resolutionScale = 1;
    /// The most point lights that light one renderer.
    int pointLights = 4;
    /// Scales the particles' emission and their greatest number.
    float particles = 1;
};

/// Never empty: without the file there is one level of the defaults.
const std::vector<Level>& levels();
/// Starts at the highest.
int level();
/// Clamped to the levels there are.
void SetLevel(int level);
const Level& current();
/// A further scale of the 3D picture that the player chooses, 0.1 to 1, over the level's own; 1 at start.
float pictureScale();
void SetPictureScale(float scale);
/// What the picture is drawn at: the level's scale times the player's, 0.1 to 1.
float drawnScale();

}  // namespace engine::Quality
