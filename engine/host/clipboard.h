#pragma once

#include <string>
#include <string_view>

/// The system's clipboard while a window is up; without one, a clipboard of this process.
namespace engine::Clipboard {

std::string text();
void SetText(std::string_view text);

}  // namespace engine::Clipboard
