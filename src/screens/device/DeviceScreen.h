#pragma once
// What the thermostat, blinds and meter screens share: the build and tear-down,
// the two poll timers, the full redraw (base, bottom bar, wake-up record, server
// messages once per build, status redraw, device list), the name and connection
// line, the loading line shown until the first data, the age of a pending change
// and the slow asking that brings a stopped screen back. Each screen gives its
// poll tick, its base, its status redraw and its list; everything the screens
// draw lives in the shared group `todo`, and every timer in the shared state, so
// that the bottom bar's clean-up and the status replies reach them too.
#include <cstdint>
#include <string>

#include "core/Screen.h"
#include "runtime/Scene.h"
#include "service/Status.h"

namespace zelvo {

struct Context;
struct DeviceScreenState;

struct DeviceScreenDesc {
  std::string ventana;        // its `ventana` name
  int64_t firstLoadMs = 275;  // period of the first-load poll timer
  std::string deviceWord;     // "Termostato": opens the connection line
};

class DeviceScreen : public Screen {
 public:
  void escenaprincipal() override;
  void borrarescenaprincipal() override;
  // What a status reply of this screen's device type leads to: pulses ended and
  // the status redrawn on a confirmation, a notice, a question or another screen.
  void onStatus(const StatusEvent& e);

 protected:
  DeviceScreen(Context& ctx, DeviceScreenState& dev, DeviceScreenDesc desc);

  // The build steps that differ, run after `ventana` and "ult_ventana" are set.
  virtual void onBuilt() {}
  // Asks the scene to make ready, while the first status is awaited, what this
  // screen draws once it arrives (Scene::warmImage).
  virtual void warmData() {}
  // One poll tick; both poll timers run it.
  virtual void tick() = 0;
  // Whether the full redraw makes the base anew (the thermostat and blinds keep it
  // while a target change is pending).
  virtual bool rebuildBase() const;
  // Draws the panel and controls over the background just made.
  virtual void drawBase() = 0;
  // The status redraw, without the `ventana` test.
  virtual void redrawStatus() = 0;
  // The device list or table, when the home has more than one device of the type.
  virtual void drawDeviceList() = 0;
  // The status redraw asked by a reply, when this screen is built.
  virtual void refreshValues() = 0;
  // A blinds or meter reply found no device of the type.
  virtual void noDevices() {}
  // The status request failed in transport.
  virtual void noConnection() {}
  // Sends this screen's status request, and nothing else.
  virtual void requestStatus() = 0;

  // A target or mode change waits for the device.
  bool changePending() const;
  // The change has waited three steady polls: "Sin respuesta del dispositivo"
  // shows beside it, or, once the device has reported since the change went out,
  // "El dispositivo indica " and the value it reports; the line goes once the
  // device confirms.
  bool noReply() const;
  std::string noReplyText() const;
  // How the line above writes a reported target and mode.
  virtual std::string targetText(double value) const;
  virtual std::string modeText(const std::string& mode) const { return mode; }
  static constexpr int kPollsWithoutAnswer = 3;
  // That line into `group`, its right end at `right` (on a pill when `badge`);
  // drawn only when noReply().
  void drawNoReply(rt::Obj& group, float right, float y, bool badge = false);

  // Both poll timers stop; from then on the status is asked at a slow pace (30 s,
  // doubling up to 2 minutes) until the service answers with data, which starts
  // polling again as at the build. `question` is the question raised on stopping.
  void stopPolling(uint64_t question = 0);
  bool retrying() const;
  static constexpr int64_t kFirstRetryMs = 30000, kLastRetryMs = 120000;

  // Instead of the no-devices rule while a device registered just now may still
  // join its home network: the waiting line, and polling goes on (the steady
  // timer only). False once that time is over: the rule applies.
  bool awaitNewDevice();

  // `user`, `zona` and `idzelvo` set, this screen built and no notice open.
  bool hasData() const;
  // The tick's part when there is data: first-load timer off, full redraw (once
  // the finger lifts, when a touch is in progress).
  void showData();
  // The full redraw.
  void fullRedraw();
  // The central block's top: `altura_centro`, as high as 178. There the name, 120
  // above the block, has its top at 58, 15 under the position circles (19 to 43), so
  // that an accent over a capital stays clear of them, and at most 560 wide it stays
  // between the top buttons; higher, it would run into them.
  float blockHeight() const;
  static constexpr float kNameAboveBlock = 120;
  // Name and connection line with the name's top at `top`, into `group` anew.
  void drawNameAndConnection(rt::Obj& group, float top);
  // The connection line alone drawn anew, where it was (greyed while the service
  // cannot be reached).
  void redrawConnectionLine();
  // The loading line (by `fallo_user`), drawn at the build until data is shown.
  void showLoading();
  // The loading line brought up to date while it still shows.
  void refreshLoading();
  // Whether both poll timers are stopped.
  bool isPollingStopped() const;
  bool isBuilt() const;

  // `todo` made anew with the full-canvas background only.
  void rebuildAll();

  Context& ctx_;
  DeviceScreenState& dev_;
  DeviceScreenDesc desc_;

 private:
  void watchLoading();
  void startPolling();
  void retry();
  void scheduleRetry();
  void recoverIfPossible();
  void drawConnectionLine();

  rt::Obj loadingLine_;
  rt::Obj connectionGroup_, connectionLine_;  // the group of the name, and the line in it
  float connectionTop_ = 0;
  std::string loadingText_;
};

}  // namespace zelvo
