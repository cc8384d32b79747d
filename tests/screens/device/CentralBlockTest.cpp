// Where the three device screens put their central block as the number of devices
// grows: at `altura_centro` while the name above it stays clear of the top buttons
// and the position circles, and the device list above the bottom bar.
#include <algorithm>

#include "screens/device/DeviceScreenFixture.h"

namespace zelvo::test {
namespace {

enum class Kind { Thermostat, Blinds, Meter };

struct Case {
  Kind kind;
  int devices;
  float blockTop;  // the name's top is 120 above it
};

// 310 − 35 n (thermostat), 310 − 45 n (blinds), 310 − 35 n − 50 (meter), one
// thermostat 275, and never above 178.
const std::vector<Case> kCases = {
    {Kind::Thermostat, 1, 275}, {Kind::Thermostat, 2, 240}, {Kind::Thermostat, 3, 205}, {Kind::Thermostat, 4, 178},
    {Kind::Thermostat, 5, 178}, {Kind::Thermostat, 8, 178}, {Kind::Thermostat, 9, 178}, {Kind::Thermostat, 12, 178},
    {Kind::Blinds, 1, 265},     {Kind::Blinds, 2, 220},     {Kind::Blinds, 3, 178},     {Kind::Blinds, 4, 178},
    {Kind::Blinds, 9, 178},     {Kind::Meter, 1, 225},      {Kind::Meter, 2, 190},      {Kind::Meter, 3, 178},
    {Kind::Meter, 5, 178},      {Kind::Meter, 9, 178},
};

// One fresh app per case.
struct OneScreen : DeviceScreenTest {
  void TestBody() override {}
};

void open(DeviceScreenTest& s, const Case& c) {
  auto d = [&]() -> Datos& { return s.d(); };
  {
    d().user = "ana";
    d().pass = "pw";
    s.t.datos().tipos_de_dispositivo_diferente = 3;  // the position circles show
    if (c.kind == Kind::Thermostat) {
      std::vector<ThermostatRow> records;
      for (int i = 0; i < c.devices; ++i)
        records.push_back(ThermostatRow{.id = "T" + std::to_string(i), .zona = "Zona " + std::to_string(i)});
      s.thermostatsReplyWith(records);
      s.openThermostat();
    } else {
      std::vector<ShortRow> records;
      for (int i = 0; i < c.devices; ++i)
        records.push_back(ShortRow{.id = "D" + std::to_string(i),
                                   .zona = "Zona " + std::to_string(i),
                                   .valueText = "40",
                                   .targetText = "300",
                                   .typeCode = c.kind == Kind::Blinds ? "PERSI" : "CONSU"});
      if (c.kind == Kind::Blinds) {
        s.blindsReplyWith(records);
        s.openBlinds();
      } else {
        s.meters(records);
        s.openMeter();
      }
    }
  }
}

TEST(CentralBlock, TheBlockFollowsAlturaCentroWhileTheNameStaysClearOfTheTopButtons) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(int(c.kind)) + " with " + std::to_string(c.devices));
    OneScreen s;
    open(s, c);
    auto name = s.drawCommandOf("Zona 0");
    ASSERT_TRUE(name) << s.t.allText();
    EXPECT_FLOAT_EQ(name->y, c.blockTop - 120);
    // Well under the circles (19 to 43), so that an accent over a capital stays
    // clear of them, and between the help and statistics buttons (x 70 to 650, down to 80).
    EXPECT_GE(name->y, 43 + 12);
    EXPECT_GE(name->x, 70);
    EXPECT_LE(name->x + name->w, 650);
    // Nothing of the screen runs under the bottom bar.
    for (auto& v : s.t.texts()) {
      if (v.text.rfind("Zona ", 0) == 0) {
        EXPECT_LE(v.y + v.h, 1160) << v.text;
      }
    }
  }
}

TEST_F(DeviceScreenTest, ALongNameStaysBetweenTheTopButtonsWhenTheBlockIsHigh) {
  d().user = "ana";
  d().pass = "pw";
  std::vector<ThermostatRow> records;
  for (int i = 0; i < 6; ++i)
    records.push_back(
        ThermostatRow{.id = "T" + std::to_string(i), .zona = "Dormitorio principal de invitados " + std::to_string(i)});
  thermostatsReplyWith(records);
  openThermostat();
  std::optional<VisibleText> name;
  for (auto& v : t.texts())
    if (v.text.rfind("Dormitorio principal", 0) == 0 && v.y < 200) name = v;
  ASSERT_TRUE(name) << t.allText();
  EXPECT_FLOAT_EQ(name->y, 58);
  EXPECT_GE(name->x, 70);
  EXPECT_LE(name->x + name->w, 650);
}

}  // namespace
}  // namespace zelvo::test
