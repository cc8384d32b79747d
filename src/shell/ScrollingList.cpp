/*
 * Shows a window onto a column of equal rows and moves the column as the finger drags. draw sets
 * up the window, one touch area and the thumb; place then shifts the content and redraws rows when
 * the visible range changes. touch decides whether a gesture scrolls or belongs to a row, and
 * deliver finds that row from where the touch began. offset_ outlives remove, so a rebuilt list
 * stays where it was.
 */
#include "shell/ScrollingList.h"

#include <algorithm>
#include <cmath>

#include "core/Palette.h"

namespace zelvo {

namespace {
constexpr float kThumbW = 5, kThumbInset = 6, kThumbMin = 40;
}  // namespace

float ScrollingList::windowHeight() const {
  return std::max(0.0f, std::min(desc_.bottom - desc_.top, desc_.rowHeight * float(desc_.rows)));
}

float ScrollingList::maxOffset() const {
  // 20 rows of 40 points in a 600-point window give 200; a list that fits gives 0, which is how
  // scrolls tells the two apart.
  return std::max(0.0f, desc_.rowHeight * float(desc_.rows) - (desc_.bottom - desc_.top));
}

void ScrollingList::remove() {
  window_.remove();
  content_ = rt::Obj();
  rows_ = rt::Obj();
  thumb_ = rt::Obj();
  first_ = last_ = 0;
  hold_ = Hold::None;
}

void ScrollingList::draw(rt::Obj parent, ScrollingListDesc desc) {
  remove();
  desc_ = std::move(desc);
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  const float h = windowHeight();
  window_ = scene_.group(parent);
  window_.pos(desc_.x, desc_.top).clip(0, 0, desc_.w, h);
  // Beneath the rows, taking every touch in the window: the rows draw only.
  scene_.rect(window_, 0, 0, desc_.w, h).noFill().onTouch([this](const rt::TouchEvent& e) { return touch(e); });
  content_ = scene_.group(window_);
  if (scrolls()) {
    // The thumb takes the window's share of the list: 600 * 600 / 800 is 450 points, and never
    // less than 40.
    const float thumbH = std::max(kThumbMin, h * h / (desc_.rowHeight * float(desc_.rows)));
    thumb_ = scene_.roundedRect(window_, desc_.w - kThumbInset - kThumbW, 0, kThumbW, thumbH, kThumbW / 2);
    thumb_.fill(palette::kTextMuted).alpha(0.6f);
  }
  place();
}

void ScrollingList::scrollTo(float offset) {
  offset_ = std::clamp(offset, 0.0f, maxOffset());
  place();
}

void ScrollingList::place() {
  if (!content_) return;
  content_.pos(0, -offset_);
  if (thumb_) {
    const float travel = windowHeight() - thumb_.height();
    thumb_.pos(thumb_.x(), maxOffset() > 0 ? travel * offset_ / maxOffset() : 0);
  }
  if (desc_.rowHeight <= 0) return;
  // Rows partly in view count: at offset 100, with rows of 40 and a window of 600, first is 2 and
  // last is 18.
  const auto first = std::size_t(std::floor(offset_ / desc_.rowHeight));
  const auto last = std::min(desc_.rows, std::size_t(std::ceil((offset_ + windowHeight()) / desc_.rowHeight)));
  // A small drag moves the existing rows without rebuilding them. After remove, rows_ is empty, so
  // a new draw gets past this test even if the range is the same.
  if (rows_ && first == first_ && last == last_) return;
  first_ = std::min(first, last);
  last_ = last;
  drawRows();
}

void ScrollingList::drawRows() {
  rows_.remove();
  rows_ = scene_.group(content_);
  for (std::size_t i = first_; i < last_; ++i) {
    rt::Obj row = scene_.group(rows_);
    row.pos(0, desc_.rowHeight * float(i));
    if (desc_.drawRow) desc_.drawRow(row, i);
  }
}

void ScrollingList::deliver(const rt::TouchEvent& e) {
  // From window to list coordinates: a touch begun at 530, with top 400 and offset 100, is at 230,
  // so 40-point rows give row 5, 30 points down.
  const float y = e.yStart - desc_.top + offset_;
  if (y < 0 || desc_.rowHeight <= 0) return;
  const auto i = std::size_t(std::floor(y / desc_.rowHeight));
  if (i < desc_.rows && desc_.onRow) desc_.onRow(i, e, e.xStart - desc_.x, y - desc_.rowHeight * float(i));
}

bool ScrollingList::touch(const rt::TouchEvent& e) {
  if (!scrolls()) {
    if (desc_.everyEvent || e.phase == rt::Phase::Began) deliver(e);
    return true;
  }
  // The offset a row was found at stays for the rest of its touch.
  switch (e.phase) {
    case rt::Phase::Began:
      startOffset_ = offset_;
      hold_ = Hold::Held;
      start_ = e;
      break;
    case rt::Phase::Moved:
      // Tested before the sideways case, so a diagonal move past both limits scrolls.
      if (hold_ == Hold::Held && std::fabs(e.y - e.yStart) > kDragSlop) {
        hold_ = Hold::Drag;
      } else if (hold_ == Hold::Held && desc_.everyEvent && std::fabs(e.x - e.xStart) > kDragSlop) {
        // Set before delivering: the row's callback may redraw the list, and remove then resets
        // hold_ to None, which has to stand so that the rest of the gesture reaches no row.
        hold_ = Hold::Row;
        deliver(start_);
      }
      if (hold_ == Hold::Drag) scrollTo(startOffset_ - (e.y - e.yStart));
      if (hold_ == Hold::Row) deliver(e);
      break;
    case rt::Phase::Ended:
      if (hold_ == Hold::Drag) {
        scrollTo(startOffset_ - (e.y - e.yStart));
      } else if (hold_ == Hold::Held) {
        if (desc_.everyEvent) deliver(start_);
        deliver(e);
      } else if (hold_ == Hold::Row) {
        deliver(e);
      }
      hold_ = Hold::None;
      break;
  }
  return true;
}

}  // namespace zelvo
