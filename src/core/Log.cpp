/*
 * Writes time-stamped console lines, and holds `setAt` for the shared lists.
 */
#include "core/Log.h"

#include "core/Datos.h"
#include "runtime/ControlEscapes.h"

namespace zelvo {

void Log::info_con(const std::string& message, int level) {
  if (g_.nivel_min_impresion_consola < level) line(message);
}

void Log::line(const std::string& message) {
  console_.line(std::to_string(clock_.now()) + ": " + rt::escapeControls(message));
}

void setAt(std::vector<std::string>& list, size_t k, const std::string& value) {
  if (k == 0) return;
  // Setting position 3 of an empty list leaves positions 1 and 2 as empty texts.
  if (list.size() < k) list.resize(k);
  list[k - 1] = value;
}

}  // namespace zelvo
