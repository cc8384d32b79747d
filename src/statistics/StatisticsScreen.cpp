#include "statistics/StatisticsScreen.h"
#include "app/App.h"

namespace zelvo {

StatisticsScreen::StatisticsScreen(App& app) : app_(app) {}

void StatisticsScreen::escenaprincipal() {
}

void StatisticsScreen::borrarescenaprincipal() {
}

}  // namespace zelvo
