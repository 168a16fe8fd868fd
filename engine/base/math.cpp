/*
 * Does the vector, angle and rotation arithmetic and reads colours from hex text. Angles pass
 * between the functions in degrees and become radians just around the trigonometric and glm calls.
 * Normalized turns a vector too short to have a direction into exactly zero, and the rotation
 * builders compare with that exact zero to choose a fallback instead of dividing by nothing. The
 * angle helpers build on each other: LerpAngle uses DeltaAngle, which uses Repeat.
 */
#include "engine/base/math.h"

#include <charconv>

namespace engine {
namespace {

constexpr float kTinyLength = 1e-5f;

Vec3 AnyPerpendicular(Vec3 direction) {
    // The cross product of nearly parallel vectors loses its direction, so a steep `direction` is
    // crossed with kForward instead of kUp.
    return Normalized(glm::cross(std::abs(direction.y) < 0.9f ? kUp : kForward, direction));
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t bits = 0;
    // Parsing stops at the first character that is no hex digit, so "12G456" ends early and is
    // refused.
    if (std::from_chars(text.begin(), text.end(), bits, 16).ptr != text.end()) return std::nullopt;
    // Six digits get an opaque alpha: FF8000 becomes FF8000FF.
    if (text.size() == 6) bits = bits << 8 | 0xFF;
    return FromBytes(bits >> 24, bits >> 16 & 0xFF, bits >> 8 & 0xFF, bits & 0xFF);
}

Quat Slerp(Quat from, Quat to, float t) { return glm::normalize(glm::slerp(from, to, Clamp01(t))); }

// Takes the short way round and does not wrap the result: halfway from 350 to 10 is 360.
float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    float distance = glm::distance(from, to);
    // The zero test matters for a negative `maxStep`, which moves away from `to` and would
    // otherwise divide by zero.
    return distance <= maxStep || distance == 0 ? to : from + (to - from) * (maxStep / distance);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    return angle <= maxDegrees || angle == 0 ? to : Slerp(from, to, maxDegrees / angle);
}

float Repeat(float value, float length) {
    // For -30 and 360 the floor is -1, which gives 330. Rounding can land on or just past an end,
    // so the clamp keeps the result within 0..length, and `length` itself can come out.
    return length > 0 ? Clamp(value - std::floor(value / length) * length, 0, length) : 0;
}

float DeltaAngle(float from, float to) {
    float delta = Repeat(to - from, 360);
    // From 10 to 350 Repeat gives 340, which becomes -20; exactly 180 stays positive.
    return delta > 180 ? delta - 360 : delta;
}

Vec2 Normalized(Vec2 vector) { return Vec2(Normalized(Vec3(vector, 0))); }

Vec3 Normalized(Vec3 vector) {
    float length = glm::length(vector);
    return length > kTinyLength ? vector / length : Vec3{};
}

Vec3 ClampLength(Vec3 vector, float maxLength) {
    return LengthSquared(vector) > maxLength * maxLength ? Normalized(vector) * maxLength : vector;
}

bool IsFinite(Vec3 vector) { return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z); }

float Angle(Vec3 from, Vec3 to) {
    float sine = glm::length(glm::cross(from, to));
    float cosine = glm::dot(from, to);
    // Both terms carry the product of the two lengths, so the inputs need not be normalized.
    return sine == 0 && cosine == 0 ? 0 : std::atan2(sine, cosine) * kRadToDeg;
}

float Angle(Quat from, Quat to) {
    constexpr float kSameRotation = 1 - 1e-6f;
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle, hence the doubling below.
    float cosine = std::abs(glm::dot(from, to));
    return cosine > kSameRotation ? 0 : 2 * std::acos(cosine) * kRadToDeg;
}

Quat Euler(Vec3 degrees) {
    Vec3 radians = degrees * kDegToRad;
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) * glm::angleAxis(radians.z, kForward);
}

Vec3 EulerAngles(Quat rotation) {
    constexpr float kGimbalLock = 1e-4f;
    glm::mat3 axes = glm::mat3_cast(rotation);
    float level = std::hypot(axes[2].x, axes[2].z);
    // With the forward axis almost vertical, y and z turn about the same line, so the whole turn
    // goes into y and z stays 0. Pitch comes out within -90..90 before wrapping, so Euler(120, 0,
    // 0) reads back as 60, 180, 180.
    Vec3 radians{std::atan2(-axes[2].y, level), std::atan2(-axes[0].z, axes[0].x), 0};
    if (level > kGimbalLock) {
        radians.y = std::atan2(axes[2].x, axes[2].z);
        radians.z = std::atan2(axes[0].y, axes[1].y);
    }
    auto wrap = [](float angle) {
        constexpr float kRoundingNoise = 1e-4f;
        float degrees = angle * kRadToDeg;
        // Noise just below zero becomes 0 rather than almost 360, while -30 becomes 330.
        return degrees < -kRoundingNoise ? degrees + 360 : std::max(0.f, degrees);
    };
    return {wrap(radians.x), wrap(radians.y), wrap(radians.z)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 direction = Normalized(axis);
    return direction == Vec3{} ? Quat{} : glm::angleAxis(degrees * kDegToRad, direction);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3{}) return {};
    Vec3 right = Normalized(glm::cross(up, forward));
    // `up` runs along `forward` and cannot settle the roll, so the direct turn from kForward is
    // used.
    if (right == Vec3{}) return FromToRotation(kForward, forward);
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    Vec3 axis = Normalized(glm::cross(from, to));
    // Parallel vectors have no cross product. For equal directions the angle is 0 and the axis is
    // irrelevant; for opposite ones a half turn about any perpendicular works.
    return AngleAxis(Angle(from, to), axis == Vec3{} ? AnyPerpendicular(from) : axis);
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    // Scaling the columns applies the scale along the object's own axes, before rotation and
    // translation.
    glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

}  // namespace engine
