#pragma once
// The statistics calls of the selected device over a date range: one summary
// request per device type and the address of its graph page. A summary is asked
// once and its reply handled once; a "#" reply is kept in `datos_temp` and handed
// to the caller as its sixteen fields, anything else (a failed request included) as
// absent. What the user then sees is the caller's to decide.
//
// One summary of each type is open at a time (CallGate). Asked again for the same
// range while it is open, nothing is sent and the latest caller takes its reply;
// asked for another range, that one is sent once the open one has landed (the
// latest asked wins), so a stalled service sees one request however often the
// user taps.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "service/CallGate.h"
#include "service/Requests.h"
#include "service/StatisticsReply.h"

namespace zelvo {

struct Core;

class Statistics {
 public:
  using Done = std::function<void(const std::optional<StatisticsFields>&)>;
  explicit Statistics(Core& core);

  // The call of device type `typeCode`; false, and nothing sent, for another type.
  bool fetch(const std::string& typeCode, const std::string& inicio, const std::string& fin, Done done);

  // The graph page of type `typeCode` under the graph base address, `pageWidth` and
  // `pageHeight` in their shortest decimal form.
  Request graphRequest(const std::string& typeCode, const std::string& inicio, const std::string& fin, double pageWidth,
                       double pageHeight) const;

 private:
  struct Asked {
    std::string path, inicio, fin;
    Done done;
  };
  void drawSummary(std::string_view path, const std::string& inicio, const std::string& fin, Done done);
  // One summary endpoint: its open request and what was asked for meanwhile.
  struct Kind {
    CallGate gate;
    std::optional<Asked> open;
    std::optional<Asked> next;
  };
  void onSummary(Kind& kind, const rt::HttpResult& res);
  Core& core_;
  std::map<std::string, Kind> kinds_;  // by path
};

}  // namespace zelvo
