#pragma once
// Where the homes screen puts things, in canvas points: title, selector, the add
// form (labels above their fields, "Enviar" below), the current home and the home
// rows of the choose section, and the delete-all button. Everything stays above
// the bottom bar, whose top edge is at 1160 at the highest.
#include <cstddef>

namespace zelvo::homes::layout {

inline constexpr float kTituloY = 34;
inline constexpr float kSelectorX = 60, kSelectorY = 112, kSelectorW = 600, kSelectorH = 64;

// The section's card and its header.
inline constexpr float kTarjetaX = 30, kTarjetaY = 204, kTarjetaW = 660;
inline constexpr float kCabeceraY = 226;

// Add form.
inline constexpr float kCampoX = 60, kCampoW = 600, kCampoH = 62;
inline constexpr float kEtiquetaY[3] = {290, 400, 510};
inline constexpr float kCampoY[3] = {324, 434, 544};
inline constexpr float kEnviarY = 636, kEnviarW = 215, kEnviarH = 59;
inline constexpr float kFinAnadir = 720;

// Choose section.
inline constexpr float kActualX = 50, kActualY = 278, kActualW = 620;
inline constexpr float kTextoX = 66;
inline constexpr float kBandaH = 50;
// Home rows keep their height; more than fit above the bar scroll.
inline constexpr float kFilaAlto = 84;
inline constexpr float kLetraFilaMin = 20;  // a long row text shrinks to this, then is cut
inline constexpr float kBorrarW = 130;
inline constexpr float kListaFin = 1150;

// Delete-all section.
inline constexpr float kEliminarY = 300, kEliminarW = 260, kEliminarH = 64;
inline constexpr float kFinEliminar = 400;

}  // namespace zelvo::homes::layout
