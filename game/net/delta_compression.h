#pragma once

#include "engine/base/value.h"

/// What makes the state stream of a networked object cheap: near-equality of values, so that an object whose state did
/// not change sends nothing, and delta compression, so that an object sends only the values that changed since its last
/// full update. A view's content is an array: its id, a flag for compression, the positions whose null is a real null,
/// then the values that its observed components wrote.
namespace velk {

// Positions in a view's content.
inline constexpr std::size_t SyncViewId = 0;
inline constexpr std::size_t SyncCompressed = 1;
inline constexpr std::size_t SyncNullValues = 2;
inline constexpr std::size_t SyncFirstValue = 3;

/// Within the facade's precisions; values of different kinds never are.
bool AlmostEquals(const engine::Value& current, const engine::Value& previous);
/// Of whole contents: both absent, or equally long and near-equal at every position.
bool AlmostEquals(const engine::Array* last, const engine::Array* current);

/// What to send for `current` after `previous` (both full): `current` itself, a compressed array, or null when nothing
/// changed.
engine::Value DeltaCompressionWrite(const engine::Array* previous, const engine::Array& current);
/// The full content behind `incoming`, or null when it is compressed and no full one came before, or does not fit it.
engine::Value DeltaCompressionRead(const engine::Array* last, const engine::Array& incoming);

}  // namespace velk
