// A finger that is down while a poll reply redraws the screen keeps its touch: the
// control the redraw puts where the finger came down takes the rest of it.
#include <functional>
#include <string>

#include "screens/device/DeviceScreenFixture.h"
#include "shell/BottomBar.h"

namespace zelvo::test {
namespace {

struct TouchAcrossRedrawTest : DeviceScreenTest {
  // The screen is built with its selected device cleared, as after a switch of
  // type: no statistics button until the first data is drawn.
  void build(const std::string& ventana) {
    if (ventana == "principal") {
      thermostatsReplyWith({ThermostatRow{}});
      thermostatScreen().escenaprincipal();
    } else if (ventana == "persi") {
      blindsReplyWith({ShortRow{}});
      blindsScreen().escenaprincipal();
    } else {
      ShortRow m;
      m.id = "M1", m.typeCode = "CONSU", m.valueText = "120";
      meters({m});
      medidor().escenaprincipal();
    }
  }
};

TEST_F(TouchAcrossRedrawTest, ATapBegunBeforeTheFirstDataOpensTheButtonDrawnUnderIt) {
  for (const char* ventana : {"principal", "persi", "medidor"}) {
    SCOPED_TRACE(ventana);
    t.app->funcionesbotonesinferiores->limpiarprevia();
    t.advance(1000);
    d().zona.reset();
    build(ventana);
    ASSERT_EQ(g().ventana, ventana);
    ASSERT_EQ(imageCount("images/botonstat.png"), 0u) << "no device yet: no statistics button";
    t.press(680, 50);
    t.advance(600);  // the first data lands and is drawn while the finger is down
    ASSERT_EQ(imageCount("images/botonstat.png"), 1u);
    t.release(680, 50);
    EXPECT_EQ(g().ventana, "estadisticas");
  }
}

}  // namespace
}  // namespace zelvo::test
