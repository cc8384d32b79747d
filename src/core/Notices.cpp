#include "core/Notices.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Core.h"
#include "core/Debounce.h"
#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Palette.h"
#include "core/TextFit.h"

namespace zelvo {

namespace {

constexpr int64_t kCloseDelayMs = 200;
constexpr float kLineTops[5] = {112, 147, 182, 217, 250};
// Answers kept for waits that have not ticked yet; older ones are dropped.
constexpr uint64_t kAnswersKept = 32;
// Notice lines too wide for the box are drawn smaller, down to this size, and cut
// with "…" when they do not fit at it.
constexpr float kSmallest = 20;
// The lines' full size, and what the box keeps clear beside them.
constexpr float kLineSize = 30, kLineMargin = 40;

// The help overlay of a screen, or "" when it has none.
std::string overlayFor(const Text& name) {
  if (const DeviceType* t = deviceTypeOfScreen(name)) return std::string(t->helpImage);
  if (name == ventana::zelvo) return "images/descr_pantalla_programacion.png";
  return "";
}

}  // namespace

Notices::Notices(Core& core) : core_(core) {}

std::array<std::string, 3> Notices::alertLines(const std::string& alert, float width) const {
  if (core_.rt.scene.metrics().measure(rt::kSystemFont, kLineSize, alert).width <= width - kLineMargin)
    return {alert, "", ""};
  return zelvo::alertLines(alert);
}

float Notices::fitSize(const std::string& text, const char* font, float size, float width) const {
  return sizeThatFits(core_.rt.scene.metrics(), font, size, kSmallest, text, width);
}

Notices::Flow Notices::wrap(const std::string& text, float size, float width, size_t maxLines) const {
  // Each line grows word by word and is measured once per word it takes, so the
  // cost is bounded by what `maxLines` lines hold, not by the text's length.
  rt::TextMetrics& m = core_.rt.scene.metrics();
  auto fits = [&](size_t from, size_t to) {
    return m.measure(rt::kSystemFont, size, text.substr(from, to - from)).width <= width;
  };
  auto skipSpaces = [&](size_t p) { return std::min(text.find_first_not_of(' ', p), text.size()); };
  Flow out;
  size_t p = skipSpaces(0);
  while (p < text.size() && out.lines.size() < maxLines) {
    out.lastStart = p;
    size_t end = p;
    for (size_t q = p; q < text.size();) {
      const size_t wordEnd = std::min(text.find(' ', q), text.size());
      if (!fits(p, wordEnd)) break;
      end = wordEnd;
      q = skipSpaces(wordEnd);
    }
    if (end == p) {
      // A word wider than the line: the longest piece of it that fits, at least
      // one character.
      const std::string word = text.substr(p, std::min(text.find(' ', p), text.size()) - p);
      size_t lo = 1, hi = word.size();
      while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (m.measure(rt::kSystemFont, size, utf8Cut(word, mid)).width <= width)
          lo = mid;
        else
          hi = mid - 1;
      }
      end = p + std::max<size_t>(utf8Cut(word, lo).size(), std::min<size_t>(word.size(), 1));
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    out.lines.push_back(text.substr(p, end - p));
    p = skipSpaces(end);
  }
  out.complete = p >= text.size();
  return out;
}

std::vector<Notices::FittedLine> Notices::fitLines(const std::array<std::string, 5>& lines, float width) const {
  // A line too long even at the smallest size (a server message's text) flows on
  // into the blank lines below it, broken between words, all of it in the largest
  // size at which it fits them; what still does not fit ends in "…".
  rt::TextMetrics& m = core_.rt.scene.metrics();
  std::vector<FittedLine> out;
  auto blank = [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; };
  auto oneLine = [&](const std::string& t) {
    const float size = fitSize(t, rt::kSystemFont, 30, width);
    return FittedLine{cutToFit(m, rt::kSystemFont, size, t, width), size};
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string text = boundedText(lines[i]);
    size_t room = 1;
    while (i + room < lines.size() && blank(lines[i + room])) ++room;
    if (room == 1 || m.measure(rt::kSystemFont, kSmallest, text).width <= width) {
      out.push_back(oneLine(lines[i]));
      continue;
    }
    // The fit in `room` lines only gets easier as the size falls: halve the sizes.
    float size = 30;
    Flow flow = wrap(text, size, width, room);
    if (!flow.complete) {
      float lo = kSmallest, hi = size;  // `hi` does not fit; `lo` is tried next
      flow = wrap(text, lo, width, room);
      while (flow.complete && hi - lo > 1) {
        const float mid = std::floor((lo + hi) / 2);
        Flow f = wrap(text, mid, width, room);
        if (f.complete) {
          lo = mid;
          flow = std::move(f);
        } else {
          hi = mid;
        }
      }
      size = lo;
      if (!flow.complete) flow.lines.back() = cutToFit(m, rt::kSystemFont, size, text.substr(flow.lastStart), width);
    }
    for (auto& p : flow.lines) out.push_back({p, size});
    for (size_t k = flow.lines.size(); k < room; ++k) out.push_back({lines[i + k], 30});
    i += room - 1;
  }
  return out;
}

void Notices::newGroup() {
  faviso_.remove();
  faviso_ = core_.rt.scene.group(core_.rt.scene.root());
  shown_ = 0;
}

void Notices::showGroup() { core_.rt.fields.setHidden(true); }

void Notices::markNoneShown() { core_.datos.aviso_mostrado = "NO"; }

void Notices::close() {
  markNoneShown();
  faviso_.remove();
  shown_ = 0;
  core_.rt.fields.setHidden(false);
}

void Notices::giveAnswer(uint64_t serial, const std::string& answer) {
  core_.datos.respuesta = answer;
  close();
  answers_[serial] = answer;
  answers_.erase(answers_.begin(), answers_.lower_bound(serial > kAnswersKept ? serial - kAnswersKept : 0));
}

void Notices::forgetAnswer() { core_.datos.respuesta.reset(); }

uint64_t Notices::aviso(const NoticeDesc& desc) {
  forgetAnswer();
  core_.datos.aviso_mostrado = "SI";
  newGroup();
  showGroup();
  const uint64_t serial = ++serial_;
  shown_ = serial;

  rt::Scene& scene = core_.rt.scene;
  const float x = desc.x, y = desc.y, w = desc.w, h = desc.h;
  auto centred = [&](const std::string& text, const char* font, float size, float centre, float top, rt::Color color) {
    return centredText(scene, faviso_, rt::TextDesc{text, font, size, 0, top, color}, centre);
  };

  rt::Obj box = scene.image(faviso_, "images/subfondoblanco.png", x, y, w, h);
  const float titleSize = fitSize(desc.title, rt::kSystemBoldFont, 34, w - 40);
  centred(cutToFit(scene.metrics(), rt::kSystemBoldFont, titleSize, desc.title, w - 40), rt::kSystemBoldFont, titleSize,
          x + w / 2 - 25, y + 42, palette::kPrimaryDark);
  const auto lines = fitLines(desc.lines, w - kLineMargin);
  for (size_t i = 0; i < lines.size(); ++i)
    centred(lines[i].text, rt::kSystemFont, lines[i].size, x + w / 2 - 5, y + kLineTops[i], palette::kText);

  if (desc.kind == "a") {
    centred(" Pulse para cerrar", rt::kSystemFont, 22, x + w / 2 - 5, y + 340, palette::kTextMuted);
    box.onTouch([this](const rt::TouchEvent& e) {
      if (acceptTouch(core_.g, e, kCloseDelayMs)) close();
      return true;
    });
  } else if (desc.kind == "c") {
    box.onTouch([](const rt::TouchEvent&) { return true; });
    // Each choice answers at the first event of a touch on it, whatever its phase.
    // Its touch target is an invisible box around the text, large enough for a finger.
    const float targetW = std::min(140.0f, 0.3f * w), targetH = 70;
    for (auto [label, answer, centre] :
         {std::tuple{" SI", "SI", x + 0.33f * w - 5}, std::tuple{" NO", "NO", x + 0.66f * w - 5}}) {
      rt::Obj t = centred(label, rt::kSystemFont, 28, centre, y + 320, palette::kPrimary);
      const float midY = t.y() + t.height() / 2;
      scene.rect(faviso_, centre - targetW / 2, midY - targetH / 2, targetW, targetH)
          .noFill()
          .onTouch([this, serial, answer = std::string(answer)](const rt::TouchEvent&) {
            giveAnswer(serial, answer);
            return true;
          });
    }
  } else if (desc.kind == "ok") {
    centred(" OK", rt::kSystemFont, 22, x + w / 2 - 5, y + 340, palette::kPrimary);
    box.onTouch([this, serial](const rt::TouchEvent&) {
      giveAnswer(serial, "SI");
      return true;
    });
  }
  return serial;
}

void Notices::ventana_informacion(const rt::TouchEvent&) {
  forgetAnswer();
  const std::string file = overlayFor(core_.g.ventana);
  // Without an overlay the notice on screen stays: removing it would lose the question
  // and leave `aviso_mostrado` at "SI" with nothing shown, pausing the device screens.
  if (file.empty()) return;
  newGroup();
  showGroup();
  core_.rt.scene.image(faviso_, file, 360 - 390, 650 - 650, 780, 1300).onTouch([this](const rt::TouchEvent& e) {
    if (acceptTouch(core_.g, e, kCloseDelayMs)) close();
    return true;
  });
  markTouch(core_.g, core_.rt.clock.now());
  core_.datos.aviso_mostrado = "SI";
}

rt::Timer Notices::waitForAnswer(uint64_t serial, std::function<void(const std::string&)> onAnswer, int periodMs,
                                 std::function<void()> onDropped) {
  return core_.rt.timers.every(periodMs,
                               [this, serial, onAnswer = std::move(onAnswer), onDropped = std::move(onDropped)] {
                                 if (std::optional<std::string> answer = takeAnswer(serial)) {
                                   core_.rt.timers.cancelCurrent();
                                   onAnswer(*answer);
                                 } else if (shown_ != serial) {
                                   core_.rt.timers.cancelCurrent();  // replaced before it was answered
                                   if (onDropped) onDropped();
                                 }
                                 forgetAnswer();
                               });
}

std::optional<std::string> Notices::takeAnswer(uint64_t serial) {
  auto it = answers_.find(serial);
  if (it == answers_.end()) return std::nullopt;
  std::string answer = std::move(it->second);
  answers_.erase(it);
  return answer;
}

rt::Timer Notices::ask(const NoticeDesc& desc, std::function<void(const std::string&)> onAnswer, int periodMs) {
  return waitForAnswer(aviso(desc), std::move(onAnswer), periodMs);
}

void Notices::dismiss() { close(); }

void Notices::bringToFront() { faviso_.toFront(); }

}  // namespace zelvo
