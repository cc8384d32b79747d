#pragma once
// Small drawing and touch helpers every screen shares: texts placed by
// their centre or right edge, a font size that fits a width, rounded buttons with
// a label, and the debounce of a button touch.
#include <string>

#include "runtime/Scene.h"
#include "runtime/Touch.h"

namespace zelvo {

struct Globals;

// Colours of a rounded button.
struct ButtonLook {
  rt::Color face;
  rt::Color border;
  rt::Color label;
};
ButtonLook botonPrincipal();  // primary blue, white label
ButtonLook botonSuave();      // pale blue, dark blue label
ButtonLook botonContorno();   // white with a blue outline, blue label
ButtonLook botonPeligro();    // red, white label

struct Button {
  rt::Obj group;  // holds face and label; the face takes the touches
  rt::Obj face;
  rt::Obj label;
};
Button dibujarBoton(rt::Scene& scene, rt::Obj parent, float x, float y, float w, float h, const std::string& label,
                    const ButtonLook& look, float fontSize = 26, const char* font = rt::kSystemBoldFont);

// A text whose horizontal centre is `cx`, or whose right edge is `right`.
rt::Obj textoCentrado(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx);
rt::Obj textoDerecha(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float right);

// A title centred on `cx` with a rule on each side of it, from `left` and up to
// `right`, 14 points clear of the text; returns the title.
rt::Obj tituloEntreLineas(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx, float left, float right,
                          rt::Color line);

// No line drawn on the 720-point canvas shows more bytes than this at any size the
// screens use; a longer text from a reply is cut to it before it is measured.
inline constexpr size_t kLongestDrawnText = 2048;
// `text`, or its first kLongestDrawnText bytes (whole characters) and "…".
std::string acotado(const std::string& text);

// The largest size from `size` down to `minSize`, in steps of 1, at which `text`
// is at most `maxWidth` wide.
float tamanoQueCabe(rt::TextMetrics& metrics, const char* font, float size, float minSize, const std::string& text,
                    float maxWidth);

// The whole text, its size lowered (down to `minSize`) until it is no wider than
// `maxWidth`; a text still too wide at `minSize` is cut with "…".
rt::Obj textoAjustado(rt::Scene& scene, rt::Obj parent, rt::TextDesc desc, float maxWidth, float minSize = 18);

// As textoAjustado, then, if still too wide at `minSize`, cut and ended with "…".
rt::Obj textoQueCabe(rt::Scene& scene, rt::Obj parent, rt::TextDesc desc, float maxWidth, float minSize = 18);

// A screen's full-canvas background and its title centred near the top.
void fondoConTitulo(rt::Scene& scene, rt::Obj parent, const std::string& title);

// `text`, cut and ended with "…" when it is wider than `maxWidth` at that size; a
// few measures of at most kLongestDrawnText bytes each, whatever the text's length.
std::string recortar(rt::TextMetrics& metrics, const char* font, float size, const std::string& text, float maxWidth);

// A button touch is accepted when it ends more than `delayMs` after the last
// accepted touch; it then becomes the last accepted one.
bool aceptarToque(Globals& g, const rt::TouchEvent& e, int64_t delayMs = 100);

// Whether the touch is now inside `obj`'s box; `obj` is placed in canvas points
// (every group above it sits at 0, 0).
bool dentro(const rt::Obj& obj, const rt::TouchEvent& e);

}  // namespace zelvo
