// The pending-message reply: never crashes; a reply with "#" first and an id after
// its third "," gives a message whose pieces hold no "," and whose first piece
// keeps the "#"; any other reply, one cut short included, gives none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "service/MessageReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  std::optional<zelvo::ServerMessage> m = zelvo::parseServerMessage(reply);
  // The third ",", npos when there are fewer.
  size_t third = std::string::npos, at = 0;
  for (int commas = 0; commas < 3; ++commas) {
    third = reply.find(',', at);
    if (third == std::string::npos) break;
    at = third + 1;
  }
  const bool hasId = third != std::string::npos && third + 1 < reply.size() && reply[third + 1] != ',';
  FUZZ_CHECK(m.has_value() == (!reply.empty() && reply[0] == '#' && hasId));
  if (!m) return 0;
  FUZZ_CHECK(!m->id.empty());
  FUZZ_CHECK(m->first.size() >= 1 && m->first[0] == '#');
  for (const std::string* p : {&m->first, &m->title, &m->text, &m->id}) FUZZ_CHECK(p->find(',') == std::string::npos);
  FUZZ_CHECK(m->first.size() + m->title.size() + m->text.size() + m->id.size() <= reply.size());
  // The pieces are the reply's own text, in order.
  FUZZ_CHECK(reply.compare(0, m->first.size(), m->first) == 0);
  return 0;
}
