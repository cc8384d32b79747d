#pragma once
// The statistics screen (`funcionesestadisticas`).
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class StatisticsScreen : public Screen {
 public:
  explicit StatisticsScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
};

}  // namespace zelvo
