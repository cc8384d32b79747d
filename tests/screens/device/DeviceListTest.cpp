// The device list under the thermostat screen: rows in reply order, selection at
// the start of a touch, swipe-to-open, "Eliminar" and its question, and rows
// that take no touch while a target change is pending. Lists longer than their
// room scroll, on the blinds and meter screens alike, keeping those rules.
#include <gtest/gtest.h>

#include "screens/device/DeviceScreenFixture.h"
#include "shell/DeviceList.h"

namespace zelvo::test {
namespace {

struct DeviceListTest : DeviceScreenTest {
  DeviceListTest() {
    ThermostatRow b;
    b.id = "T2";
    b.zona = "Dormitorio";
    b.temperatura = "19";
    b.tempsel = "18";
    b.encendido = "0";
    b.tendencia = "B";
    b.modo = "ZELVO";
    b.tempmin = "6";
    thermostatsReplyWith({ThermostatRow{}, b});
    openThermostat();
  }
  // The middle of the row that shows `name` (the list's, not the title's).
  float rowY(const std::string& name) {
    auto found = textsEqual(name);
    EXPECT_FALSE(found.empty()) << name;
    return found.empty() ? 0 : found.back().y + found.back().h / 2;
  }
};

TEST_F(DeviceListTest, ShowsEveryDeviceOfTheReplyInOrder) {
  EXPECT_EQ(imageCount("images/titulo_central_zonas.png"), 1u);
  for (const char* text : {"21.5º", "22º", "19º", "18º", "Apagado"}) EXPECT_TRUE(shows(text)) << text;
  EXPECT_EQ(textsEqual("Encendido").size(), 2u) << "the selected one's state and its row";
  EXPECT_LT(rowY("Salon"), rowY("Dormitorio"));
  EXPECT_EQ(imageCount("images/tendencia_bajar.png"), 1u) << "the second row's trend";
}

TEST_F(DeviceListTest, TouchOnARowSelectsItsDeviceAtTheStartOfTheTouch) {
  t.press(200, rowY("Dormitorio"));
  EXPECT_EQ(d().idzelvo, "T2");
  EXPECT_EQ(d().tempmin, "6") << "all 23 fields are taken";
  EXPECT_EQ(d().nuevo_modo, "ZELVO");
  EXPECT_EQ(textsEqual("Dormitorio").size(), 2u) << "the name above shows it at once";
  t.release(200, rowY("Dormitorio"));
  EXPECT_TRUE(shows("Termostato Conectado a Internet "));

  // The mode buttons are drawn again for the row's mode: its own button does nothing.
  t.advance(200);
  t.http().clearRequests();
  ASSERT_TRUE(touchText("Automatico"));
  EXPECT_TRUE(sentRecords().empty());

  // The next redraw wakes the newly selected device.
  t.advance(6500);
  ASSERT_EQ(sentRecords(), (std::vector<std::string>{",,"}));
  EXPECT_NE(t.requests(kPublish)[0].find("topic=T2%2Festado"), std::string::npos);
  EXPECT_EQ(d().idzelvo, "T2") << "later replies refresh the selected device";
}

TEST_F(DeviceListTest, SwipeOfMoreThanOneHundredPointsOpensTheRow) {
  const float y = rowY("Dormitorio");
  t.swipe(500, y, 400, y);
  EXPECT_FALSE(shows("Eliminar")) << "100 points are not enough";
  EXPECT_EQ(dev().mov_izquierda, -1);
  t.advance(200);
  t.swipe(500, y, 380, y);
  EXPECT_TRUE(shows("Eliminar"));
  EXPECT_EQ(dev().mov_izquierda, 1);

  // Any other touch on a row closes it.
  t.advance(200);
  t.tap(200, rowY("Salon"));
  EXPECT_FALSE(shows("Eliminar"));
  EXPECT_EQ(dev().mov_izquierda, -1);
}

TEST_F(DeviceListTest, ASwipeAcrossAPollTickStillOpensTheRow) {
  const float y = rowY("Dormitorio");
  t.advance(6500 - 100 - t.trt.clock.now());
  t.press(500, y);
  t.advance(200);  // the steady tick redraws the rows under the finger
  t.move(440, y);
  t.move(380, y);
  t.release(380, y);
  EXPECT_TRUE(shows("Eliminar"));
  t.advance(100);
  EXPECT_TRUE(shows("Eliminar")) << "the next redraw keeps the open row";
}

TEST_F(DeviceListTest, EliminarAsksAndRemovesOnYes) {
  const float y = rowY("Dormitorio");
  t.swipe(500, y, 300, y);
  t.advance(200);
  ASSERT_TRUE(touchText("Eliminar"));
  EXPECT_TRUE(shows("Borrar Zelvo"));
  EXPECT_TRUE(shows(" ¿Quiere Borrar Dormitorio"));
  EXPECT_TRUE(shows(" de tu lista ?"));
  EXPECT_EQ(sentCount("borrar_zelvo_de_db.php"), 0u);
  ASSERT_TRUE(answerNotice("SI"));
  t.advance(1000);
  const auto sent = t.requests("borrar_zelvo_de_db.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("idzelvo=T2"), std::string::npos);
  t.advance(5000);
  EXPECT_EQ(sentCount("borrar_zelvo_de_db.php"), 1u);
}

TEST_F(DeviceListTest, EliminarAnsweredNoRemovesNothing) {
  const float y = rowY("Dormitorio");
  t.swipe(500, y, 300, y);
  t.advance(200);
  ASSERT_TRUE(touchText("Eliminar"));
  ASSERT_TRUE(answerNotice("NO"));
  t.advance(3000);
  EXPECT_EQ(sentCount("borrar_zelvo_de_db.php"), 0u);
}

TEST_F(DeviceListTest, RowsTakeNoTouchWhileATargetChangeIsPending) {
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(6500);  // a full redraw draws the list while pending
  const float y = rowY("Dormitorio");
  t.press(200, y);
  t.release(200, y);
  EXPECT_EQ(d().idzelvo, "T1");
  t.swipe(500, y, 300, y);
  EXPECT_FALSE(shows("Eliminar"));
}

// Twelve blinds controllers: more than the list's room between the screen's
// block and 1150.
struct ScrollingDeviceListTest : DeviceScreenTest {
  static std::vector<ShortRow> blinds(int n, const std::string& type = "PERSI", const std::string& name = "Ventana") {
    std::vector<ShortRow> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back(ShortRow{.id = std::string(1, type[0]) + std::to_string(i),
                              .zona = name + " " + std::to_string(i),
                              .valueText = std::to_string(i),
                              .targetText = std::to_string(i),
                              .typeCode = type});
    return rows;
  }
  // The list's rows on screen, top to bottom, by name.
  std::vector<VisibleText> rowTexts(const std::string& name = "Ventana") const {
    std::vector<VisibleText> out;
    for (const auto& v : t.texts())
      if (v.text.rfind(name + " ", 0) == 0 && v.y > 700) out.push_back(v);
    return out;
  }
  // Drags the list up by `dy` points, from the middle of its first visible row.
  void dragList(float dy) {
    const auto rows = rowTexts();
    ASSERT_FALSE(rows.empty());
    const float y = rows.front().y + rows.front().h / 2 + 60;
    t.swipe(360, y, 360, y - dy, 10);
    t.advance(200);
  }
  bool showsRow(const std::string& text) const {
    for (const auto& v : rowTexts())
      if (v.text == text) return true;
    return false;
  }
};

TEST_F(ScrollingDeviceListTest, EveryRowIsReachedByDraggingAndADragSelectsNothing) {
  blindsReplyWith(blinds(12));
  openBlinds();
  ASSERT_TRUE(showsRow("Ventana 0"));
  EXPECT_FALSE(showsRow("Ventana 11"));
  for (const auto& v : rowTexts()) EXPECT_LE(v.y + v.h, 1150) << v.text << ": drawn under the list's end";
  for (int i = 0; i < 10 && !showsRow("Ventana 11"); ++i) dragList(120);
  EXPECT_TRUE(showsRow("Ventana 11"));
  EXPECT_FALSE(showsRow("Ventana 0"));
  for (const auto& v : rowTexts()) EXPECT_LE(v.y + v.h, 1150) << v.text;
  EXPECT_EQ(d().idzelvo, "P0") << "dragging along the list selects no row";

  // The position holds across the steady poll's redraw.
  t.advance(6500);
  EXPECT_TRUE(showsRow("Ventana 11"));
}

TEST_F(ScrollingDeviceListTest, ATapAfterScrollingSelectsTheRowUnderTheFinger) {
  blindsReplyWith(blinds(12));
  openBlinds();
  for (int i = 0; i < 10 && !showsRow("Ventana 9"); ++i) dragList(120);
  std::optional<VisibleText> row;
  for (const auto& v : rowTexts())
    if (v.text == "Ventana 9") row = v;
  ASSERT_TRUE(row);
  t.tap(200, row->y + row->h / 2);
  EXPECT_EQ(d().idzelvo, "P9");
  EXPECT_EQ(d().zona, "Ventana 9") << "the row's fields are taken";
}

TEST_F(ScrollingDeviceListTest, ASwipeOnAScrolledRowOpensItAndEliminarRemovesThatDevice) {
  blindsReplyWith(blinds(12));
  openBlinds();
  for (int i = 0; i < 10 && !showsRow("Ventana 10"); ++i) dragList(120);
  std::optional<VisibleText> row;
  for (const auto& v : rowTexts())
    if (v.text == "Ventana 10") row = v;
  ASSERT_TRUE(row);
  const float y = row->y + row->h / 2;
  t.swipe(500, y, 300, y);
  t.advance(200);
  EXPECT_EQ(dev().mov_izquierda, 10);
  ASSERT_TRUE(touchText("Eliminar"));
  EXPECT_TRUE(shows(" ¿Quiere Borrar Ventana 10"));
  ASSERT_TRUE(answerNotice("SI"));
  t.advance(1000);
  const auto sent = t.requests("borrar_zelvo_de_db.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("idzelvo=P10"), std::string::npos);
}

TEST_F(ScrollingDeviceListTest, TheMeterAsksTheMonthOfTheRowsDrawnOnly) {
  t.http().reply("calcular_consumo.php", "#150");
  meters(blinds(12, "CONSU", "Medidor"));
  openMeter();
  t.advance(6500 * 2);
  auto asked = [&](int k) { return !t.requests("idzelvo=C" + std::to_string(k) + "&").empty(); };
  EXPECT_TRUE(asked(1));
  EXPECT_FALSE(asked(11)) << "a row out of the window is not asked for";
  // Scrolled to the end, the rows that come into the window are asked for at the next redraw.
  for (int i = 0; i < 10; ++i) {
    const auto rows = rowTexts("Medidor");
    ASSERT_FALSE(rows.empty());
    const float y = rows.front().y + rows.front().h / 2 + 40;
    t.swipe(360, y, 360, y - 120, 10);
  }
  t.advance(6500);
  EXPECT_TRUE(asked(11));
}

}  // namespace
}  // namespace zelvo::test
