#pragma once

/// The graphics quality levels by name, and the level that the battle's effects read: the engine's current one as it
/// was when the battle started or the options were last applied.
namespace velk {

struct VelkQuality {
    static constexpr int LOW = 0, MED = 1, HI = 2, ULTRA = 3;
    static inline int cachedLevel = HI;
};

}  // namespace velk
