#pragma once

#include <string>
#include <string_view>

/// The device's small key-value store, kept in the data folder. A key holds a whole number, a float or a text; asked
/// for as another kind it gives the fallback. Changes are written at the end of their frame and at exit, always by
/// replacing the whole file, so that a crash leaves the old file or the new one. A damaged file is set aside with a
/// warning, and the game starts with the defaults.
namespace engine::Preferences {

bool Has(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetText(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetText(std::string_view key, std::string_view value);
void Delete(std::string_view key);
void DeleteAll();

/// Writes the file now when something changed since it was last written.
void Save();

}  // namespace engine::Preferences
