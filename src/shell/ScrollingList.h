#pragma once
// A vertical list of rows of one height inside a window of the screen, scrolled by
// dragging as a phone list is: the window shows only what falls inside it, and a
// finger that moves more than a few points along the list scrolls it and touches
// no row. Only the rows that fall inside the window are drawn, drawn anew as
// others come into it, so a list of thousands of rows costs a window's worth.
// The list takes every touch that begins inside its window. How a touch reaches a
// row:
// - once (`everyEvent` false): while every row fits, at the start of the touch;
//   once the list can scroll, when the finger lifts without having scrolled;
// - every event (`everyEvent` true, for rows that open with a sideways swipe):
//   while every row fits, from the start of the touch; once the list can scroll,
//   from when the finger lifts or moves more than kDragSlop sideways without
//   having scrolled, the held start delivered first.
// Either way a touch touches at most one row.
#include <cstddef>
#include <functional>

#include "runtime/Scene.h"

namespace zelvo {

struct ScrollingListDesc {
  float x = 0, top = 0, w = 0, bottom = 0;  // the window, in canvas points
  float rowHeight = 80;
  std::size_t rows = 0;
  // Draws row `i` into `row`, whose (0, 0) is the row's top-left corner.
  std::function<void(rt::Obj row, std::size_t i)> drawRow;
  // Row `i` touched by `e`, at (x, y) inside the row where the touch began.
  std::function<void(std::size_t i, const rt::TouchEvent& e, float x, float y)> onRow;
  bool everyEvent = false;
};

class ScrollingList {
 public:
  // Distance along the list past which a touch scrolls instead of touching a row.
  static constexpr float kDragSlop = 12;

  explicit ScrollingList(rt::Scene& scene) : scene_(scene) {}
  // Draws the list into `parent`, keeping the scroll position (clamped to the new rows).
  void draw(rt::Obj parent, ScrollingListDesc desc);
  // Removes the drawing; the scroll position stays for the next draw.
  void remove();
  // Back to the top.
  void reset() { offset_ = 0; }

  bool scrolls() const { return maxOffset() > 0; }
  // How far the rows are scrolled up, in points.
  float offset() const { return offset_; }
  void scrollTo(float offset);
  // Height of the window actually used: the rows' height when they fit.
  float windowHeight() const;
  // The rows drawn now: from `first` up to, not including, `last`.
  std::size_t first() const { return first_; }
  std::size_t last() const { return last_; }

 private:
  enum class Hold { None, Held, Row, Drag };

  float maxOffset() const;
  bool touch(const rt::TouchEvent& e);
  void deliver(const rt::TouchEvent& e);
  void place();
  void drawRows();

  rt::Scene& scene_;
  ScrollingListDesc desc_;
  rt::Obj window_;   // clips its content to the window
  rt::Obj content_;  // the rows, moved up by the offset
  rt::Obj rows_;     // the rows drawn, first_ to last_
  rt::Obj thumb_;    // where the window is along the list, while it scrolls
  float offset_ = 0;
  float startOffset_ = 0;
  std::size_t first_ = 0, last_ = 0;
  Hold hold_ = Hold::None;
  rt::TouchEvent start_{};  // the start of a held touch
};

}  // namespace zelvo
