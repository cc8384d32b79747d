#pragma once
// The statistics screen (`funcionesestadisticas`) of the selected device: a date
// range chosen once per opening (a quick range ending now, or two days picked with
// the calendar), then the service's summary drawn by device type and the graph
// page below it in a web view. Nothing refreshes by itself; a reply that arrives
// after the screen was left or rebuilt is dropped.
#include <optional>
#include <string>

#include "core/Screen.h"
#include "runtime/Scene.h"
#include "runtime/WebViews.h"
#include "screens/statistics/Calendario.h"
#include "service/StatisticsReply.h"

namespace zelvo {

struct Context;

class StatisticsScreen : public Screen {
 public:
  explicit StatisticsScreen(Context& ctx);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

  // The summary blocks of the three device types, from the sixteen reply fields.
  void grafica_tempmaxmin(const StatisticsFields& f);
  void grafica_persi_recorrido(const StatisticsFields& f);
  void grafica_consu(const StatisticsFields& f);
  // Removes the calendar picker if it is open.
  void cerrar_calendario();

  // For tests and scripts: "" no graph asked, "cargando", "cargada" or "error".
  const std::string& estadoGrafica() const { return estadoGrafica_; }
  const std::string& fechaactiva() const { return fechaactiva_; }
  const Calendario& calendario() const { return calendario_; }

 private:
  struct SummaryDesc;
  void dibujarSeleccion();
  void rangoRapido(int dias, const rt::TouchEvent& e);
  void abrirCalendario(const std::string& activa);
  void diaElegido(const std::string& ochoDigitos);
  void enviar(const rt::TouchEvent& e);
  void pedir(const std::string& inicio, const std::string& fin);
  void alRecibir(const std::string& tipo, const std::string& inicio, const std::string& fin,
                 const std::optional<StatisticsFields>& fields);
  void subtitulo(const std::string& text);
  void resumen(const SummaryDesc& desc, const StatisticsFields& f);
  void reparto(const StatisticsFields& f);
  void abrirGrafica(const std::string& tipo, const std::string& inicio, const std::string& fin);
  void alEventoGrafica(uint64_t solicitud, const rt::WebEvent& e);

  Context& ctx_;
  rt::Obj grupo_, seleccion_, subtitulo_, resumen_, grafica_, esperando_;
  rt::Obj textoInicio_, textoFin_;
  std::string fechainiciotexto_, fechafintexto_;
  bool inicioInicial_ = true, finInicial_ = true;
  std::string fechaactiva_;
  Calendario calendario_;
  uint64_t solicitud_ = 0;  // moves on at every build and tear-down
  std::string estadoGrafica_;
};

}  // namespace zelvo
