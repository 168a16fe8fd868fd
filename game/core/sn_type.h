#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

/// The network or login kind: which platform signed the player in. The numbers travel to the backend.
enum class snType : std::int32_t {
    none = 0,
    steam = 1,
    vk = 2,
    ok = 3,
    fb = 4,
    mm = 5,
    gpg = 6,
    mobile = 7,
    ios = 8,
    apple = 9
};

/// The kind's name as the backend's "snt" field has it.
std::string_view SnTypeName(snType type);

}  // namespace velk
