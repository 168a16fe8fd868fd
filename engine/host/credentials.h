#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// The device's protected store for secrets such as the guest login secret: a file in the data folder that only its
/// owner may read, written at once on every change. Nothing of it is ever logged.
namespace engine::Credentials {

std::optional<std::string> Get(std::string_view key);
void Set(std::string_view key, std::string_view secret);
void Delete(std::string_view key);

/// Where the store's file was put aside when it could not be read (no JSON object of texts, or too large to be one),
/// so that whoever signs in can say so and let the player choose, rather than make a new account unasked. Told once
/// for each reading of a data folder.
std::optional<std::filesystem::path> TakeDamagedCopy();

}  // namespace engine::Credentials
