#include "screens/programming/ProgrammingScreen.h"

#include <algorithm>

#include "core/Debounce.h"
#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/Ventana.h"
#include "screens/programming/ProgrammeLayout.h"
#include "service/Cloud.h"
#include "service/ProgrammeDay.h"
#include "service/Programmes.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

using namespace programa;

namespace {

constexpr int64_t kDataCheckMs = 200, kFirstDrawMs = 700, kRefreshMs = 4000;
constexpr int64_t kFetchStartMs = 100, kFetchRetryMs = 3500, kAnswerCheckMs = 1000;
constexpr int64_t kDayTapDelayMs = 200;

constexpr const char* kDias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};

constexpr float kTitleY = 30, kModeY = 84, kNoDataY = 130, kPromptY = 252;
constexpr rt::Color kLabelInk = palette::kPrimaryDark;  // reads on every swatch

std::string swatch(int perfil) { return "images/fondorango" + std::to_string(perfil) + ".png"; }

}  // namespace

ProgrammingScreen::ProgrammingScreen(Context& ctx) : ctx_(ctx), periodo_(ctx), perfil_(ctx) {}

void ProgrammingScreen::escenaprincipal() {
  borrarescenaprincipal();
  Datos& d = ctx_.datos;
  rt::Scene& scene = ctx_.rt.scene;
  ctx_.nav.setCurrent(ventana::zelvo);
  estado_actual_ = "normal";
  if (const DeviceType* t = deviceTypeOf(d.tipo_de_dispostivo); t && !t->programmeUnit.empty())
    unidad_ = std::string(t->programmeUnit);

  grupo_ = scene.group(scene.root());
  scene.image(grupo_, "images/color_fondo.png", 0, 0, 720, 1280);
  ctx_.bar.escenaprincipal();
  ndia_ = 1;

  if (d.idzelvo && d.zona) {
    primerDibujo_ = ctx_.rt.timers.after(kFirstDrawMs, [this] { refrescar(); });
    refresco_ = ctx_.rt.timers.every(kRefreshMs, [this] { refrescar(); });
    comprobacion_ = ctx_.rt.timers.every(kDataCheckMs, [this] { comprobarDatos(); });
    return;
  }
  scene.image(grupo_, "images/color_fondo.png", 0, 0, 720, 1280);
  ctx_.notices.aviso(infoNotice("No hay Zelvo Asociado",
                                {" No encontramos ningun dispositivo ", " Zelvo en esta vivienda", " ", " ", " "}));
  ctx_.bar.escenaprincipal();
}

void ProgrammingScreen::borrarescenaprincipal() {
  comprobacion_.cancel();
  primerDibujo_.cancel();
  refresco_.cancel();
  reintento_.cancel();
  borrado_.cancel();
  periodo_.cerrar();
  perfil_.cerrar();
  grupo_.remove();
}

void ProgrammingScreen::reconstruir() {
  borrarescenaprincipal();
  escenaprincipal();
}

bool ProgrammingScreen::programaFijo(const Datos& d) {
  const DeviceType* t = deviceTypeOf(d.tipo_de_dispostivo);
  return t && t->programmeMode;
}

bool ProgrammingScreen::datosListos() const {
  const Datos& d = ctx_.datos;
  if (ctx_.g.ventana != ventana::zelvo || !d.user || !d.tempsel || !d.idzelvo) return false;
  // A type with a fixed programme mode (a blinds controller) carries neither value in
  // its status; its programme is the default one.
  if (programaFijo(d)) return true;
  return d.histe && d.calref;
}

void ProgrammingScreen::comprobarDatos() {
  if (!datosListos()) return;
  reintento_ = ctx_.rt.timers.after(kFetchStartMs, [this] {
    buscarProgramacion();
    reintento_ = ctx_.rt.timers.every(kFetchRetryMs, [this] { buscarProgramacion(); });
  });
  comprobacion_.cancel();
  dibujarTitulo();
}

void ProgrammingScreen::buscarProgramacion() {
  ctx_.programmes.obtener_programacion_y_rangos_temp(ndia_, [this] { reintento_.cancel(); });
}

