/*
 * Passes text to and from SDL's clipboard while its video subsystem is initialized, and otherwise
 * keeps it in one static string.
 */
#include "engine/host/clipboard.h"

#include <SDL.h>

namespace engine::Clipboard {
namespace {

std::string& LocalText() {
    static std::string text;
    return text;
}

bool HasSystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::string text() {
    if (!HasSystemClipboard()) return LocalText();
    // SDL allocates this copy, and the caller must release it with SDL_free.
    char* held = SDL_GetClipboardText();
    std::string text = held ? held : "";
    SDL_free(held);
    return text;
}

void SetText(std::string_view text) {
    if (HasSystemClipboard()) {
        SDL_SetClipboardText(std::string(text).c_str());
    } else {
        LocalText() = text;
    }
}

}  // namespace engine::Clipboard
