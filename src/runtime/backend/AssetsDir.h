#pragma once
// Where the rasterised images, fonts and sound are: beside an installed binary
// (PREFIX/share/zelvo for PREFIX/bin/zelvo), else where the build put them.
// Backends take the folder as an argument; this is their default.
#include <string>

namespace rt {

std::string defaultAssetsDir();

}  // namespace rt
