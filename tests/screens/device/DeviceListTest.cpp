// The device list under the thermostat screen: rows in reply order, selection at
// the start of a touch, swipe-to-open, "Eliminar" and its question, and rows
// that take no touch while a target change is pending.
#include <gtest/gtest.h>

#include "screens/device/DeviceScreenFixture.h"

namespace zelvo::test {
namespace {

struct DeviceListTest : DeviceScreenTest {
  DeviceListTest() {
    Termostato b;
    b.id = "T2";
    b.zona = "Dormitorio";
    b.temperatura = "19";
    b.tempsel = "18";
    b.encendido = "0";
    b.tendencia = "B";
    b.modo = "ZELVO";
    b.tempmin = "6";
    termostatos({Termostato{}, b});
    abrirTermostato();
  }
  // The middle of the row that shows `name` (the list's, not the title's).
  float filaY(const std::string& name) {
    auto found = textos(name);
    EXPECT_FALSE(found.empty()) << name;
    return found.empty() ? 0 : found.back().y + found.back().h / 2;
  }
};

TEST_F(DeviceListTest, ShowsEveryDeviceOfTheReplyInOrder) {
  EXPECT_EQ(imagenes("images/titulo_central_zonas.png"), 1u);
  for (const char* text : {"21.5º", "22º", "19º", "18º", "Apagado"}) EXPECT_TRUE(muestra(text)) << text;
  EXPECT_EQ(textos("Encendido").size(), 2u) << "the selected one's state and its row";
  EXPECT_LT(filaY("Salon"), filaY("Dormitorio"));
  EXPECT_EQ(imagenes("images/tendencia_bajar.png"), 1u) << "the second row's trend";
}

TEST_F(DeviceListTest, TouchOnARowSelectsItsDeviceAtTheStartOfTheTouch) {
  t.press(200, filaY("Dormitorio"));
  EXPECT_EQ(d().idzelvo, "T2");
  EXPECT_EQ(d().tempmin, "6") << "all 23 fields are taken";
  EXPECT_EQ(d().nuevo_modo, "ZELVO");
  EXPECT_EQ(textos("Dormitorio").size(), 2u) << "the name above shows it at once";
  t.release(200, filaY("Dormitorio"));
  EXPECT_TRUE(muestra("Termostato Conectado a Internet "));

  // The mode buttons are drawn again for the row's mode: its own button does nothing.
  t.advance(200);
  t.http().clearRequests();
  ASSERT_TRUE(tocar("Automatico"));
  EXPECT_TRUE(registrosEnviados().empty());

  // The next redraw wakes the newly selected device.
  t.advance(6500);
  ASSERT_EQ(registrosEnviados(), (std::vector<std::string>{",,"}));
  EXPECT_NE(t.requests(kPublish)[0].find("topic=T2%2Festado"), std::string::npos);
  EXPECT_EQ(d().idzelvo, "T2") << "later replies refresh the selected device";
}

TEST_F(DeviceListTest, SwipeOfMoreThanOneHundredPointsOpensTheRow) {
  const float y = filaY("Dormitorio");
  t.swipe(500, y, 400, y);
  EXPECT_FALSE(muestra("Eliminar")) << "100 points are not enough";
  EXPECT_EQ(dev().mov_izquierda, -1);
  t.advance(200);
  t.swipe(500, y, 380, y);
  EXPECT_TRUE(muestra("Eliminar"));
  EXPECT_EQ(dev().mov_izquierda, 1);

  // Any other touch on a row closes it.
  t.advance(200);
  t.tap(200, filaY("Salon"));
  EXPECT_FALSE(muestra("Eliminar"));
  EXPECT_EQ(dev().mov_izquierda, -1);
}

TEST_F(DeviceListTest, ASwipeAcrossAPollTickStillOpensTheRow) {
  const float y = filaY("Dormitorio");
  t.advance(6500 - 100 - t.trt.clock.now());
  t.press(500, y);
  t.advance(200);  // the steady tick redraws the rows under the finger
  t.move(440, y);
  t.move(380, y);
  t.release(380, y);
  EXPECT_TRUE(muestra("Eliminar"));
  t.advance(100);
  EXPECT_TRUE(muestra("Eliminar")) << "the next redraw keeps the open row";
}

TEST_F(DeviceListTest, EliminarAsksAndRemovesOnYes) {
  const float y = filaY("Dormitorio");
  t.swipe(500, y, 300, y);
  t.advance(200);
  ASSERT_TRUE(tocar("Eliminar"));
  EXPECT_TRUE(muestra("Borrar Zelvo"));
  EXPECT_TRUE(muestra(" ¿Quiere Borrar Dormitorio"));
  EXPECT_TRUE(muestra(" de tu lista ?"));
  EXPECT_EQ(enviadas("borrar_zelvo_de_db.php"), 0u);
  ASSERT_TRUE(responder("SI"));
  t.advance(1000);
  const auto sent = t.requests("borrar_zelvo_de_db.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("idzelvo=T2"), std::string::npos);
  t.advance(5000);
  EXPECT_EQ(enviadas("borrar_zelvo_de_db.php"), 1u);
}

TEST_F(DeviceListTest, EliminarAnsweredNoRemovesNothing) {
  const float y = filaY("Dormitorio");
  t.swipe(500, y, 300, y);
  t.advance(200);
  ASSERT_TRUE(tocar("Eliminar"));
  ASSERT_TRUE(responder("NO"));
  t.advance(3000);
  EXPECT_EQ(enviadas("borrar_zelvo_de_db.php"), 0u);
}

TEST_F(DeviceListTest, RowsTakeNoTouchWhileATargetChangeIsPending) {
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(6500);  // a full redraw draws the list while pending
  const float y = filaY("Dormitorio");
  t.press(200, y);
  t.release(200, y);
  EXPECT_EQ(d().idzelvo, "T1");
  t.swipe(500, y, 300, y);
  EXPECT_FALSE(muestra("Eliminar"));
}

}  // namespace
}  // namespace zelvo::test
