#include "service/Cloud.h"

#include "app/App.h"

namespace zelvo {

ReplyMark replyMark(std::string_view reply) {
  if (reply.empty()) return ReplyMark::Other;
  if (reply[0] == '#') return ReplyMark::Data;
  if (reply[0] == '&' || reply[0] == '%') return ReplyMark::NoData;
  return ReplyMark::Other;
}

const std::string& replyText(const rt::HttpResult& result) {
  static const std::string kNone;
  return result.transportError ? kNone : result.body;
}

Request serviceRequest(const App& app, std::string path, std::string lead) {
  return Request(app.settings.serviceUrl, std::move(path), std::move(lead));
}

void sendRequest(App& app, const Request& request, rt::HttpCompletion done, int level) {
  app.log.info_con(request.loggable(), level);
  app.rt.http.get(request.url(), std::move(done));
}

NoticeSpec infoNotice(std::string title, std::array<std::string, 5> lines) {
  return NoticeSpec{.title = std::move(title), .lines = std::move(lines), .kind = std::string("a")};
}

NoticeSpec questionNotice(std::string title, std::array<std::string, 5> lines) {
  return NoticeSpec{.title = std::move(title), .lines = std::move(lines), .kind = std::string("c")};
}

NoticeSpec sinConexionNotice() {
  return infoNotice("Sin Conexion a Internet",
                    {" Ufff¡  Tenemos un problema, ", " no disponemos de conexion  ", "a Internet", " ", ""});
}

}  // namespace zelvo
