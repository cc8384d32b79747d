#include "shell/DeviceList.h"

#include <algorithm>
#include <cmath>

#include "core/Notices.h"
#include "core/Palette.h"
#include "service/Cloud.h"
#include "service/Discovery.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

DeviceList::DeviceList(Context& ctx, int& openRow, rt::Timer& answerWait, DeviceListDesc desc)
    : ctx_(ctx), openRow_(openRow), answerWait_(answerWait), desc_(std::move(desc)) {}

std::vector<Record> DeviceList::records() const {
  const auto& result = ctx_.g.result;
  const size_t length = desc_.recordLength;
  std::vector<Record> out;
  for (size_t k = 0; k < kMaxRows && length > 0 && (k + 1) * length <= result.size(); ++k)
    out.emplace_back(result.begin() + long(k * length), result.begin() + long((k + 1) * length));
  return out;
}

void DeviceList::remove() {
  group_.remove();
  shown_ = 0;
  highlights_.clear();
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
  std::vector<Record> rows = records();
  const float rowsTop = top_ + desc_.header(group_, top_);
  const auto fit = size_t(std::max(1.0f, std::floor((bottom_ - rowsTop) / kMinRow)));
  if (rows.size() > fit) rows.resize(fit);
  shown_ = rows.size();
  const float rowH = rows.empty() ? kMaxRow : std::clamp((bottom_ - rowsTop) / float(rows.size()), kMinRow, kMaxRow);
  const int open = openRow_;

  for (size_t k = 0; k < rows.size(); ++k) {
    const Record& fields = rows[k];
    const bool isOpen = open == int(k);
    rt::Obj row = scene.group(group_);
    row.pos(kLeft, rowsTop + float(k) * rowH);
    rt::Obj highlight = scene.rect(row, 0, 1, kWidth, rowH - 1);
    highlight.fill(palette::kPrimarySoft).alpha(0);
    highlights_.emplace_back(fields[0], highlight);
    rt::Obj content = scene.group(row);
    if (isOpen) content.pos(-kOpenShift, 0);
    desc_.row(content, fields, k, rowH, isOpen);
    scene.rect(row, 0, 0, kWidth, 1).fill(palette::kLine);

    if (touchable_) {
      scene.rect(row, 0, 0, kWidth, rowH).noFill().onTouch([this, fields, k](const rt::TouchEvent& e) {
        return onRow(fields, k, e);
      });
    }
    if (isOpen) {
      const float bh = std::max(rowH - 12, 30.0f), bw = kOpenShift - 20;
      Button b = dibujarBoton(scene, row, kWidth - kOpenShift + 10, (rowH - bh) / 2, bw, bh, "Eliminar", botonPeligro(),
                              std::min(24.0f, bh * 0.5f));
      if (touchable_) b.face.onTouch([this, fields](const rt::TouchEvent& e) { return onEliminar(fields, e); });
    }
  }
  if (!rows.empty()) scene.rect(group_, kLeft, rowsTop + float(rows.size()) * rowH, kWidth, 1).fill(palette::kLine);
  markSelected();
}

void DeviceList::markSelected() {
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

bool DeviceList::onEliminar(const Record& fields, const rt::TouchEvent& e) {
  if (!aceptarToque(ctx_.g, e)) return true;
  const std::string id = fields[0], name = fields.size() > 1 ? fields[1] : "";
  const NoticeDesc q = questionNotice(desc_.deleteTitle, {" ¿Quiere Borrar " + name, " de tu lista ?", "", "", ""});
  answerWait_ = ctx_.notices.preguntar(q, [this, id](const std::string& answer) {
    if (answer == "SI") ctx_.discovery.borrar_zelvo_de_db(id);
  });
  return true;
}

}  // namespace zelvo
