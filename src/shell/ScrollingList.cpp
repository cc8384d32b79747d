#include "shell/ScrollingList.h"

#include <algorithm>
#include <cmath>

#include "core/Palette.h"

namespace zelvo {

namespace {
constexpr float kThumbW = 5, kThumbInset = 6, kThumbMin = 40;
}  // namespace

float ScrollingList::windowHeight() const {
  return std::min(desc_.bottom - desc_.top, desc_.rowHeight * float(desc_.rows));
}

float ScrollingList::maxOffset() const {
  return std::max(0.0f, desc_.rowHeight * float(desc_.rows) - (desc_.bottom - desc_.top));
}

void ScrollingList::remove() {
  window_.remove();
  content_ = rt::Obj();
  thumb_ = rt::Obj();
  dragging_ = false;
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
  for (std::size_t i = 0; i < desc_.rows; ++i) {
    rt::Obj row = scene_.group(content_);
    row.pos(0, desc_.rowHeight * float(i));
    if (desc_.drawRow) desc_.drawRow(row, i);
  }
  if (scrolls()) {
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
  content_.pos(0, -offset_);
  if (thumb_) {
    const float travel = windowHeight() - thumb_.height();
    thumb_.pos(thumb_.x(), maxOffset() > 0 ? travel * offset_ / maxOffset() : 0);
  }
}

bool ScrollingList::touch(const rt::TouchEvent& e) {
  auto deliver = [&] {
    const float y = e.yStart - desc_.top + offset_;
    if (y < 0) return;
    const auto i = std::size_t(std::floor(y / desc_.rowHeight));
    if (i < desc_.rows && desc_.onRow) desc_.onRow(i, e, e.xStart - desc_.x, y - desc_.rowHeight * float(i));
  };
  if (!scrolls()) {
    if (e.phase == rt::Phase::Began) deliver();
    return true;
  }
  switch (e.phase) {
    case rt::Phase::Began:
      startOffset_ = offset_;
      dragging_ = false;
      break;
    case rt::Phase::Moved:
      if (!dragging_ && std::fabs(e.y - e.yStart) > kDragSlop) dragging_ = true;
      if (dragging_) scrollTo(startOffset_ - (e.y - e.yStart));
      break;
    case rt::Phase::Ended:
      if (dragging_) {
        scrollTo(startOffset_ - (e.y - e.yStart));
        dragging_ = false;
      } else {
        deliver();
      }
      break;
  }
  return true;
}

}  // namespace zelvo
