#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The device's protected store for secrets such as the guest login secret: a file in the data folder that only its
/// owner may read, written at once on every change. Nothing of it is ever logged.
namespace engine::Credentials {

std::optional<std::string> Get(std::string_view key);
void Set(std::string_view key, std::string_view secret);
void Delete(std::string_view key);

}  // namespace engine::Credentials
