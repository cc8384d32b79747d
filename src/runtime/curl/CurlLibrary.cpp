/*
 * Binds the libcurl calls by name into a table of function pointers, once per process. A
 * background task fills the table, and every get() shares its one result through a shared future,
 * blocking until it is there. A failed load is kept too: ready stays false and error says why, so
 * test ready before calling through a pointer.
 */
#include "runtime/curl/CurlLibrary.h"

#include <future>
#include <mutex>

#include "runtime/backend/SharedLibrary.h"

namespace rt {

namespace {
CurlLibrary open() {
  // Static, so that the library outlives this call: the pointers in the returned table lead into
  // it.
  static SharedLibrary library{"libcurl.so.4"};
  CurlLibrary c;
  // The chain stops at the first name that cannot be bound; the pointers after it stay null.
  c.ready =
      library.bind(c.globalInit, "curl_global_init") && library.bind(c.globalCleanup, "curl_global_cleanup") &&
      library.bind(c.easyInit, "curl_easy_init") && library.bind(c.easySetopt, "curl_easy_setopt") &&
      library.bind(c.easyGetinfo, "curl_easy_getinfo") && library.bind(c.easyCleanup, "curl_easy_cleanup") &&
      library.bind(c.easyStrerror, "curl_easy_strerror") && library.bind(c.multiInit, "curl_multi_init") &&
      library.bind(c.multiAdd, "curl_multi_add_handle") && library.bind(c.multiRemove, "curl_multi_remove_handle") &&
      library.bind(c.multiPerform, "curl_multi_perform") && library.bind(c.multiInfoRead, "curl_multi_info_read") &&
      library.bind(c.multiPoll, "curl_multi_poll") && library.bind(c.multiCleanup, "curl_multi_cleanup") &&
      library.bind(c.shareInit, "curl_share_init") && library.bind(c.shareSetopt, "curl_share_setopt") &&
      library.bind(c.shareCleanup, "curl_share_cleanup") && library.bind(c.url, "curl_url") &&
      library.bind(c.urlSet, "curl_url_set") && library.bind(c.urlGet, "curl_url_get") &&
      library.bind(c.urlCleanup, "curl_url_cleanup") && library.bind(c.free, "curl_free");
  if (!c.ready) c.error = library.error();
  return c;
}

std::once_flag started;
std::shared_future<CurlLibrary> loading;
}  // namespace

void CurlLibrary::preload() {
  // call_once also makes a second caller wait until loading is assigned, so get() never reads an
  // unset future.
  std::call_once(started, [] { loading = std::async(std::launch::async, open).share(); });
}

const CurlLibrary& CurlLibrary::get() {
  preload();
  return loading.get();
}

}  // namespace rt