void ProgrammingScreen::dibujarTitulo() {
  const Datos& d = ctx_.datos;
  rt::Scene& scene = ctx_.rt.scene;
  titulo_.remove();
  titulo_ = scene.group(grupo_);
  rt::Obj title = textoAjustado(
      scene, titulo_,
      rt::TextDesc{"Programacion de " + d.zona.value_or(""), rt::kAppFont, 40, 0, kTitleY, palette::kPrimaryDark}, 540,
      24);
  title.pos(360 - title.width() / 2, kTitleY);
  if (!programaFijo(d))
    textoCentrado(scene, titulo_,
                  rt::TextDesc{std::string("Modo ") + (d.calref == "C" ? "Calefaccion" : "Refrigeracion"),
                               rt::kSystemFont, 24, 0, kModeY, palette::kTextMuted},
                  360);
}

void ProgrammingScreen::refrescar() {
  if (ctx_.g.ventana != ventana::zelvo || estado_actual_ == "perfil") return;
  if (ctx_.datos.programacion_recibida_desde_db == 1) {
    presentar_graficas_7dias(0);
    return;
  }
  rt::Scene& scene = ctx_.rt.scene;
  sinDatos_.remove();
  sinDatos_ = textoCentrado(
      scene, grupo_,
      rt::TextDesc{"  Datos no encontrados....  ", rt::kSystemFont, 28, 0, kNoDataY, palette::kTextMuted}, 360);
}

void ProgrammingScreen::presentar_graficas_7dias(int) {
  if (estado_actual_ != "normal") return;
  rt::Scene& scene = ctx_.rt.scene;
  sinDatos_.remove();
  semana_.remove();
  semana_ = scene.group(grupo_);
  textoCentrado(scene, semana_,
                rt::TextDesc{"Seleccione el dia a Modificar ", rt::kSystemBoldFont, 24, 0, kPromptY, palette::kText},
                360);
  for (int day = 1; day <= 7; ++day) dibujarFila(day);
  // Each drawing shows what the previous fetch brought.
  buscarProgramacion();
  dibujarBarraAcciones();
}

void ProgrammingScreen::dibujarFila(int day) {
  rt::Scene& scene = ctx_.rt.scene;
  const float top = filaY(day);
  const bool origen = duplicar_ && origen_ == day;
  if (origen)
    scene.roundedRect(semana_, 22, top - 38, 676, 38 + kRowScaleH + 4, 12)
        .fill(palette::kPrimarySoft)
        .stroke(palette::kPrimary, 2);
  scene.text(semana_, rt::TextDesc{kDias[day - 1], rt::kSystemBoldFont, 22, 34, top - 31,
                                   origen ? palette::kPrimary : palette::kPrimaryDark});
  if (origen)
    textoDerecha(scene, semana_, rt::TextDesc{"Dia origen", rt::kSystemFont, 20, 0, top - 29, palette::kPrimary}, 686);
  scene.image(semana_, "images/escalatemperatura_para_semana.png", kRowScaleX, top, kRowScaleW, kRowScaleH);

  if (const Text& dia = ctx_.g.prog_dia[size_t(day - 1)]) {
    for (const Tramo& r : tramosDelDia(*dia)) {
      if (!r.perfil) continue;
      const float x = tramoSemanaX(r.first), w = tramoSemanaAncho(r.first, r.last);
      scene.image(semana_, swatch(*r.perfil), x, top, w, kRunH);
      const auto value = ctx_.g.perfil_temperatura.find(*r.perfil);
      if (!etiquetaSemana(w) || value == ctx_.g.perfil_temperatura.end()) continue;
      rt::Obj label =
          scene.text(semana_, rt::TextDesc{value->second + unidad_, rt::kSystemBoldFont, 18, 0, 0, kLabelInk});
      // A label wider than its run would run into the next one.
      if (label.width() > w - 4) {
        label.remove();
        continue;
      }
      label.pos(x + (w - label.width()) / 2, top + (kRunH - label.height()) / 2);
    }
  }
  scene.rect(semana_, kRowScaleX, top - 34, kRowScaleW, 34 + kRowScaleH)
      .noFill()
      .onTouch([this, day](const rt::TouchEvent& e) { return toqueDia(day, e); });
}

