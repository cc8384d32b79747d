#include "screens/programming/ProfileEditor.h"

#include "core/Debounce.h"
#include "core/Format.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "screens/programming/ProgrammeLayout.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

struct Textos {
  const char* titulo;
  const char* leyenda;
  const char* valor;  // the word of the legend's middle column
  const char* cabeceraValor;
};

const Textos& textos(TipoPerfil tipo) {
  static const Textos termostato{"Seleccion de Perfil de Temperatura",
                                 "Nombre            Temperatura              Color  ", "Temperatura",
                                 "Temperatura Seleccionada"};
  static const Textos persiana{"Seleccion de Perfil de Apertura", "Nombre            Apertura              Color  ",
                               "Apertura", "Apertura Seleccionada"};
  return tipo == TipoPerfil::Persiana ? persiana : termostato;
}

constexpr float kLegendSize = 22;
// The selected profile's value, between its step buttons (220 to 500).
constexpr float kValueW = 264;

NoticeDesc valorDesconocido() {
  return NoticeDesc{.title = "Valor Desconocido",
                    .lines = {" No se ha recibido el valor ", " de este perfil y no se puede ",
                              " guardar. Vuelva a abrir ", " Programar para cargarlo. ", ""},
                    .kind = "a"};
}

}  // namespace

ProfileEditor::ProfileEditor(Context& ctx) : ctx_(ctx) {}

void ProfileEditor::cerrar() {
  grupo_.remove();
  filas_ = {};
  seleccion_ = {};
}

void ProfileEditor::abrir(rt::Obj parent, TipoPerfil tipo, const std::string& unidad, Acciones acciones) {
  cerrar();
  tipo_ = tipo;
  unidad_ = unidad;
  acciones_ = std::move(acciones);
  seleccionado_ = 0;
  cargarValor();
  rt::Scene& scene = ctx_.rt.scene;
  grupo_ = scene.group(parent);
  const Textos& t = textos(tipo_);

  programa::cabeceraEntreLineas(scene, grupo_, t.titulo, kTitleY, 28);
  textoCentrado(scene, grupo_, rt::TextDesc{t.leyenda, rt::kSystemFont, kLegendSize, 0, kLegendY, palette::kTextMuted},
                360);
  dibujarFilas();

  programa::cabeceraEntreLineas(scene, grupo_, "  Nombre del Perfil  Color Asignado", kSelectionY, 22);
  scene.image(grupo_, "images/boton_atras.png", 24, kSelectedY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return alBoton(e, [this] {
      seleccionado_ = perfilAnterior(seleccionado_);
      cargarValor();
    });
  });
  scene.image(grupo_, "images/boton_delante.png", 626, kSelectedY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return alBoton(e, [this] {
      seleccionado_ = perfilSiguiente(seleccionado_);
      cargarValor();
    });
  });

  programa::cabeceraEntreLineas(scene, grupo_, t.cabeceraValor, kValueHeaderY, 22);
  const float buttonsY = kValueY - 6;
  scene.image(grupo_, "images/botones--.png", 20, buttonsY, 200, 90);
  scene.image(grupo_, "images/botones++.png", 500, buttonsY, 200, 90);
  // Touch zones over the circles of the two images.
  struct Zona {
    BotonValor boton;
    float cx, r;
  };
  const Zona zonas[] = {{BotonValor::MenosMin, 20 + 40, 32},
                        {BotonValor::Menos, 20 + 145, 42},
                        {BotonValor::Mas, 500 + 55, 42},
                        {BotonValor::MasMin, 500 + 160, 32}};
  for (const Zona& z : zonas)
    scene.rect(grupo_, z.cx - z.r, buttonsY + 44 - z.r, 2 * z.r, 2 * z.r)
        .noFill()
        .onTouch([this, boton = z.boton](const rt::TouchEvent& e) {
          return alBoton(e, [this, boton] {
            if (valor_) valor_ = pasoValor(tipo_, boton, *valor_);
          });
        });

  Button atras = dibujarBoton(scene, grupo_, 50, kActionsY, 290, 66, "Atras", botonContorno(), 28);
  atras.face.onTouch([this](const rt::TouchEvent&) {
    if (acciones_.atras) acciones_.atras();
    return true;
  });
  Button guardar = dibujarBoton(scene, grupo_, 380, kActionsY, 290, 66, "Guardar", botonPrincipal(), 28);
  guardar.face.onTouch([this](const rt::TouchEvent& e) {
    if (!acceptTouch(ctx_.g, e)) return true;
    if (!valor_) {
      ctx_.notices.aviso(valorDesconocido());
      return true;
    }
    if (acciones_.guardar) acciones_.guardar(seleccionado_, *valor_);
    return true;
  });

  dibujarSeleccion();
}

