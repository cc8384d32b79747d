/*
 * Shares the list's height among its rows, within limits; no rows, full height.
 */
#include "screens/homes/HomesLayout.h"

#include <algorithm>

namespace zelvo::homes::layout {

float altoFila(std::size_t rows, float top) {
  if (rows == 0) return kFilaAlto;
  return std::clamp((kListaFin - top) / float(rows), kFilaMin, kFilaAlto);
}

}  // namespace zelvo::homes::layout