bool ProgrammingScreen::toqueDia(int day, const rt::TouchEvent& e) {
  if (acceptTouch(ctx_.g, e, kDayTapDelayMs)) {
    if (!duplicar_) {
      acciones_.remove();
      semana_.remove();
      refresco_.cancel();
      graficadia(day);
    } else if (!origen_) {
      origen_ = day;
      presentar_graficas_7dias(0);
    } else {
      const int origen = *origen_;
      ctx_.programmes.copiarprogramaciondias(origen, day);
      reconstruir();
      duplicar_ = false;
      origen_.reset();
      ctx_.notices.aviso(infoNotice("Datos Duplicados",
                                    {" Los datos de este dia ", " se han diplicado correctamente ", " ", " ", " "}));
    }
  }
  // The period editor's opener: the touch that has just opened the day view offers a new period.
  if (estado_actual_ == "bloquedia") abrirEditorPeriodo(Periodo{});
  return true;
}

void ProgrammingScreen::dibujarBarraAcciones() {
  rt::Scene& scene = ctx_.rt.scene;
  acciones_.remove();
  acciones_ = scene.group(grupo_);
  const float y = kActionBarY;
  scene.image(acciones_, "images/3botones.png", 30, y, 660, 58);
  if (duplicar_) scene.roundedRect(acciones_, 252, y + 4, 216, 48, 12).fill(palette::kPrimarySoft);
  auto label = [&](const std::string& text, float cx, float ty, rt::Color colour) {
    textoCentrado(scene, acciones_, rt::TextDesc{text, rt::kSystemBoldFont, 19, 0, ty, colour}, cx);
  };
  const rt::Color dupColour = duplicar_ ? palette::kPrimary : kLabelInk;
  label("Borrar Prog.", 140, y + 5, kLabelInk);
  label("Completa", 140, y + 28, kLabelInk);
  label("Programacion", 360, y + 5, dupColour);
  label("Duplicar Dia", 360, y + 28, dupColour);
  label("Perfil Temp.", 580, y + 16, kLabelInk);

  scene.rect(acciones_, 30, y, 220, 58).noFill().onTouch([this](const rt::TouchEvent& e) {
    if (acceptTouch(ctx_.g, e, kDayTapDelayMs)) {
      confirmarBorrado();
    }
    return true;
  });
  scene.rect(acciones_, 250, y, 220, 58).noFill().onTouch([this](const rt::TouchEvent& e) {
    if (acceptTouch(ctx_.g, e, kDayTapDelayMs)) {
      duplicar_ = true;
      ctx_.notices.aviso(
          infoNotice("Duplicar Programacion", {"Para duplicar la programacion ", "debe pulsar sobre el dia ",
                                               " origen y acontinuacion sobre ", " el dia destino.", " "}));
      dibujarBarraAcciones();
    }
    return true;
  });
  scene.rect(acciones_, 470, y, 220, 58).noFill().onTouch([this](const rt::TouchEvent&) {
    abrirEditorPerfil();
    return true;
  });
}

void ProgrammingScreen::confirmarBorrado() {
  borrado_ = ctx_.notices.preguntar(
      questionNotice("Borrar Programacion",
                     {" ¿Quiere Borrar Todos  ", " los datos de la programacion ", " de esta zona? ", "", " "}),
      [this](const std::string& answer) {
        if (answer != "SI") return;
        ctx_.programmes.limpiarprogramacioncompleta();
        reconstruir();
      },
      kAnswerCheckMs);
}