void ProfileEditor::cargarValor() {
  const auto it = ctx_.g.perfil_temperatura.find(seleccionado_);
  valor_.reset();
  if (it != ctx_.g.perfil_temperatura.end()) valor_ = parseNumber(it->second);
}

bool ProfileEditor::alBoton(const rt::TouchEvent& e, const std::function<void()>& cambio) {
  if (!acceptTouch(ctx_.g, e)) return true;
  cambio();
  dibujarFilas();
  dibujarSeleccion();
  return true;
}

// The columns line up under the legend's words.
void ProfileEditor::dibujarFilas() {
  rt::Scene& scene = ctx_.rt.scene;
  filas_.remove();
  filas_ = scene.group(grupo_);
  const Textos& t = textos(tipo_);
  rt::TextMetrics& m = scene.metrics();
  const std::string legend = t.leyenda;
  const float left = 360 - m.measure(rt::kSystemFont, kLegendSize, legend).width / 2;
  auto widthOf = [&](const std::string& s) { return m.measure(rt::kSystemFont, kLegendSize, s).width; };
  const size_t valueAt = legend.find(t.valor);
  const size_t colourAt = legend.find("Color");
  const float valueCx = left + widthOf(legend.substr(0, valueAt)) + widthOf(t.valor) / 2;
  const float colourCx = left + widthOf(legend.substr(0, colourAt)) + widthOf("Color") / 2;

  const float stripeX = left - 16, stripeW = colourCx + 70 + 16 - stripeX;
  const auto& names = ctx_.g.nombre_perfil_temperatura;
  for (int id = 0; id < 10; ++id) {
    const float y = kRowsY + float(id) * kRowStep;
    if (id == seleccionado_)
      scene.roundedRect(filas_, stripeX, y - 1, stripeW, kRowStep - 1, 8).fill(palette::kPrimarySoft);
    else if (id % 2 == 1)
      scene.rect(filas_, stripeX, y - 1, stripeW, kRowStep - 1).fill(rt::rgb(0xEEF2F8));
    const rt::Color colour = id == seleccionado_ ? palette::kPrimaryDark : palette::kText;
    const std::string name = size_t(id) < names.size() ? names[size_t(id)] : std::to_string(id);
    scene.text(filas_, rt::TextDesc{name, rt::kSystemFont, 22, left, y + 2, colour});
    const auto value = ctx_.g.perfil_temperatura.find(id);
    const std::string shown = value == ctx_.g.perfil_temperatura.end() ? "--" : value->second + " " + unidad_;
    // Clear of the colour on its right (and so of the name on its left), shrunk, then cut.
    const float room = 2 * (colourCx - 70 - valueCx) - 16;
    textoCentradoAjustado(scene, filas_, rt::TextDesc{shown, rt::kSystemFont, 22, 0, y + 2, colour}, valueCx, room, 14);
    scene.image(filas_, "images/fondorango" + std::to_string(id) + ".png", colourCx - 70, y, 140, 29);
  }
}

void ProfileEditor::dibujarSeleccion() {
  rt::Scene& scene = ctx_.rt.scene;
  seleccion_.remove();
  seleccion_ = scene.group(grupo_);
  const auto& names = ctx_.g.nombre_perfil_temperatura;
  const std::string name =
      size_t(seleccionado_) < names.size() ? names[size_t(seleccionado_)] : std::to_string(seleccionado_);
  rt::Obj big = textoAjustado(scene, seleccion_,
                              rt::TextDesc{name, rt::kAppFont, 56, 0, kSelectedY - 2, palette::kPrimaryDark}, 330, 30);
  big.pos(275 - big.width() / 2, kSelectedY + 35 - big.height() / 2);
  scene.image(seleccion_, "images/fondorango" + std::to_string(seleccionado_) + ".png", 480, kSelectedY, 100, 70);
  rt::Obj value = scene.text(seleccion_, ajustado(scene.metrics(),
                                                  rt::TextDesc{(valor_ ? numberText(*valor_) : "--") + unidad_,
                                                               rt::kAppFont, 65, 0, kValueY, palette::kPrimary},
                                                  kValueW, 30));
  value.pos(360 - value.width() / 2, kValueY + 38 - value.height() / 2);
}

}  // namespace zelvo
