#pragma once

#include "engine/base/value.h"

namespace engine {

/// Resolves `use`, `with`, `params`, `override`, `each` and the registered keys, so that only plain objects remain.
/// Faults are logged and the faulty piece is left out.
Value ExpandNode(const Value& node);

}  // namespace engine
