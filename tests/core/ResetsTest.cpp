#include <gtest/gtest.h>

#include "core/Resets.h"
#include "runtime/fake/TestRuntime.h"

namespace {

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
  EXPECT_EQ(d.prezona, "");
  EXPECT_FALSE(g.ventana);
  EXPECT_TRUE(trt.console.contains("cambio de tipo"));
}

TEST(Resets, FullResetAfterStartWithNoHome) {
  rt::TestRuntime trt;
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
  EXPECT_EQ(d.seleccion_vivienda, "anadir");
  EXPECT_EQ(d.activar_notificacion, "SI");
  EXPECT_EQ(d.histe, "1");  // not touched by the full reset
  EXPECT_EQ(d.usuarios.size(), 1u);
  EXPECT_TRUE(g.result.empty());
  EXPECT_EQ(g.pretime, 0);
}

}  // namespace
