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
#include "screens/statistics/Calendar.h"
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
  const std::string& graphState() const { return graphState_; }
  const std::string& fechaactiva() const { return fechaactiva_; }
  const Calendar& calendario() const { return calendario_; }

 private:
  struct SummaryDesc;
  void drawSelection();
  void quickRange(int dias, const rt::TouchEvent& e);
  void openCalendar(const std::string& activeDate);
  void onDayChosen(const std::string& eightDigits);
  void submit(const rt::TouchEvent& e);
  void requestRange(const std::string& inicio, const std::string& fin);
  void onStatistics(const std::string& typeCode, const std::string& inicio, const std::string& fin,
                    const std::optional<StatisticsFields>& fields);
  void setSubtitle(const std::string& text);
  void drawSummary(const SummaryDesc& desc, const StatisticsFields& f);
  void drawOnOffSplit(const StatisticsFields& f);
  void openGraph(const std::string& typeCode, const std::string& inicio, const std::string& fin);
  void onGraphEvent(uint64_t requestSerial, const rt::WebEvent& e);

  Context& ctx_;
  rt::Obj group_, selection_, subtitle_, summary_, graphGroup_, waitingText_;
  rt::Obj graphSign_;  // stands in the graph's box until the page first paints
  rt::Obj startText_, endText_;
  std::string fechainiciotexto_, fechafintexto_;
  bool startIsInitial_ = true, endIsInitial_ = true;
  std::string fechaactiva_;
  Calendar calendario_;
  uint64_t requestSerial_ = 0;  // moves on at every build and tear-down
  std::string graphState_;
};

}  // namespace zelvo
