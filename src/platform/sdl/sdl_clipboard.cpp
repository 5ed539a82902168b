/*
 * Hands the text to SDL's clipboard; a refusal is logged with SDL's reason and returned as false.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "core/console.h"

namespace bw {

bool SdlClipboard::setText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    console::log(std::string("clipboard: the text could not be put there: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace bw
