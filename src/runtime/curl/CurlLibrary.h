#pragma once
// libcurl opened at run time: libcurl and its tree (Kerberos, LDAP, SSH, RTMP,
// GnuTLS, IDN, ...) are some thirty libraries, which would otherwise all load
// before main. preload() starts opening it on a thread of its own, so that the
// loading runs beside the rest of the start (fonts, the window, the database);
// get() waits for that and hands out the calls. Once opened it stays mapped.
#include <string>

#include <curl/curl.h>

namespace rt {

struct CurlLibrary {
  decltype(curl_global_init)* globalInit = nullptr;
  decltype(curl_global_cleanup)* globalCleanup = nullptr;
  decltype(curl_easy_init)* easyInit = nullptr;
  decltype(curl_easy_setopt)* easySetopt = nullptr;
  decltype(curl_easy_getinfo)* easyGetinfo = nullptr;
  decltype(curl_easy_cleanup)* easyCleanup = nullptr;
  decltype(curl_easy_strerror)* easyStrerror = nullptr;
  decltype(curl_multi_init)* multiInit = nullptr;
  decltype(curl_multi_add_handle)* multiAdd = nullptr;
  decltype(curl_multi_remove_handle)* multiRemove = nullptr;
  decltype(curl_multi_perform)* multiPerform = nullptr;
  decltype(curl_multi_info_read)* multiInfoRead = nullptr;
  decltype(curl_multi_poll)* multiPoll = nullptr;
  decltype(curl_multi_cleanup)* multiCleanup = nullptr;
  decltype(curl_share_init)* shareInit = nullptr;
  decltype(curl_share_setopt)* shareSetopt = nullptr;
  decltype(curl_share_cleanup)* shareCleanup = nullptr;
  decltype(curl_url)* url = nullptr;
  decltype(curl_url_set)* urlSet = nullptr;
  decltype(curl_url_get)* urlGet = nullptr;
  decltype(curl_url_cleanup)* urlCleanup = nullptr;
  decltype(curl_free)* free = nullptr;

  bool ready = false;
  std::string error;  // why it is not ready

  // Starts opening libcurl in the background; harmless when called again.
  static void preload();
  // The calls, once libcurl is open (opening it now if preload() was not called).
  static const CurlLibrary& get();
};

}  // namespace rt
