/*
 * Maps orientations to their text names and back through one table, and wipes memory that held
 * secrets.
 */
#include "runtime/Platform.h"

#include <cstring>

namespace rt {

namespace {
struct OrientationName {
  Orientation o;
  const char* name;
};
constexpr OrientationName kOrientations[] = {
    {Orientation::Portrait, "portrait"},
    {Orientation::LandscapeLeft, "landscapeLeft"},
    {Orientation::LandscapeRight, "landscapeRight"},
    {Orientation::PortraitUpsideDown, "portraitUpsideDown"},
    {Orientation::FaceUp, "faceUp"},
    {Orientation::FaceDown, "faceDown"},
};
}  // namespace

// The match is exact, case included; an unknown name gives nullopt, whereas orientationName falls
// back to "portrait".
std::optional<Orientation> parseOrientation(const std::string& name) {
  for (auto& e : kOrientations)
    if (name == e.name) return e.o;
  return std::nullopt;
}

const char* orientationName(Orientation o) {
  for (auto& e : kOrientations)
    if (o == e.o) return e.name;
  return "portrait";
}

// A plain memset before a free may be optimised away; explicit_bzero is not.
void wipeSecret(void* data, size_t n) { explicit_bzero(data, n); }

}  // namespace rt
