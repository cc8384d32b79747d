#pragma once
// The list of the home's devices of one type under a device screen: a header,
// then one row per status record in reply order, closer together as the count
// grows, down to kMinRow; rows that do not fit then scroll under the header
// (ScrollingList), every record reachable. Touching a row selects its device at
// the start of the row's touch (while the list scrolls, that start waits until
// the finger lifts or moves sideways, so a drag along the list selects nothing);
// a finger that moves more than 100 points to the left opens the row, which
// slides 150 points left and shows "Eliminar"; any other touch on a row closes
// the open one. "Eliminar" asks before the device is removed from the account.
// The screen gives the header, what a row shows and what selecting does; the list
// does the rest. A reply may list thousands of records: only the rows inside the
// window are drawn, never more than kMaxRows at once.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/Scene.h"
#include "runtime/Timers.h"
#include "runtime/Touch.h"
#include "shell/ScrollingList.h"

namespace zelvo {

struct Context;

using Record = std::vector<std::string>;  // the fields of one status record

struct DeviceListDesc {
  size_t recordLength;  // fields per status record: the type's row says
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

  // How many records the last status reply holds, and record `k` of it.
  size_t count() const;
  Record record(size_t k) const;
  // The positions of the rows drawn now: from `first` up to, not including, `last`.
  size_t firstDrawn() const { return scroll_.first(); }
  size_t lastDrawn() const { return scroll_.last(); }
  // Back to the top of the list at the next draw.
  void reset() { scroll_.reset(); }
  const ScrollingList& scrolling() const { return scroll_; }

  static constexpr float kLeft = 20, kWidth = 680, kOpenShift = 150, kOpenDistance = 100;
  static constexpr float kMinRow = 40, kMaxRow = 72;
  // Rows of the smallest height that a window above the list's lowest bottom
  // (1150) shows at once, two of them in part.
  static constexpr size_t kMaxRows = 30;

 private:
  void redraw();
  void drawRow(rt::Obj row, size_t position, float height);
  bool onRow(const Record& fields, size_t position, const rt::TouchEvent& e);
  bool onDelete(const Record& fields, const rt::TouchEvent& e);
  void markSelected();

  Context& ctx_;
  int& openRow_;
  rt::Timer& answerWait_;
  DeviceListDesc desc_;
  rt::Obj group_;
  rt::Obj parent_;
  float top_ = 0, bottom_ = 0;
  bool touchable_ = false;
  size_t rowCount_ = 0;
  // The records of the rows drawn, as they were drawn: a touch acts on what it saw.
  std::map<size_t, Record> drawn_;
  ScrollingList scroll_;
  std::vector<std::pair<std::string, rt::Obj>> highlights_;  // device id, its row's highlight
};

}  // namespace zelvo
