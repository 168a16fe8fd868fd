#pragma once

#include <string_view>

/// The graphics quality that a machine starts with, chosen once per installation from a list of machine models
/// (`config/fps.txt`: each model name, one separator character and the level's digit).
namespace velk {

/// The level that the list gives the model, looked up by its first 32 characters; `current` when the list does
/// not name it.
int DetectedQualityLevel(std::string_view list, std::string_view model, int current);

}  // namespace velk
