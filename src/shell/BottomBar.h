#pragma once
// The bottom navigation bar (`funcionesbotonesinferiores`): five zones, the top
// statistics and help buttons, position indicators and the swipe between device
// screens; and `limpiarprevia`, which tears every screen down. The bar is rebuilt
// from scratch at every build; on a device screen it attaches the swipe to that
// screen's background (`color_base_fondo`), which the device screen hands it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Scene.h"
#include "runtime/Touch.h"

namespace zelvo {

struct Context;
struct DeviceType;

class BottomBar {
 public:
  explicit BottomBar(Context& ctx);
  void escenaprincipal();
  void borrarescenaprincipal();
  // Asks the scene to make ready the top buttons' images, which the bar shows
  // once a home's data is in.
  void warmData();
  void limpiarprevia();
  // The device screen's full-canvas background, which takes the swipe.
  void setSwipeBackground(rt::Obj fondo) { fondo_ = fondo; }
  // The bar's own group: its zones, top buttons and indicators.
  rt::Obj barGroup() const { return botonesinferior_; }
  // Device-screen openers (touch listeners): reopen the start sequence, which opens
  // the device screen stored in "ult_ventana".
  bool principal(const rt::TouchEvent& e);
  bool persi(const rt::TouchEvent& e);
  bool medidor(const rt::TouchEvent& e);

  // The positions the swipe and the indicators walk: the home's own types in the
  // service's order (see DevicePositions.h).
  std::vector<int> dotPositions() const;

 private:
  bool openDevice(const rt::TouchEvent& e, const std::string& ventana);
  bool openScreen(const rt::TouchEvent& e, std::string_view ventana);
  bool onSwipe(const rt::TouchEvent& e);
  void changeDevice(const rt::TouchEvent& e, const DeviceType& type);
  void drawIndicators(const std::vector<int>& positions);

  Context& ctx_;
  rt::Obj botonesinferior_;
  rt::Obj fondo_;
};

}  // namespace zelvo
