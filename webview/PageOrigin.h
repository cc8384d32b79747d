#pragma once
// The origin a graph page may load from: "scheme://host:port" of an http or https
// address (the host in lower case, the port written even when it is the scheme's
// own), or "" for any other address. The helper and its page-process filter both
// use it, so that they agree on what is the page's own.
#include <string>

#include <glib.h>

inline std::string pageOriginOf(const char* uri) {
  GUri* u = uri ? g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr) : nullptr;
  if (!u) return "";
  const char* scheme = g_uri_get_scheme(u);
  const char* host = g_uri_get_host(u);
  std::string origin;
  if (scheme && host && *host && (g_str_equal(scheme, "http") || g_str_equal(scheme, "https"))) {
    int port = g_uri_get_port(u);
    if (port < 0) port = g_str_equal(scheme, "https") ? 443 : 80;
    gchar* lower = g_ascii_strdown(host, -1);
    origin = std::string(scheme) + "://" + lower + ":" + std::to_string(port);
    g_free(lower);
  }
  g_uri_unref(u);
  return origin;
}
