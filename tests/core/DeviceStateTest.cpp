/*
 * Checks how a requested target or mode waits in Datos and Globals until a status record confirms
 * it. A begin call stores the wanted value in nuevo_tempsel or nuevo_modo and raises the waiting
 * flags; pendingAnswer and confirmPendingChanges then weigh the wanted values against the reported
 * tempsel and modo. Entering and leaving a device screen drop parts of that state, and a zone
 * change is reported once. The tests fill plain records by hand, so they need no runtime or
 * screen.
 */
#include <gtest/gtest.h>

#include "core/Debounce.h"
#include "core/DeviceState.h"

namespace {

using zelvo::Datos;
using zelvo::Globals;

TEST(DeviceState, ModePressReplacesAWaitingTarget) {
  Datos d;
  Globals g;
  d.modo = "MANUAL";
  d.tempsel = 21;
  // The result tells whether this call started the pulse. The second call returns false yet still
  // replaces the wanted target, so nuevo_tempsel ends at 22 and not at 21.5.
  EXPECT_TRUE(zelvo::beginTargetChange(d, g, 21.5));
  EXPECT_FALSE(zelvo::beginTargetChange(d, g, 22)) << "the pulse already runs";
  EXPECT_EQ(g.cambiando_temp, 1);
  EXPECT_EQ(d.cargando, 1);
  EXPECT_EQ(d.nuevo_tempsel, 22);

  // The mode press finds a target still waiting, so it lowers that target's flags and puts
  // nuevo_tempsel back from 22 to the reported 21. Left at 22, it would not count as reached in
  // confirmPendingChanges while the device still reports 21.
  const zelvo::ModeChangeStart start = zelvo::beginModeChange(d, g, "OFF");
  EXPECT_TRUE(start.targetDropped);
  EXPECT_TRUE(start.pulseIdle);
  EXPECT_EQ(g.cambiando_temp, 0);
  EXPECT_EQ(d.cargando, 0);
  EXPECT_EQ(d.cargando_modo, 1);
  EXPECT_EQ(d.nuevo_modo, "OFF");
  EXPECT_EQ(d.nuevo_tempsel, 21) << "the reported target stands once the mode is confirmed";

  // No target waits now and cargando_modo is already 1, so both results are false; the newer mode
  // still overwrites OFF.
  const zelvo::ModeChangeStart again = zelvo::beginModeChange(d, g, "ZELVO");
  EXPECT_FALSE(again.targetDropped);
  EXPECT_FALSE(again.pulseIdle);
  EXPECT_EQ(d.nuevo_modo, "ZELVO");
}

TEST(DeviceState, APendingChangeTellsSilenceFromAnotherAnswer) {
  using zelvo::PendingAnswer;
  // The send time is the yardstick: a record whose fecha equals it, or that has none, counts as
  // silence, while one stamped two and a half minutes later counts as an answer.
  const std::string sent = "20261223 09:58:00", later = "20261223 10:00:30";
  struct Case {
    const char* name;
    int cambiando_temp, cargando_modo;
    double nuevo_tempsel, tempsel;
    zelvo::Text nuevo_modo, modo, fecha;
    PendingAnswer answer;
  } cases[] = {
      {"no report since the send", 1, 0, 22.5, 23, "MANUAL", "MANUAL", sent, PendingAnswer::Silence},
      {"another target reported", 1, 0, 22.5, 23, "MANUAL", "MANUAL", later, PendingAnswer::OtherTarget},
      {"the old target reported", 1, 0, 22.5, 22, "MANUAL", "MANUAL", later, PendingAnswer::OtherTarget},
      {"another mode reported", 0, 1, 22, 22, "ZELVO", "OFF", later, PendingAnswer::OtherMode},
      {"mode silent", 0, 1, 22, 22, "ZELVO", "MANUAL", sent, PendingAnswer::Silence},
      // A step in automatic mode waits for the manual mode the target record carries.
      {"target sent, mode not taken", 1, 0, 22.5, 22.5, "MANUAL", "ZELVO", later, PendingAnswer::OtherMode},
      {"no report time", 1, 0, 22.5, 23, "MANUAL", "MANUAL", std::nullopt, PendingAnswer::Silence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Datos d;
    Globals g;
    g.cambiando_temp = c.cambiando_temp;
    d.cargando_modo = c.cargando_modo;
    d.nuevo_tempsel = c.nuevo_tempsel;
    d.tempsel = c.tempsel;
    d.nuevo_modo = c.nuevo_modo;
    d.modo = c.modo;
    d.fecha = c.fecha;
    // With the modes equal, a reported 22 and a reported 23 both miss the wanted 22.5 and give
    // OtherTarget, so the old target is not told apart from a new one.
    EXPECT_EQ(zelvo::pendingAnswer(d, g, sent), c.answer);
  }
}

// The answer "SI" to the automatic mode's question: the target waits with the
// manual mode, so the next status record judges both.
TEST(DeviceState, TargetChangeMayAskForTheManualMode) {
  struct Case {
    const char* name;
    zelvo::TargetMode mode;
    zelvo::Text nuevo_modo;
  };
  const Case cases[] = {
      {"the mode stays", zelvo::TargetMode::Keep, "ZELVO"},
      {"the manual mode is wanted", zelvo::TargetMode::Manual, "MANUAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Datos d;
    Globals g;
    // Wanted and reported mode start equal, so a later mismatch can come only from the mode
    // argument.
    d.modo = d.nuevo_modo = "ZELVO";
    d.tempsel = 21;
    zelvo::beginTargetChange(d, g, 21.5, c.mode);
    EXPECT_EQ(d.nuevo_modo, c.nuevo_modo);
    EXPECT_EQ(d.nuevo_tempsel, 21.5);
    // The device reports the new target still in the automatic mode: the change
    // ends only when it asked for no other mode.
    d.tempsel = 21.5;
    EXPECT_EQ(zelvo::confirmPendingChanges(d, g).target, c.mode == zelvo::TargetMode::Keep);
  }
}

TEST(DeviceState, StatusRecordConfirmsWhatItReports) {
  // A target is confirmed when the modes agree and tempsel equals nuevo_tempsel. Reported 21
  // against a wanted 22 leaves the target open but ends the mode change; OFF against MANUAL holds
  // back both, even at 22 and 22.
  struct Case {
    const char* name;
    zelvo::Text modo, nuevo_modo;
    std::optional<double> tempsel;
    double nuevo_tempsel;
    bool target, mode, modeChangeEnded;
  };
  const Case cases[] = {
      {"both reported", "MANUAL", "MANUAL", 22, 22, true, true, true},
      {"no mode asked takes the reported one", "MANUAL", std::nullopt, 22, 22, true, true, true},
      {"target not reached yet", "MANUAL", "MANUAL", 21, 22, false, true, true},
      {"mode not reached: the target waits for it", "OFF", "MANUAL", 22, 22, false, false, false},
      {"no reported target", "MANUAL", "MANUAL", std::nullopt, 22, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Datos d;
    Globals g;
    d.modo = c.modo;
    d.nuevo_modo = c.nuevo_modo;
    d.tempsel = c.tempsel;
    d.nuevo_tempsel = c.nuevo_tempsel;
    // The waiting flags go up before the call, so one found at 0 afterwards was lowered by it.
    d.cargando = 1;
    d.cargando_modo = 1;
    g.cambiando_temp = 1;
    const zelvo::PendingConfirmation got = zelvo::confirmPendingChanges(d, g);
    EXPECT_EQ(got.target, c.target);
    EXPECT_EQ(got.mode, c.mode);
    EXPECT_EQ(got.modeChangeEnded, c.modeChangeEnded);
    // cambiando_modo is not raised above: it is expected at 0 once the modes agree and at 1 while
    // they differ.
    EXPECT_EQ(g.cambiando_modo, c.mode ? 0 : 1);
    EXPECT_EQ(g.cambiando_temp, c.target ? 0 : 1);
    EXPECT_EQ(d.cargando, c.target ? 0 : 1);
    EXPECT_EQ(d.nuevo_tempsel, c.target ? 0 : c.nuevo_tempsel);
    EXPECT_EQ(d.cargando_modo, c.mode ? 0 : 1);
    // An absent wanted mode is filled from the reported one; one that is present stays as it was,
    // confirmed or not.
    EXPECT_EQ(d.nuevo_modo, c.nuevo_modo ? c.nuevo_modo : c.modo);
  }
  // A mode confirmed again, with no pulse running, is no change that ends.
  Datos d;
  Globals g;
  d.modo = d.nuevo_modo = "MANUAL";
  EXPECT_FALSE(zelvo::confirmPendingChanges(d, g).modeChangeEnded);
}

TEST(DeviceState, BuildingAndLeavingAScreenClearWhatTheyOwn) {
  Datos d;
  Globals g;
  d.idzelvo = "Z1";
  d.tipo_ajuste = "colores";
  d.nuevo_modo = "OFF";
  d.nuevo_tempsel = 22;
  d.cargando = d.cargando_modo = 1;
  g.cambiando_temp = g.cambiando_modo = 1;
  zelvo::enterDeviceScreen(d, g);
  EXPECT_FALSE(d.idzelvo);
  EXPECT_EQ(d.tipo_ajuste, "");
  EXPECT_EQ(g.cambiando_temp, 0);
  EXPECT_EQ(g.cambiando_modo, 0);
  EXPECT_EQ(d.nuevo_modo, "OFF") << "the wanted values stay for the next reply to judge";
  EXPECT_EQ(d.nuevo_tempsel, 22);

  d.idzelvo = "Z1";
  zelvo::markTouch(g, 1000);
  zelvo::leaveDeviceScreen(d, g);
  EXPECT_EQ(d.cargando, 0);
  EXPECT_EQ(d.cargando_modo, 0);
  EXPECT_EQ(d.idzelvo, "Z1");
  // The touch was marked at 1000, so one at 1001 would still fall within the delay of 100; it
  // passes because leaving the screen forgot the last touch.
  EXPECT_TRUE(zelvo::waitedOver(g, rt::TouchEvent{.phase = rt::Phase::Ended, .time = 1001}, 100));
}

TEST(DeviceState, ZoneChangeIsTakenOnce) {
  Datos d;
  EXPECT_FALSE(zelvo::takeZoneChange(d)) << "no zone yet";
  d.zona = "Salon";
  // The call compares zona with prezona and then stores it there, so the same zone gives false the
  // second time, and Cocina differs from the stored Salon.
  EXPECT_TRUE(zelvo::takeZoneChange(d));
  EXPECT_FALSE(zelvo::takeZoneChange(d));
  EXPECT_EQ(d.prezona, "Salon");
  d.zona = "Cocina";
  EXPECT_TRUE(zelvo::takeZoneChange(d));
}

}  // namespace
