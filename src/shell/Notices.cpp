/*
 * Holds the app reference and answers calls without drawing: aviso returns 0, esperarRespuesta and
 * preguntar return a default rt::Timer without calling onAnswer, and serial_ keeps its initial 0.
 */
#include "shell/Notices.h"
#include "app/App.h"

namespace zelvo {

Notices::Notices(App& app) : app_(app) {}

uint64_t Notices::aviso(const NoticeSpec& spec) {
  (void)spec;
  return 0;
}

void Notices::ventana_informacion(const rt::TouchEvent& e) {
  (void)e;
}

rt::Timer Notices::esperarRespuesta(uint64_t serial, std::function<void(const std::string&)> onAnswer, int periodMs) {
  (void)serial;
  (void)onAnswer;
  (void)periodMs;
  return {};
}

rt::Timer Notices::preguntar(const NoticeSpec& spec, std::function<void(const std::string&)> onAnswer, int periodMs) {
  (void)spec;
  (void)onAnswer;
  (void)periodMs;
  return {};
}

void Notices::quitar() {
}

}  // namespace zelvo
