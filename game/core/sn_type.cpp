/*
 * Turns each listed snType into a fixed lowercase name, returned as a view of a string literal
 * that needs no owner.
 */
#include "game/core/sn_type.h"

namespace velk {

std::string_view SnTypeName(snType type) {
    switch (type) {
        case snType::none: return "none";
        case snType::steam: return "steam";
        case snType::vk: return "vk";
        case snType::ok: return "ok";
        case snType::fb: return "fb";
        case snType::mm: return "mm";
        case snType::gpg: return "gpg";
        case snType::mobile: return "mobile";
        case snType::ios: return "ios";
        case snType::apple: return "apple";
    }
    // Reached only by a value outside the cases.
    return {};
}

}  // namespace velk
