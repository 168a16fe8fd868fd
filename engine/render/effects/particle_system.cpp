/*
 * Moves every enabled particle system on once a frame and turns its living particles into quads
 * that face the camera. Enable and Disable keep a system in a shared list, which a frame hook
 * walks to call Simulate. Simulate ages and moves the particles, then emits what the elapsed part
 * of the cycle owes, then rebuilds the bounds. Rate and bursts go through EmitForTime while a
 * direct Emit goes around it; both limit their count before they reach Spawn, which checks none
 * itself. Collect reads the particles without advancing them.
 */
#include "engine/render/effects/particle_system.h"

#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/shader.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr std::uint64_t kEffectsSeed = 7;

// The systems between their Enable and Disable. The pointers own nothing, so a system has to leave
// the list before it is destroyed.
std::vector<ParticleSystem*> simulated;

// Effects draw from a sequence of their own, so that their number never changes the game's chances.
Random& Effects() {
    static Random random(kEffectsSeed);
    return random;
}

// Three colours at life 0.75 give `at` = 1.5, halfway between colours 1 and 2. At life 1 both
// indices are the last one, and an empty list is white.
Color ColorAt(const std::vector<Color>& colors, float life) {
    if (colors.empty()) return kWhite;
    float at = Clamp01(life) * static_cast<float>(colors.size() - 1);
    int below = Clamp(FloorToInt(at), 0, static_cast<int>(colors.size()) - 1);
    int above = std::min(below + 1, static_cast<int>(colors.size()) - 1);
    return Lerp(colors[below], colors[above], at - static_cast<float>(below));
}

void SimulateAll() {
    float seconds = Time::delta();
    // The loop walks a copy, because a change to the list during the pass would invalidate its
    // iterators.
    for (ParticleSystem* system : std::vector<ParticleSystem*>(simulated)) system->Simulate(seconds);
}

const FrameHook simulate(FramePhase::Settle, &SimulateAll);
// Reseeding makes the effects repeat the same random sequence after each reset.
const FrameHook reset(FramePhase::Reset, [] { Effects() = Random(kEffectsSeed); });

}  // namespace

void ParticleSystem::Burst::Describe(Type<Burst>& type) {
    type.Field("time", &Burst::time).Field("count", &Burst::count);
}

void ParticleSystem::Describe(Type<ParticleSystem>& type) {
    type.Base<Renderer>()
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("rate", &ParticleSystem::rate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size)
        .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Field("colorOverLife", &ParticleSystem::colorOverLife)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("spread", &ParticleSystem::spread)
        .Field("radius", &ParticleSystem::radius)
        .Field("space", &ParticleSystem::space)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Message("Play", &ParticleSystem::Play)
        .Message("Stop", &ParticleSystem::Stop);
}

// A pool's reuse wakes it again, and the effect then starts over.
void ParticleSystem::Wake() {
    if (!playOnAwake) return;
    Clear();
    // Play returns at once while this is set, so without the line a system reused in the middle of
    // a cycle would not start over.
    playing = false;
    Play();
}

void ParticleSystem::Enable() {
    Renderer::Enable();
    simulated.push_back(this);
}

void ParticleSystem::Disable() {
    Renderer::Disable();
    std::erase(simulated, this);
}

void ParticleSystem::Play() {
    if (playing) return;
    playing = true;
    cycleTime = 0;
    owedParticles = 0;
    // A window leaves out its start, so one from 0 would miss these bursts; the negative start
    // also keeps the rate out of it.
    EmitForTime(-1, 0);  // bursts at time 0
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    bounds = {};
}

void ParticleSystem::Emit(int count) {
    // This is negative when maxParticles was lowered below the number alive. The inner max keeps
    // the upper bound of the clamp from falling below its lower one.
    int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    Spawn(std::clamp(count, 0, std::max(room, 0)));
}

void ParticleSystem::Spawn(int count) {
    // In world space the object's pose is applied once, at birth, so particles stay behind when it
    // moves. In local space they start about the origin and ToWorld applies the object later, so
    // they follow it.
    Quat facing = space == Space::World ? object()->rotation() : Quat{};
    Vec3 origin = space == Space::World ? object()->position() : Vec3{0};
    // At 180 degrees the cosine is -1 and z below spans -1 to 1, the whole sphere; at 90 it spans
    // 0 to 1, and at 0 every direction is +z.
    float cone = Clamp(spread, 0, 180) * kDegToRad;
    for (int index = 0; index < count; ++index) {
        Random& random = Effects();
        // A direction evenly spread over the cap of the cone about +z.
        float z = 1 - random.Fraction() * (1 - std::cos(cone));
        float turn = random.Fraction() * 2 * kPi;
        // The max keeps a rounding error near the pole from giving sqrt a negative number.
        float across = std::sqrt(std::max(0.f, 1 - z * z));
        Vec3 direction = facing * Vec3{across * std::cos(turn), across * std::sin(turn), z};
        Particle particle;
        particle.position = origin + facing * (random.InsideUnitSphere() * radius);
        particle.velocity = direction * random.Range(speed.x, speed.y);
        // Collect divides the age by this, so it must stay above 0.
        particle.lifetime = std::max(random.Range(lifetime.x, lifetime.y), 1e-3f);
        particle.size = random.Range(size.x, size.y);
        particles_.push_back(particle);
    }
}

