// The simulator's table of device types: each type has paths and ids of its
// own, and a type outside the table is refused wherever it could come in,
// never served as one of the others.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "devices/DeviceTypes.h"
#include "push/SwitchAlerts.h"
#include "store/Store.h"
#include "world/World.h"

namespace {

TEST(DeviceTypes, EachTypeHasPathsAndIdsOfItsOwn) {
  std::set<std::string> codes, prefixes, paths;
  for (const DeviceType& t : deviceTypes()) {
    SCOPED_TRACE(t.code);
    EXPECT_TRUE(codes.insert(t.code).second);
    EXPECT_TRUE(prefixes.insert(t.idPrefix).second);
    for (const char* path : {t.statusPath, t.statisticsPath, t.graphPath})
      EXPECT_TRUE(paths.insert(path).second) << path;
    EXPECT_EQ(findDeviceType(t.code), &t);
    const Programme p = t.programme();
    for (const char* code : {"C", "R"}) {
      ASSERT_TRUE(p.weeks.count(code)) << code;
      for (const std::string& day : p.weeks.at(code)) EXPECT_TRUE(Programme::validDay(day));
    }
  }
  EXPECT_EQ(codes, (std::set<std::string>{"ZELVO", "PERSI", "CONSU"}));
}

TEST(DeviceTypes, AnotherTypeIsNone) {
  for (const char* code : {"", "XXXX", "zelvo", "CONSU ", "PERS"}) EXPECT_EQ(findDeviceType(code), nullptr) << code;
}

TEST(DeviceTypes, OnlyTypesWithAlertTextsSendAlerts) {
  struct Case {
    const char* type;
    std::optional<std::string> text;
  } cases[] = {{kThermostat, "Casa: calefacción apagada"}, {kBlinds, "Casa: persiana al 20%"}, {kMeter, std::nullopt}};
  for (const Case& c : cases) {
    Device d;
    d.type = c.type;
    d.zone = "Casa";
    d.value = 20;
    EXPECT_EQ(SwitchAlerts::textFor(d), c.text) << c.type;
  }
}

// A saved state from a build that played another type: that device is left
// out, and the meter's status path serves only the meter.
TEST(DeviceTypes, ASavedDeviceOfAnotherTypeIsLeftOut) {
  const auto dir = std::filesystem::temp_directory_path() / ("zelvo-sim-types-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "sim.db").string();
  std::string error;
  {
    auto store = Store::open(path, error);
    ASSERT_TRUE(store) << error;
    for (const auto& [id, type] : {std::pair{"CS000001", kMeter}, std::pair{"XX000001", "XXXX"}}) {
      Device d;
      d.id = id;
      d.owner = "demo";
      d.type = type;
      d.seq = store->nextSeq();
      d.record = std::string(id) + ",Casa,";
      store->saveDevice(d);
    }
  }
  auto store = Store::open(path, error);
  ASSERT_TRUE(store) << error;
  World world(std::move(*store), SimClock());
  EXPECT_EQ(world.devices.size(), 1u);
  EXPECT_TRUE(world.devices.count("CS000001"));
  std::vector<std::string> served;
  for (const Device* d : world.devicesOf("demo", kMeter)) served.push_back(d->id);
  EXPECT_EQ(served, std::vector<std::string>{"CS000001"});
  EXPECT_TRUE(world.devicesOf("demo", "XXXX").empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
