#pragma once
// The addresses the app talks to. Set once from the command line (or a test), read
// by the service calls and the link-device screens.
#include <string>

namespace zelvo {

struct AppSettings {
  std::string serviceUrl = "https://127.0.0.1:8443";  // HTTPS base of the cloud service
  std::string graphUrl = "http://127.0.0.1:8080";     // plain-HTTP base of the graph pages
  std::string apAddress = "192.168.4.1";              // a device in set-up mode
};

}  // namespace zelvo