// Emits what the rate and the bursts owe for the time of a cycle after `from` up to `to`.
void ParticleSystem::EmitForTime(float from, float to) {
    // One share scales the rate, the bursts and the limit: at 0.5 a burst of 10 asks for 5, and
    // with maxParticles at 1000 this emission stops at 500 alive.
    double share = std::max(Quality::current().particles, 0.f);
    int limit = Narrow(std::max(maxParticles, 0) * share);
    double wanted = 0;
    for (const Burst& burst : bursts) {
        // With `from` left out and `to` included, a burst on the seam between two frames fires
        // once.
        if (burst.time > from && burst.time <= to) wanted += std::nearbyint(burst.count * share);
    }
    if (from >= 0) {
        // At a rate of 10 and 60 frames a second each call adds about 0.17, so roughly every sixth
        // call emits one particle.
        owedParticles += std::max(rate, 0.f) * share * (to - from);
        double whole = std::floor(owedParticles);
        wanted += whole;
        owedParticles -= whole;
    }
    // Particles beyond the limit are dropped, not owed: `owedParticles` has already given them up,
    // so no backlog bursts out when room returns.
    Spawn(Narrow(std::clamp<double>(wanted, 0, std::max(limit - static_cast<int>(particles_.size()), 0))));
}

void ParticleSystem::Simulate(float seconds) {
    Vec3 fall = kDown * (gravity * kGravity * seconds);
    bounds = {};
    std::erase_if(particles_, [&](Particle& particle) {
        particle.age += seconds;
        if (particle.age >= particle.lifetime) return true;
        particle.velocity += fall;
        particle.position += particle.velocity * seconds;
        return false;
    });
    // Emission follows the movement, so new particles keep age 0 and their starting place until
    // the next call.
    if (playing && seconds > 0) {
        // A duration of 0 would keep the loop below from ever ending.
        float cycle = std::max(duration, 1e-3f);
        float from = cycleTime, to = cycleTime + seconds;
        // A long frame can cross several cycles. With a cycle of 1, a start at 0.9 and 1.25
        // seconds elapsed, the windows are 0.9 to 1, the instant 0, 0 to 1, the instant 0 again,
        // and last 0 to 0.15.
        while (to >= cycle && loop) {
            EmitForTime(from, cycle);
            to -= cycle;
            from = -1;
            EmitForTime(from, 0);
            from = 0;
        }
        // Only a system that does not loop still has `to` past the end here. It emits up to the
        // end of its cycle and stops, while its living particles fly on.
        if (to >= cycle) {
            EmitForTime(from, cycle);
            playing = false;
        } else {
            EmitForTime(from, to);
        }
        cycleTime = std::min(to, cycle);
    }
    // A corner lies about 0.71 of the size from its quad's centre, so padding by the whole size
    // holds the quad however it turns to a camera.
    float largest = std::max({size.x, size.y, 0.f}) * std::max({sizeOverLife.x, sizeOverLife.y, 0.f});
    for (const Particle& particle : particles_) bounds.Include(particle.position);
    if (!bounds.empty()) {
        bounds.min -= Vec3{largest};
        bounds.max += Vec3{largest};
    }
}

Vec3 ParticleSystem::ToWorld(Vec3 position) const {
    return space == Space::World ? position : object()->ToWorld(position);
}

Bounds ParticleSystem::worldBounds() {
    return space == Space::World ? bounds : TransformBounds(bounds, object()->worldMatrix());
}

void ParticleSystem::Collect(const Camera& camera, std::vector<render::Draw>& draws) {
    Material* material = MaterialFor(0);
    if (particles_.empty() || !material) return;
    Vec3 eye = camera.object()->position();
    std::vector<const Particle*> order;
    for (const Particle& particle : particles_) order.push_back(&particle);
    // Blending depends on the order, so these quads go farthest first. Other materials keep the
    // order of emission.
    if (material->shader()->blend() == Shader::Blend::Transparent) {
        std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
            return LengthSquared(ToWorld(a->position) - eye) > LengthSquared(ToWorld(b->position) - eye);
        });
    }
    Vec3 right = camera.object()->right(), up = camera.object()->up();
    std::vector<Vec3> positions;
    std::vector<Vec2> uv;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> indices;
    for (const Particle* particle : order) {
        float life = particle->age / particle->lifetime;
        float half = particle->size * Lerp(sizeOverLife.x, sizeOverLife.y, life) / 2;
        Vec3 center = ToWorld(particle->position);
        Color32 color = Color32::From(ColorAt(colorOverLife, life));
        auto base = static_cast<std::uint32_t>(positions.size());
        // Each corner gives both the position and the uv: (-1, 1) becomes uv (0, 1).
        for (const Vec2& corner : {Vec2{-1, -1}, Vec2{-1, 1}, Vec2{1, 1}, Vec2{1, -1}}) {
            positions.push_back(center + (right * corner.x + up * corner.y) * half);
            uv.push_back((corner + 1.f) / 2.f);
            colors.push_back(color);
        }
        for (std::uint32_t corner : {0, 1, 2, 2, 3, 0}) indices.push_back(base + corner);
    }
    if (!mesh) mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetUv(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
    // ToWorld has already placed the vertices, hence the identity matrix.
    draws.push_back({mesh.get(), 0, material, Mat4{1}, worldBounds(), true});
}

}  // namespace engine
