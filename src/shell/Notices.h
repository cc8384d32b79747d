#pragma once
// Notices (kinds "a", "c", "ok") and help overlays, both drawn in the one group
// `faviso`, and the helper that waits for the answer to a question.
#include "runtime/Scene.h"
#include "runtime/Timers.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zelvo {

class App;
struct NoticeSpec {
  std::string title;
  std::array<std::string, 5> lines;
  float x = 120, y = 350, h = 400, w = 500;
  std::string kind = "a";  // "a" information, "c" yes/no, "ok" acknowledge
};

class Notices {
 public:
  explicit Notices(App& app);
  // Shows a notice in place of the one on screen; returns its serial.
  uint64_t aviso(const NoticeSpec& spec);
  void ventana_informacion(const rt::TouchEvent& e);
  // Waits (a repeating timer) for the answer to notice `serial`; acts once on it and
  // stops, or stops without acting when another notice replaces that one.
  [[nodiscard]] rt::Timer esperarRespuesta(uint64_t serial, std::function<void(const std::string&)> onAnswer, int periodMs = 1000);
  // aviso(spec) of kind "c" or "ok", then esperarRespuesta.
  [[nodiscard]] rt::Timer preguntar(const NoticeSpec& spec, std::function<void(const std::string&)> onAnswer, int periodMs = 1000);
  // Removes the notice or overlay on screen (the bar's clean-up).
  void quitar();
  uint64_t serial() const { return serial_; }

 private:
  App& app_;
  rt::Obj faviso_;
  uint64_t serial_ = 0;
};

}  // namespace zelvo
