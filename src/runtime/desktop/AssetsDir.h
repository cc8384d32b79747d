#pragma once
// Where the build puts the rasterised images, fonts and sound. Backends take the
// folder as an argument; this is the default the build bakes in.
#include <string>

namespace rt {

std::string defaultAssetsDir();

}  // namespace rt