void ProgrammingScreen::graficadia(int d) {
  rt::Scene& scene = ctx_.rt.scene;
  dia_.remove();
  dia_ = scene.group(grupo_);
  ndia_ = d;
  estado_actual_ = "bloquedia";

  rt::Obj hint = textoAjustado(
      scene, dia_,
      rt::TextDesc{"Introduzca o Ajuste el Horario de Funcionamiento", rt::kSystemFont, 24, 0, 140, palette::kText},
      660);
  hint.pos(360 - hint.width() / 2, 140);
  textoCentrado(scene, dia_, rt::TextDesc{kDias[d - 1], rt::kSystemBoldFont, 28, 0, 222, palette::kPrimaryDark}, 360);
  scene.image(dia_, "images/escalatemperatura.png", kScaleX, kScaleY, kScaleW, kScaleH);

  const Text& dia = ctx_.g.prog_dia[size_t(d - 1)];
  if (!dia) return;
  const auto valueOf = [this](int perfil) -> std::optional<double> {
    const auto it = ctx_.g.perfil_temperatura.find(perfil);
    if (it == ctx_.g.perfil_temperatura.end()) return std::nullopt;
    return parseNumber(it->second);
  };
  const std::vector<Tramo> runs = tramosDelDia(*dia);
  double highest = 0;
  for (const Tramo& r : runs)
    if (r.perfil) highest = std::max(highest, valueOf(*r.perfil).value_or(0));

  for (const Tramo& r : runs) {
    if (!r.perfil) continue;
    const float x = barraX(r.first), w = barraAncho(r.first, r.last);
    const float h = std::max(barraAlto(valueOf(*r.perfil).value_or(0), highest), kBarMinDrawnH);
    scene.image(dia_, swatch(*r.perfil), x, kBaseY - h, w, h);
    const Etiqueta kind = etiquetaBarra(w);
    const auto text = ctx_.g.perfil_temperatura.find(*r.perfil);
    if (kind != Etiqueta::Ninguna && text != ctx_.g.perfil_temperatura.end()) {
      rt::Obj label = scene.text(
          dia_, rt::TextDesc{text->second + unidad_, rt::kSystemBoldFont, tamanoEtiqueta(kind), 0, 0, kLabelInk});
      if (label.width() > w - 4) {
        label.remove();
      } else {
        // Above the bar when it fits in the plot, else inside its top.
        const float above = kBaseY - h - label.height() - 2;
        label.pos(x + (w - label.width()) / 2, above >= kScaleY ? above : kBaseY - h + 3);
      }
    }
    // The whole column answers, so a low bar is as easy to touch as a tall one.
    const Periodo periodo = periodoDeTramo(r.first, r.last, *r.perfil);
    scene.rect(dia_, x, kScaleY, w, kBaseY - kScaleY).noFill().onTouch([this, periodo](const rt::TouchEvent&) {
      if (estado_actual_ == "bloquedia") abrirEditorPeriodo(periodo);
      return true;
    });
  }
}

void ProgrammingScreen::abrirEditorPeriodo(const Periodo& periodo) {
  periodo_.abrir(grupo_, periodo, unidad_,
                 PeriodEditor::Acciones{
                     .confirmar =
                         [this](const Periodo& p) {
                           ctx_.programmes.enviar_datos_programacion15_server(p.horaInicio, p.horaFin, p.minInicio,
                                                                              p.minFin, p.perfil, ndia_.value_or(1));
                           reconstruir();
                         },
                     .atras =
                         [this] {
                           estado_actual_ = "normal";
                           reconstruir();
                         },
                 });
}

void ProgrammingScreen::abrirEditorPerfil() {
  estado_actual_ = "perfil";
  acciones_.remove();
  semana_.remove();
  const TipoPerfil tipo = tipoPerfil(ctx_.rt.prefs.get("app", "ult_ventana"), ctx_.datos.tipo_de_dispostivo);
  perfil_.abrir(grupo_, tipo, unidad_,
                ProfileEditor::Acciones{
                    .guardar =
                        [this](int id, double valor) {
                          estado_actual_ = "normal";
                          ctx_.programmes.cambiar_perfil_temperatura_programacion15(id, valor);
                          reconstruir();
                        },
                    .atras = [this] { reconstruir(); },
                });
}

}  // namespace zelvo
