#pragma once
// Every request address of the app is built here: a base (scheme and host: the
// service, the graph pages or a device), the path exactly as the endpoint writes
// it, the lead that opens the query ("?&", "?" or none), then key=value pairs
// joined by "&" with every value percent-encoded. A request also gives its
// loggable form, the same address with each value marked secret replaced by
// "***"; only that form may reach the console.
#include <string>
#include <vector>

namespace zelvo {

class Request {
 public:
  Request(std::string base, std::string path, std::string lead);

  // Appends key=value in the order called; keys are written as given.
  Request& add(std::string key, std::string value);
  // The same for a password ("pass", "newpass", "newpasscasa"): never logged.
  Request& addSecret(std::string key, std::string value);

  std::string url() const;       // what goes on the wire
  std::string loggable() const;  // what may be logged

 private:
  struct Param {
    std::string key;
    std::string value;
    bool secret = false;
  };
  std::string build(bool masked) const;

  std::string base_;
  std::string path_;
  std::string lead_;
  std::vector<Param> params_;
};

}  // namespace zelvo
