/*
 * Draws device rows from the last status reply in `g.result` and turns touches on them into
 * selection, opening and removal. `draw` stores the place and size, and `redraw` rebuilds the list
 * from them, so a row can open or close without the screen's help. The scrolling list calls back
 * `drawRow`, which fills `drawn_` and `highlights_`; touches then read the record from the first,
 * and `markSelected` shows the selection through the second.
 */
#include "shell/DeviceList.h"

#include <algorithm>
#include <cmath>

#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "service/Cloud.h"
#include "service/Discovery.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

DeviceList::DeviceList(Context& ctx, int& openRow, rt::Timer& answerWait, DeviceListDesc desc)
    : ctx_(ctx), openRow_(openRow), answerWait_(answerWait), desc_(std::move(desc)), scroll_(ctx.rt.scene) {}

// Whole records only: 50 fields at length 23 make 2, and the last 4 are ignored. A length of 0
// gives no rows instead of a division by zero.
size_t DeviceList::count() const { return desc_.recordLength > 0 ? ctx_.g.result.size() / desc_.recordLength : 0; }

Record DeviceList::record(size_t k) const {
  const auto& result = ctx_.g.result;
  const size_t length = desc_.recordLength;
  if (k >= count()) return {};
  return Record(result.begin() + long(k * length), result.begin() + long((k + 1) * length));
}

void DeviceList::remove() {
  scroll_.remove();
  group_.remove();
  highlights_.clear();
  drawn_.clear();
}

void DeviceList::draw(rt::Obj parent, float top, float bottom, bool touchable) {
  parent_ = parent;
  top_ = top;
  bottom_ = bottom;
  touchable_ = touchable;
  redraw();
}

void DeviceList::redraw() {
  remove();
  rt::Scene& scene = ctx_.rt.scene;
  group_ = scene.group(parent_);
  rowCount_ = count();
  const float rowsTop = top_ + desc_.header(group_, top_);
  // At least one row's room, however low the list starts.
  const float bottom = std::max(bottom_, rowsTop + kMinRow);
  // With 600 points of room, 5 rows would get 120 and are held to 72, 10 rows get 60, and 20 rows
  // would get 30 but are raised to 40, which needs 800 points and so scrolls.
  const float rowH = rowCount_ == 0 ? kMaxRow : std::clamp((bottom - rowsTop) / float(rowCount_), kMinRow, kMaxRow);
  ScrollingListDesc list{.x = kLeft,
                         .top = rowsTop,
                         .w = kWidth,
                         .bottom = bottom,
                         .rowHeight = rowH,
                         .rows = rowCount_,
                         .drawRow = [this, rowH](rt::Obj row, size_t k) { drawRow(row, k, rowH); },
                         .onRow = {},
                         .everyEvent = true};
  if (touchable_)
    list.onRow = [this](size_t k, const rt::TouchEvent& e, float, float) {
      // The record is passed as a copy because `onRow` may redraw, which empties `drawn_` while
      // the fields are still in use.
      if (auto it = drawn_.find(k); it != drawn_.end()) onRow(Record(it->second), k, e);
    };
  scroll_.draw(group_, std::move(list));
  if (rowCount_ > 0) scene.rect(group_, kLeft, rowsTop + scroll_.windowHeight(), kWidth, 1).fill(palette::kLine);
  markSelected();
}

void DeviceList::drawRow(rt::Obj row, size_t k, float rowH) {
  rt::Scene& scene = ctx_.rt.scene;
  // Only the rows in the window are kept.
  std::erase_if(drawn_, [this](const auto& r) { return r.first < scroll_.first() || r.first >= scroll_.last(); });
  const Record& fields = drawn_[k] = record(k);
  // Empty when `k` lies past the present count; the id in `fields[0]` is needed below.
  if (fields.empty()) return;
  const bool isOpen = openRow_ == int(k);
  rt::Obj highlight = scene.rect(row, 0, 1, kWidth, rowH - 1);
  highlight.fill(palette::kPrimarySoft).alpha(ctx_.datos.idzelvo == fields[0] ? 1.0f : 0.0f);
  highlights_.emplace_back(fields[0], highlight);
  rt::Obj content = scene.group(row);
  // Only the content slides; the highlight and the button stay in the row's own coordinates.
  if (isOpen) content.pos(-kOpenShift, 0);
  desc_.row(content, fields, k, rowH, isOpen);
  scene.rect(row, 0, 0, kWidth, 1).fill(palette::kLine);
  if (isOpen) {
    // A 40 point row gets a button 30 high with text size 15; a 72 point row gets 60 and 24.
    const float bh = std::max(rowH - 12, 30.0f), bw = kOpenShift - 20;
    Button b = drawButton(scene, row, kWidth - kOpenShift + 10, (rowH - bh) / 2, bw, bh, "Eliminar", dangerButton(),
                          std::min(24.0f, bh * 0.5f));
    // `fields` is captured by value, so the button still names its device after `drawn_` changes.
    if (touchable_) b.face.onTouch([this, fields](const rt::TouchEvent& e) { return onDelete(fields, e); });
  }
}

void DeviceList::markSelected() {
  // Rows scrolled out of the window are gone, and so are their highlights.
  std::erase_if(highlights_, [](const auto& h) { return !h.second; });
  const Text& selected = ctx_.datos.idzelvo;
  for (auto& [id, highlight] : highlights_) highlight.alpha(selected == id ? 1.0f : 0.0f);
}

bool DeviceList::onRow(const Record& fields, size_t position, const rt::TouchEvent& e) {
  // While a target change is pending the list takes no touch: the change belongs
  // to the device selected when it was made.
  if (ctx_.g.cambiando_temp != 0) return true;
  if (e.phase == rt::Phase::Began) {
    desc_.select(fields);
    markSelected();
  }
  if (desc_.touched) desc_.touched(e);

  int& open = openRow_;
  const float toTheLeft = e.xStart - e.x;
  bool changed = false;
  // Judged at each event: a start at 400 and a finger at 290 make 110, which opens the row. A new
  // touch has moved 0, so its first event closes whichever row is open. Exactly 100 changes
  // nothing.
  if (open == -1 && toTheLeft > kOpenDistance) {
    open = int(position);
    changed = true;
  } else if (open != -1 && toTheLeft < kOpenDistance) {
    open = -1;
    changed = true;
  }
  // Drawn last: the row that took this touch goes with the old list.
  if (changed) redraw();
  return true;
}

bool DeviceList::onDelete(const Record& fields, const rt::TouchEvent& e) {
  if (!ctx_.state.acceptTouch(e)) return true;
  const std::string id = fields[0], name = fields.size() > 1 ? fields[1] : "";
  const NoticeDesc q = questionNotice(desc_.deleteTitle, {" ¿Quiere Borrar " + name, " de tu lista ?", "", "", ""});
  // The id is copied into the callback, so the answer applies to the device asked about even if
  // the list has changed meanwhile.
  answerWait_ = ctx_.notices.ask(q, [this, id](const std::string& answer) {
    if (answer == "SI") ctx_.discovery.borrar_zelvo_de_db(id);
  });
  return true;
}

}  // namespace zelvo
