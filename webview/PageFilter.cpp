// zelvo-web's filter in the engine's page process: a page loads only from the
// origin the helper gives (its own address's scheme, host and port), plus data:,
// blob: and about: addresses, which go to no server. Every other request (a
// script, style, image, font, frame, fetch or redirect elsewhere) is refused
// before it leaves, and the helper is told "refused", without the address.
#include <string>

#include <webkit2/webkit-web-extension.h>

#include "PageOrigin.h"

namespace {

std::string allowed;  // the page's origin; "" refuses everything

bool isOwn(const char* uri) {
  if (!uri) return false;
  for (const char* scheme : {"data:", "blob:", "about:"})
    if (g_str_has_prefix(uri, scheme)) return true;
  return !allowed.empty() && pageOriginOf(uri) == allowed;
}

gboolean onSendRequest(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse*, gpointer) {
  if (isOwn(webkit_uri_request_get_uri(request))) return FALSE;
  webkit_web_page_send_message_to_view(page, webkit_user_message_new("refused", nullptr), nullptr, nullptr, nullptr);
  return TRUE;  // the request is not sent
}

void onPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "send-request", G_CALLBACK(onSendRequest), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* data) {
  if (data && g_variant_is_of_type(const_cast<GVariant*>(data), G_VARIANT_TYPE_STRING))
    allowed = g_variant_get_string(const_cast<GVariant*>(data), nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreated), nullptr);
}
