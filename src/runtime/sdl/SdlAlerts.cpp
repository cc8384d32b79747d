/*
 * Logs each alert to the console, with or without a window, and then blocks in SDL's message box
 * unless headless.
 */
#include "runtime/sdl/SdlAlerts.h"

#include <SDL.h>

#include "runtime/ControlEscapes.h"
#include "runtime/sdl/SdlFrontend.h"

namespace rt {

void SdlAlerts::show(const std::string& title, const std::string& message, const std::string& button) {
  console_.line(escapeControls("alert: " + title + ": " + message + " [" + button + "]"));
  if (frontend_.headless()) return;
  // The single button answers both Return and Escape, so the id stored in `pressed` carries no
  // information and is ignored.
  SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
                              button.c_str()};
  SDL_MessageBoxData box{
      SDL_MESSAGEBOX_INFORMATION, frontend_.window(), title.c_str(), message.c_str(), 1, &ok, nullptr};
  int pressed = 0;
  SDL_ShowMessageBox(&box, &pressed);
}

}  // namespace rt
