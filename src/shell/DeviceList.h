#pragma once
// The list of the home's devices of one type under a device screen: a header,
// then one row per status record in reply order, closer together as the count
// grows. Touching a row selects its device at the start of the touch; a finger
// that moves more than 100 points to the left opens the row, which slides 150
// points left and shows "Eliminar"; any other touch on a row closes the open one.
// "Eliminar" asks before the device is removed from the account. The screen gives
// the header, what a row shows and what selecting does; the list does the rest.
// A reply may list thousands of records: the list draws only the first rows, in
// reply order, that fit between its top and bottom at the smallest row height,
// and never more than kMaxRows.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Scene.h"
#include "runtime/Timers.h"
#include "runtime/Touch.h"

namespace zelvo {

struct Context;

using Record = std::vector<std::string>;  // the fields of one status record

struct DeviceListDesc {
  size_t recordLength = 23;
  std::string deleteTitle = "Borrar Zelvo";
  // Draws the header with its top at `top`; returns its height.
  std::function<float(rt::Obj group, float top)> header;
  // Draws a row's contents in `row`, whose (0, 0) is the row's top-left corner; the
  // row is 680 wide and `height` high. An `open` row is drawn 150 points further
  // left: what would then start left of the list (the name) is better left out.
  std::function<void(rt::Obj row, const Record& fields, size_t position, float height, bool open)> row;
  // At the start of a touch on a row.
  std::function<void(const Record& fields)> select;
  // At every touch event on a row, after `select`.
  std::function<void(const rt::TouchEvent& e)> touched;
};

class DeviceList {
 public:
  // `openRow` is the row swiped open (-1 none) and `answerWait` the wait for the
  // answer to "Eliminar"'s question: both belong to the screen, which resets them.
  DeviceList(Context& ctx, int& openRow, rt::Timer& answerWait, DeviceListDesc desc);

  // Draws the list anew into `parent` from `top`, its rows ending by `bottom`.
  // Rows take touches only when `touchable`.
  void draw(rt::Obj parent, float top, float bottom, bool touchable);
  void remove();

  // The records of the last status reply, the first kMaxRows of them.
  std::vector<Record> records() const;
  // How many rows the last draw showed.
  size_t shown() const { return shown_; }

  static constexpr float kLeft = 20, kWidth = 680, kOpenShift = 150, kOpenDistance = 100;
  static constexpr float kMinRow = 40, kMaxRow = 72;
  // Rows of the smallest height that fit above the list's lowest bottom (1150).
  static constexpr size_t kMaxRows = 28;

 private:
  void redraw();
  bool onRow(const Record& fields, size_t position, const rt::TouchEvent& e);
  bool onEliminar(const Record& fields, const rt::TouchEvent& e);
  void markSelected();

  Context& ctx_;
  int& openRow_;
  rt::Timer& answerWait_;
  DeviceListDesc desc_;
  rt::Obj group_;
  rt::Obj parent_;
  float top_ = 0, bottom_ = 0;
  bool touchable_ = false;
  size_t shown_ = 0;
  std::vector<std::pair<std::string, rt::Obj>> highlights_;  // device id, its row's highlight
};

}  // namespace zelvo
