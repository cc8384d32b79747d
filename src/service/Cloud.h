#pragma once
// What every call to the cloud service shares: requests under the service base
// address, sent as asynchronous GETs and logged only in their loggable form, and
// the first-character convention of the replies.
#include <string>
#include <string_view>

#include "core/Notices.h"
#include "runtime/Http.h"
#include "service/Requests.h"

namespace zelvo {

struct CoreView;

// "#": success or data follows; "&" or "%": no data or a refused account.
enum class ReplyMark { Data, NoData, Other };
ReplyMark replyMark(std::string_view reply);

// The reply text, with a failed request read as an empty reply (no "#").
const std::string& replyText(const rt::HttpResult& result);

// A request under `core.settings.serviceUrl`.
Request serviceRequest(const CoreView& core, std::string path, std::string lead);

// Logs the loggable form at `level`, then sends.
void sendRequest(const CoreView& core, const Request& request, rt::HttpCompletion done, int level = 4);

// Kind "a" notice in the common box (120, 350, 400 × 500).
NoticeDesc infoNotice(std::string title, std::array<std::string, 5> lines);

// Kind "c" (yes/no) in the same box.
NoticeDesc questionNotice(std::string title, std::array<std::string, 5> lines);

// "Sin Conexion a Internet", for a transport error where a call tests for one.
NoticeDesc noConnectionNotice();

}  // namespace zelvo
