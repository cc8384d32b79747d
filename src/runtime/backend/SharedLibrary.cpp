#include "runtime/backend/SharedLibrary.h"

#include <dlfcn.h>

namespace rt {

SharedLibrary::~SharedLibrary() {
  if (handle_) dlclose(handle_);
}

bool SharedLibrary::open() {
  if (tried_) return handle_ != nullptr;
  tried_ = true;
  // Never unmapped: GObject-based libraries cannot be unloaded safely, and a
  // sound or SVG library used once is likely used again.
  handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "cannot open " + soname_;
  }
  return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
  if (!open()) return nullptr;
  dlerror();
  void* p = dlsym(handle_, name);
  if (!p) {
    const char* why = dlerror();
    error_ = why ? why : std::string("no symbol ") + name;
  }
  return p;
}

}  // namespace rt
