/*
 * Holds the small steps shared by service calls: build a request, log and send it, read the
 * reply's first character, and prepare common notices.
 */
#include "service/Cloud.h"

#include "core/Core.h"

namespace zelvo {

ReplyMark replyMark(std::string_view reply) {
  if (reply.empty()) return ReplyMark::Other;
  if (reply[0] == '#') return ReplyMark::Data;
  if (reply[0] == '&' || reply[0] == '%') return ReplyMark::NoData;
  return ReplyMark::Other;
}

// Returns a reference, hence the static empty string for failures; otherwise it points into
// `result` and must not outlive it. A failed request therefore gives ReplyMark::Other in
// replyMark.
const std::string& replyText(const rt::HttpResult& result) {
  static const std::string kNone;
  return result.transportError ? kNone : result.body;
}

Request serviceRequest(const CoreView& core, std::string path, std::string lead) {
  return Request(core.settings.serviceUrl, std::move(path), std::move(lead));
}

void sendRequest(const CoreView& core, const Request& request, rt::HttpCompletion done, int level) {
  // Logs the loggable form, never url(), which is what actually goes out.
  core.log.info_con(request.loggable(), level);
  core.rt.http.get(request.url(), std::move(done));
}

NoticeDesc infoNotice(std::string title, std::array<std::string, 5> lines) {
  return NoticeDesc{.title = std::move(title), .lines = std::move(lines), .kind = std::string("a")};
}

NoticeDesc questionNotice(std::string title, std::array<std::string, 5> lines) {
  return NoticeDesc{.title = std::move(title), .lines = std::move(lines), .kind = std::string("c")};
}

NoticeDesc noConnectionNotice() {
  return infoNotice("Sin Conexion a Internet",
                    {" Ufff¡  Tenemos un problema, ", " no disponemos de conexion  ", "a Internet", " ", ""});
}

}  // namespace zelvo
