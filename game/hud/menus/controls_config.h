#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/math.h"
#include "engine/widgets/sprite.h"

/// The stored layout of the on-screen controls, one per screen resolution: each control's place, transparency and
/// size, as the controls' editor leaves them and the battle HUD applies them. A control list is in a fixed order
/// and may have empty places, which neither write nor read an entry.
namespace velk {

class ControlsConfig {
public:
    /// The first word of the current form; earlier records lack it, and their entries their alpha and scale.
    static constexpr std::uint32_t kMagic = 0xCFAA3BCD;

    /// One control as the record keeps it.
    struct Entry {
        std::string name;
        std::int16_t x = 0, y = 0;  // the local position, truncated toward zero
        float alpha = 1;
        float scale = 1;
        bool operator==(const Entry&) const = default;
    };

    /// "controls_" followed by the width and the height in pixels.
    static std::string Key(engine::Vec2Int screen);
    static engine::Bytes Encode(std::span<const Entry> entries);
    /// Thrown when a record is damaged or ends before every control has its entry.
    struct ReadError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// Stores the layout of the controls under the key of the current resolution.
    static void Write(std::span<const engine::Ref<engine::Sprite>> dragControls);
    /// Applies the stored layout of the current resolution; a damaged record keeps what was placed before it failed.
    static void Read(std::span<const engine::Ref<engine::Sprite>> dragControls);
    /// The reading itself, which throws ReadError.
    static void _Read(std::span<const engine::Ref<engine::Sprite>> dragControls);
    /// The same over a record: each present control whose name matches its entry takes it.
    static void Apply(engine::ByteView record, std::span<const engine::Ref<engine::Sprite>> dragControls);
};

}  // namespace velk
