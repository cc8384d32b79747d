#pragma once
// Reads a shared field by its name as text, for driver scripts that wait for the
// app's state (`wait-field modo MANUAL`). Passwords are never readable here.
#include <optional>
#include <string>

namespace zelvo {

class App;

// Absent when the field is absent or not readable; numbers in their shortest form.
std::optional<std::string> readField(const App& app, const std::string& name);

}  // namespace zelvo
