#pragma once

#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class Mesh;

/// Sparks, smoke and flashes: billboards that are emitted at a rate and in bursts, fly with a speed and gravity, and
/// change size and colour over their life. Its material decides whether they add up or blend. It runs in every
/// frame, drawn or not, and the quality level scales its emission.
class ParticleSystem : public Renderer {
public:
    enum class Space { World, Local };

    struct Burst {
        static void Describe(Type<Burst>& type);

        float time = 0;  // seconds into each cycle
        int count = 10;
    };

    struct Particle {
        Vec3 position;  // in the system's space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
    };

    static void Describe(Type<ParticleSystem>& type);

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;  // seconds of a cycle
    float rate = 10;     // per second
    std::vector<Burst> bursts;
    Vec2 lifetime{1, 1};  // seconds, from and to
    Vec2 speed{5, 5};     // units per second along the emission direction
    Vec2 size{1, 1};      // units
    /// Factors of the size at birth and at death.
    Vec2 sizeOverLife{1, 1};
    /// Spread evenly over the life; the alpha fades too.
    std::vector<Color> colorOverLife{kWhite};
    float gravity = 0;  // multiples of 9.81 units per second squared, downward
    float spread = 25;  // degrees about the forward axis; 180 flies every way
    float radius = 0;   // of the ball they start in
    Space space = Space::World;
    int maxParticles = 1000;

    void Play();
    /// Ends the emission; living particles fly on.
    void Stop();
    void Clear();
    /// At once, whatever the rate. The quality level does not scale it; maxParticles still bounds it.
    void Emit(int count);
    bool isPlaying() const { return playing; }
    bool isAlive() const { return playing || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Moves them on; the frame calls it for every live system.
    void Simulate(float seconds);

    void Wake() override;
    void Enable() override;
    void Disable() override;
    Bounds worldBounds() override;
    void Collect(const Camera& camera, std::vector<render::Draw>& draws) override;

private:
    void Spawn(int count);
    void EmitForTime(float from, float to);
    Vec3 ToWorld(Vec3 position) const;

    std::vector<Particle> particles_;
    bool playing = false;
    float cycleTime = 0;
    double owedParticles = 0;  // fractions of the rate carried to the next frame
    Bounds bounds;             // in the system's space
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
