#pragma once

#include <span>
#include <string_view>

/// The backend's schema as the migrations that build it, oldest first. Migration k brings schema version k to k + 1;
/// a released migration is never edited, a change is a new one at the end.
namespace services {

std::span<const std::string_view> SchemaMigrations();

}  // namespace services
