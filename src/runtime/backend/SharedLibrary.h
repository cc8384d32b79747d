#pragma once
// A shared library opened at run time (dlopen), for backends whose libraries
// the first screen does not need: they, and everything they pull in, load on
// first use instead of at process start. Symbols are looked up in the library
// and in the libraries it depends on. Once opened, a library stays mapped until
// the process ends.
#include <string>

namespace rt {

class SharedLibrary {
 public:
  explicit SharedLibrary(std::string soname) : soname_(std::move(soname)) {}
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library once; false, with the reason in error(), when it cannot.
  bool open();
  // The address of `name`, or nullptr (the reason in error()).
  void* symbol(const char* name);
  // Sets `fn` to the symbol `name` of its own type; false when it is missing.
  template <class Fn>
  bool bind(Fn*& fn, const char* name) {
    fn = reinterpret_cast<Fn*>(symbol(name));
    return fn != nullptr;
  }
  const std::string& error() const { return error_; }
  const std::string& soname() const { return soname_; }

 private:
  std::string soname_;
  void* handle_ = nullptr;
  bool tried_ = false;
  std::string error_;
};

}  // namespace rt
