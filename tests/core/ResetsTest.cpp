/*
 * Fills Datos and Globals with recognisable values, runs one reset, and checks both what it clears
 * and what it leaves. The resets overlap without one simply containing the next: histe survives
 * the full reset and leaving a home, but not the start's reset or leaving a device type. A field
 * added to either structure therefore needs a decision for each reset.
 */
#include <gtest/gtest.h>

#include "core/Resets.h"
#include "runtime/fake/TestRuntime.h"

namespace {

// Changes still waiting, such as nuevo_tempsel and cargando, survive along with the account, while
// the values reported for the old device go.
TEST(Resets, TypeChangeKeepsHisteTempminAccountAndPending) {
  rt::TestRuntime trt;
  zelvo::Datos d;
  zelvo::Globals g;
  zelvo::Log log(trt.console, trt.clock, g);
  d.user = "ana";
  d.pass = "secreto";
  d.histe = "0.5";
  d.tempmin = "7";
  d.atenuar = "SI";
  d.diferencial = "1";
  d.calref = "C";
  d.idzelvo = "Z1";
  d.tempsel = 21;
  d.nuevo_tempsel = 22;
  d.cargando = 1;
  d.pos_ventana = 2;
  d.prezona = "Salon";
  g.ventana = "principal";
  zelvo::inicializar_variables_cambio_de_tipo(d, g, log);
  EXPECT_EQ(d.histe, "0.5");
  EXPECT_EQ(d.tempmin, "7");
  EXPECT_EQ(d.atenuar, "SI");
  EXPECT_FALSE(d.diferencial);
  EXPECT_FALSE(d.calref);
  EXPECT_FALSE(d.idzelvo);
  EXPECT_FALSE(d.tempsel);
  EXPECT_EQ(d.user, "ana");
  EXPECT_EQ(d.nuevo_tempsel, 22);
  EXPECT_EQ(d.cargando, 1);
  EXPECT_EQ(d.pos_ventana, 2);
  // Ends as an empty text, where fields like diferencial end absent.
  EXPECT_EQ(d.prezona, "");
  EXPECT_FALSE(g.ventana);
  EXPECT_TRUE(trt.console.contains("cambio de tipo"));
}

TEST(Resets, FullResetAfterStartWithNoHome) {
  rt::TestRuntime trt;
  // Has to be stored before the reset runs, since activar_notificacion is filled from it there.
  trt.prefs.set("app", "notify_enc", "SI");
  zelvo::Datos d;
  zelvo::Globals g;
  zelvo::Log log(trt.console, trt.clock, g);
  d.user = "x";
  d.histe = "1";
  d.usuarios = {"x"};
  d.seleccion_vivienda = "eliminar";
  g.result = {"a"};
  g.pretime = 99;
  zelvo::inicializar_variables(d, g, log, trt.prefs);
  EXPECT_FALSE(d.user);
  EXPECT_FALSE(d.pass);
  EXPECT_EQ(d.pos_ventana, 0);
  // Goes back to its default rather than to absent.
  EXPECT_EQ(d.seleccion_vivienda, "anadir");
  EXPECT_EQ(d.activar_notificacion, "SI");
  EXPECT_EQ(d.histe, "1");  // not touched by the full reset
  EXPECT_EQ(d.usuarios.size(), 1u);
  EXPECT_TRUE(g.result.empty());
  EXPECT_EQ(g.pretime, 0);
}

TEST(Resets, StartResetEmptiesTheListsAndMakesDatosAnew) {
  rt::TestRuntime trt;
  trt.prefs.set("app", "notify_enc", "SI");
  zelvo::Datos d;
  zelvo::Globals g;
  zelvo::Log log(trt.console, trt.clock, g);
  d.histe = "1";  // left alone by the full reset, not by the start's
  d.usuarios = {"x"};
  d.consumo_acumulado_zona[0] = 5;
  g.prog_dia = {"1"};
  g.datos_temp = {"a"};
  g.idzelvo_notificacion = {"Z1"};
  g.redes_wifi = {"casa"};
  g.tipo_dispositivo = {"ZELVO"};
  g.frecuencia_actualizacion_datos = 100;  // not the start's to reset
  zelvo::resetForStart(d, g, log, trt.prefs);
  EXPECT_FALSE(d.histe);
  EXPECT_TRUE(d.usuarios.empty());
  EXPECT_TRUE(d.consumo_acumulado_zona.empty());
  EXPECT_EQ(d.activar_notificacion, "SI");
  // Not emptied like the other lists but remade with seven absent entries, so indexes 0 to 6 stay
  // valid.
  EXPECT_EQ(g.prog_dia, std::vector<zelvo::Text>(7));
  EXPECT_TRUE(g.datos_temp.empty());
  EXPECT_TRUE(g.idzelvo_notificacion.empty());
  EXPECT_TRUE(g.redes_wifi.empty());
  EXPECT_TRUE(g.tipo_dispositivo.empty());
  EXPECT_EQ(g.frecuencia_actualizacion_datos, 100);

  // Profiles have a reset of their own. It empties the temperatures but refills the names to ten,
  // whatever number was there before.
  g.perfil_temperatura[1] = "21";
  g.nombre_perfil_temperatura = {"Mio"};
  zelvo::resetProfiles(g);
  EXPECT_TRUE(g.perfil_temperatura.empty());
  // Stops the test here if the count is wrong, as front and back of an empty vector are undefined.
  ASSERT_EQ(g.nombre_perfil_temperatura.size(), 10u);
  EXPECT_EQ(g.nombre_perfil_temperatura.front(), "Eco");
  EXPECT_EQ(g.nombre_perfil_temperatura.back(), "Perfil 10");
}

TEST(Resets, HomeAndTypeChangesClearTheirOwnGroups) {
  // Builds a fresh copy for each reset, so that none sees what another cleared.
  auto filled = [] {
    zelvo::Datos d;
    d.user = "ana";
    d.pass = "secreto";
    d.idzelvo = "Z1";
    d.tempsel = 21;
    d.wificasa = "casa";
    d.diferencial = "1";
    d.histe = "0.5";
    d.calref = "C";
    d.consumo = "3";
    d.fecha_ult_datos = 7;
    d.nuevo_tempsel = 22;
    d.pos_ventana = 2;
    return d;
  };
  zelvo::Datos home = filled();
  // Takes the account, the network and the device's values, but leaves histe and the time of the
  // last data.
  zelvo::leaveHome(home);
  EXPECT_FALSE(home.user);
  EXPECT_FALSE(home.pass);
  EXPECT_FALSE(home.idzelvo);
  EXPECT_FALSE(home.tempsel);
  EXPECT_FALSE(home.wificasa);
  EXPECT_FALSE(home.diferencial);
  EXPECT_EQ(home.histe, "0.5");
  EXPECT_EQ(home.fecha_ult_datos, 7);

  zelvo::Datos all = filled();
  // These two are set only here, to show that forgetting every home also drops a waiting mode and
  // a found message.
  all.nuevo_modo = "OFF";
  all.mensaje_encontrado = 1;
  zelvo::forgetAllHomes(all);
  EXPECT_FALSE(all.user);
  EXPECT_FALSE(all.idzelvo);
  EXPECT_FALSE(all.wificasa);
  EXPECT_FALSE(all.nuevo_modo);
  EXPECT_EQ(all.mensaje_encontrado, 0);
  EXPECT_EQ(all.diferencial, "1") << "the settings go with the next device's record";

  zelvo::Datos type = filled();
  // The reverse of leaving a home: account and network stay, and everything read from the device
  // goes, histe and the time of the last data included.
  zelvo::leaveDeviceType(type);
  EXPECT_EQ(type.user, "ana") << "the home stays";
  EXPECT_EQ(type.wificasa, "casa");
  EXPECT_FALSE(type.idzelvo);
  EXPECT_FALSE(type.tempsel);
  EXPECT_FALSE(type.diferencial);
  EXPECT_FALSE(type.histe);
  EXPECT_FALSE(type.calref);
  EXPECT_FALSE(type.consumo);
  EXPECT_FALSE(type.fecha_ult_datos);
  EXPECT_EQ(type.nuevo_tempsel, 22) << "a change waiting is the next screen's to judge";
  EXPECT_EQ(type.pos_ventana, 2);
}

}  // namespace
