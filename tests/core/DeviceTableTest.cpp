// The device table: one row per kind, each row's keys unique, so that every lookup
// by code, screen or swipe position finds the one row it means.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/Datos.h"
#include "core/DeviceTable.h"
#include "core/Ventana.h"

namespace zelvo {
namespace {

TEST(DeviceTable, EachKindHasOneRowAndEveryKeyFindsItsOwn) {
  std::set<std::string_view> codes, screens;
  std::set<int> positions;
  for (const DeviceType& t : kDeviceTypes) {
    SCOPED_TRACE(std::string(t.code));
    EXPECT_TRUE(codes.insert(t.code).second);
    EXPECT_TRUE(screens.insert(t.ventana).second);
    EXPECT_TRUE(positions.insert(t.position).second);
    EXPECT_EQ(&deviceType(t.kind), &t);
    EXPECT_EQ(deviceTypeOf(std::string(t.code)), &t);
    EXPECT_EQ(deviceTypeOfScreen(t.ventana), &t);
    EXPECT_EQ(deviceTypeAt(t.position), &t);
    // A device screen is one of the screens the app tears down and maps.
    EXPECT_NE(std::find(std::begin(ventana::all), std::end(ventana::all), t.ventana), std::end(ventana::all));
    EXPECT_GT(t.recordLength, 0u);
    EXPECT_FALSE(t.settingsTabs.empty());
    EXPECT_FALSE(t.statusPath.empty());
    EXPECT_FALSE(t.graphPath.empty());
  }
  // Positions run from 1 without a gap: the swipe order and `pos_ventana`.
  EXPECT_EQ(*positions.begin(), 1);
  EXPECT_EQ(*positions.rbegin(), int(positions.size()));
}

TEST(DeviceTable, WhatIsNoTypeHasNoRow) {
  for (const char* code : {"", "zelvo", "ZELVO ", "0", "anadir"}) EXPECT_EQ(deviceTypeOf(std::string(code)), nullptr);
  EXPECT_EQ(deviceTypeOf(Text{}), nullptr);
  EXPECT_EQ(deviceTypeOfScreen(std::string(ventana::ajustes)), nullptr);
  EXPECT_EQ(deviceTypeAt(0), nullptr);
  EXPECT_EQ(deviceTypeAt(int(std::size(kDeviceTypes)) + 1), nullptr);
}

}  // namespace
}  // namespace zelvo
