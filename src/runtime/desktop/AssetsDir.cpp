/*
 * Returns the assets folder fixed at compile time by ZELVO_ASSETS_DIR.
 */
#include "runtime/desktop/AssetsDir.h"

namespace rt {

std::string defaultAssetsDir() { return ZELVO_ASSETS_DIR; }

}  // namespace rt
