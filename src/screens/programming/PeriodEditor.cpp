#include "screens/programming/PeriodEditor.h"

#include "core/Debounce.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "screens/programming/ProgrammeLayout.h"
#include "service/Cloud.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {
constexpr CampoHorario kCampos[] = {CampoHorario::HoraInicio, CampoHorario::MinInicio, CampoHorario::HoraFin,
                                    CampoHorario::MinFin};
}  // namespace

PeriodEditor::PeriodEditor(Context& ctx) : ctx_(ctx) {}

void PeriodEditor::cerrar() {
  grupo_.remove();
  campos_ = {};
  perfil_ = {};
}

void PeriodEditor::abrir(rt::Obj parent, const Periodo& periodo, const std::string& unidad, Acciones acciones) {
  cerrar();
  periodo_ = periodo;
  unidad_ = unidad;
  acciones_ = std::move(acciones);
  rt::Scene& scene = ctx_.rt.scene;
  grupo_ = scene.group(parent);

  programa::cabeceraEntreLineas(scene, grupo_, "Seleccion de Horario ", kTop, 26);
  const float labelsY = kTop + 40;
  textoCentrado(scene, grupo_, rt::TextDesc{"Horario Inicio  ", rt::kSystemFont, 22, 0, labelsY, palette::kTextMuted},
                kButtonsX + kFieldW);
  textoCentrado(scene, grupo_, rt::TextDesc{"Horario Fin ", rt::kSystemFont, 22, 0, labelsY, palette::kTextMuted},
                kButtonsX + 3 * kFieldW);
  // The two halves apart: start on the left, end on the right.
  scene.rect(grupo_, 359, labelsY + 4, 2, kDownY + 53 - labelsY - 4).fill(palette::kLine);

  scene.image(grupo_, "images/4botonesmas.png", kButtonsX, kUpY, 660, 53);
  scene.image(grupo_, "images/4botonesmenos.png", kButtonsX, kDownY, 660, 53);
  for (size_t i = 0; i < std::size(kCampos); ++i) {
    const float x = kButtonsX + float(i) * kFieldW;
    const CampoHorario campo = kCampos[i];
    scene.rect(grupo_, x, kUpY, kFieldW, 53).noFill().onTouch([this, campo](const rt::TouchEvent& e) {
      return alBoton(e, [this, campo] { subirCampo(periodo_, campo); });
    });
    scene.rect(grupo_, x, kDownY, kFieldW, 53).noFill().onTouch([this, campo](const rt::TouchEvent& e) {
      return alBoton(e, [this, campo] { bajarCampo(periodo_, campo); });
    });
  }

  programa::cabeceraEntreLineas(scene, grupo_, "Perfil de Temperatura", kProfileTop, 26);
  scene.image(grupo_, "images/boton_atras.png", 40, kArrowsY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return alBoton(e, [this] { periodo_.perfil = perfilAnterior(periodo_.perfil); });
  });
  scene.image(grupo_, "images/boton_delante.png", 610, kArrowsY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return alBoton(e, [this] { periodo_.perfil = perfilSiguiente(periodo_.perfil); });
  });

  Button atras = dibujarBoton(scene, grupo_, 50, kActionsY, 290, 66, "Atras", botonContorno(), 28);
  atras.face.onTouch([this](const rt::TouchEvent&) {
    // Any touch: the screen rebuilds, removing this editor under the finger.
    if (acciones_.atras) acciones_.atras();
    return true;
  });
  Button confirmar = dibujarBoton(scene, grupo_, 380, kActionsY, 290, 66, "Confirmar", botonPrincipal(), 28);
  confirmar.face.onTouch([this](const rt::TouchEvent& e) {
    if (!acceptTouch(ctx_.g, e)) return true;
    if (periodoValido(periodo_)) {
      if (acciones_.confirmar) acciones_.confirmar(periodo_);
    } else {
      ctx_.notices.aviso(infoNotice(" Horario Incorrecto", {" La hora de inicio debe ser ", " anterior a la hora ",
                                                            " de fin del periodo ", " ", " "}));
    }
    return true;
  });

  dibujarCampos();
  dibujarPerfil();
}

bool PeriodEditor::alBoton(const rt::TouchEvent& e, const std::function<void()>& cambio) {
  if (!acceptTouch(ctx_.g, e)) return true;
  cambio();
  dibujarCampos();
  dibujarPerfil();
  return true;
}

void PeriodEditor::dibujarCampos() {
  rt::Scene& scene = ctx_.rt.scene;
  campos_.remove();
  campos_ = scene.group(grupo_);
  const std::string textos[] = {textoHora(periodo_.horaInicio), textoMinutos(periodo_.minInicio),
                                textoHora(periodo_.horaFin), textoMinutos(periodo_.minFin)};
  for (size_t i = 0; i < std::size(textos); ++i)
    textoCentrado(scene, campos_, rt::TextDesc{textos[i], rt::kAppFont, 94, 0, kFieldsY, palette::kPrimaryDark},
                  kButtonsX + (float(i) + 0.5f) * kFieldW);
}

void PeriodEditor::dibujarPerfil() {
  rt::Scene& scene = ctx_.rt.scene;
  perfil_.remove();
  perfil_ = scene.group(grupo_);
  const int id = periodo_.perfil;
  const auto& names = ctx_.g.nombre_perfil_temperatura;
  const std::string name = size_t(id) < names.size() ? names[size_t(id)] : std::to_string(id);
  const auto value = ctx_.g.perfil_temperatura.find(id);
  const std::string shown = value == ctx_.g.perfil_temperatura.end() ? "--" : value->second + unidad_;
  rt::Obj title = textoAjustado(
      scene, perfil_, rt::TextDesc{"Perfil: " + name, rt::kSystemBoldFont, 28, 0, kArrowsY - 6, palette::kText}, 460);
  title.pos(360 - title.width() / 2, kArrowsY - 6);
  textoCentrado(scene, perfil_,
                rt::TextDesc{"Temperatura: " + shown, rt::kSystemFont, 24, 0, kArrowsY + 32, palette::kTextMuted}, 360);
  scene.image(perfil_, "images/fondorango" + std::to_string(id) + ".png", 250, kArrowsY + 70, 220, 26);
}

}  // namespace zelvo
