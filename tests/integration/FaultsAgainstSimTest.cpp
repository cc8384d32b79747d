// Transport failures injected by zelvo-sim: a dropped connection shows the
// no-connection notice where a call tests for one, and a request the service
// never answers ends by the client's timeout instead of holding the app.
#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "core/Notices.h"
#include "integration/SimAppTest.h"
#include "service/Discovery.h"
#include "service/Status.h"

namespace zelvo::test {
namespace {

// Makes the simulator drop, garble or never answer requests to a chosen path, then checks what the
// app shows and which state it keeps. Each test sets a known state, injects the fault, makes the
// call and settles before checking. Faults last until they are cleared, so the loops clear them
// after each case, and two tests go on to show that the same calls work again.
struct FaultsAgainstSim : SimAppTest {};

TEST_F(FaultsAgainstSim, DroppedConnectionShowsSinConexion) {
  struct Case {
    const char* what;
    const char* path;
    std::function<void(App&)> call;
  } cases[] = {
      {"thermostat status", "/zelvo/php/datos_to_app_zelvohiste.php", [](App& a) { a.status->datosestado(); }},
      {"device types", "/zelvo/php/tipos_de_dispositivos_de_usuario.php/",
       [](App& a) { a.discovery->comprobar_tipo_de_dispositivos(); }},
  };
  g().ventana = "principal";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes down the notice of the previous case, so the text found below belongs to this call.
    t().app->notices->dismiss();
    // A marker value: if the failed call cleared or replaced the stored reply, the comparison
    // below would show it.
    g().result = {"de antes"};
    fault(c.path, "drop");
    c.call(*t().app);
    t().settle();
    EXPECT_TRUE(t().hasText("Sin Conexion a Internet")) << t().allText();
    EXPECT_TRUE(t().hasText(" no disponemos de conexion  "));
    EXPECT_EQ(g().result, std::vector<std::string>{"de antes"});
    // Holds in both cases because no status call succeeds until after the loop.
    EXPECT_FALSE(d().idzelvo);
    EXPECT_EQ(d().tipos_de_dispositivo_diferente, 0);
    sim().admin("/admin/fault/clear");
  }
  // With the connection back the same calls bring data.
  t().app->status->datosestado();
  t().app->discovery->comprobar_tipo_de_dispositivos();
  t().settle();
  EXPECT_TRUE(d().idzelvo);
  EXPECT_EQ(d().tipos_de_dispositivo_diferente, 3);
}

TEST_F(FaultsAgainstSim, DroppedConnectionOnBlindsOrMeterPollChangesNothing) {
  struct Case {
    const char* what;
    const char* path;
    const char* ventana;
    // Both polls are methods of Status, so a member pointer is enough here.
    void (Status::*call)();
  } cases[] = {
      {"blinds", "/zelvo/php/datos_to_app_persi.php", "persi", &Status::datosestado_persi},
      {"meter", "/zelvo/php/datos_to_app_medidor.php", "medidor", &Status::datosestado_medidor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g().ventana = c.ventana;
    g().result = {"de antes"};
    fault(c.path, "drop");
    (t().app->status.get()->*c.call)();
    t().settle();
    // Unlike the thermostat poll, these two fail silently: no text at all may appear, not even the
    // connection notice.
    EXPECT_EQ(t().allText(), "");
    EXPECT_EQ(g().ventana, c.ventana);
    EXPECT_EQ(g().result, std::vector<std::string>{"de antes"});
    EXPECT_EQ(d().fallo_user, 0);
    EXPECT_FALSE(d().idzelvo);
    sim().admin("/admin/fault/clear");
  }
}

TEST_F(FaultsAgainstSim, GarbageReplyLeavesTheSelectedDeviceAlone) {
  struct Case {
    const char* what;
    const char* path;
    const char* ventana;
    void (Status::*call)();
  } cases[] = {
      {"thermostat", "/zelvo/php/datos_to_app_zelvohiste.php", "principal", &Status::datosestado},
      {"blinds", "/zelvo/php/datos_to_app_persi.php", "persi", &Status::datosestado_persi},
      {"meter", "/zelvo/php/datos_to_app_medidor.php", "medidor", &Status::datosestado_medidor},
  };
  // Reads the fields anew at each call, so it can be taken before and after the fault. tempsel is
  // a number rather than a Text and is compared separately.
  auto selected = [this] {
    return std::vector<Text>{d().idzelvo, d().zona, d().temperatura, d().modo, d().fecha, d().tipo_de_dispostivo};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g().ventana = c.ventana;
    // Drops the device selected by the previous case, so the assertion after the poll proves that
    // this screen's own reply filled it.
    d().idzelvo.reset();
    (t().app->status.get()->*c.call)();
    t().settle();
    ASSERT_TRUE(d().idzelvo);
    const std::vector<Text> before = selected();
    const std::optional<double> tempsel = d().tempsel;

    // A server error page in place of the records.
    fault(c.path, "garbage");
    (t().app->status.get()->*c.call)();
    t().settle();
    EXPECT_EQ(selected(), before);
    EXPECT_EQ(d().tempsel, tempsel);
    // A garbage reply did arrive, so it replaces the stored fields with none, whereas a dropped
    // connection keeps the old ones.
    EXPECT_TRUE(g().result.empty());
    EXPECT_EQ(g().ventana, c.ventana);
    EXPECT_EQ(t().allText(), "");
    sim().admin("/admin/fault/clear");
  }
}

struct HangAgainstSim : SimAppTest {
  // Short enough to keep the test quick, yet long enough to tell a timeout from an immediate
  // failure.
  static constexpr long kTimeoutMs = 800;
  long totalTimeoutMs() const override { return kTimeoutMs; }
};

TEST_F(HangAgainstSim, UnansweredStatusRequestTimesOut) {
  g().ventana = "principal";
  fault("/zelvo/php/datos_to_app_zelvohiste.php", "hang");
  // The wait happens on a real socket, so it is measured in real time rather than on the app's
  // test clock.
  const auto start = std::chrono::steady_clock::now();
  t().app->status->datosestado();
  t().settle();
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_TRUE(t().hasText("Sin Conexion a Internet")) << t().allText();
  // The timed-out request must also be released, not just reported.
  EXPECT_EQ(t().app->rt.http.inFlight(), 0);
  // With a timeout of 800 ms the wait must be at least 700 ms, which rules out an early failure,
  // and under 2800 ms, which leaves room for a slow machine.
  EXPECT_GE(waited.count(), kTimeoutMs - 100) << "the request did not hang";
  EXPECT_LT(waited.count(), kTimeoutMs + 2000);

  // Once the service answers again, the next poll brings data.
  sim().admin("/admin/fault/clear");
  t().app->status->datosestado();
  t().settle();
  EXPECT_EQ(d().idzelvo, idOf("ZELVO"));
}

}  // namespace
}  // namespace zelvo::test
