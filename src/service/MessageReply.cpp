#include "service/MessageReply.h"

namespace zelvo {

// The piece from `pos` to the next "," (or to the end); `pos` moves past it.
static std::string nextPiece(const std::string& text, size_t& pos) {
  if (pos >= text.size()) return "";
  size_t comma = text.find(',', pos);
  if (comma == std::string::npos) {
    std::string piece = text.substr(pos);
    pos = text.size();
    return piece;
  }
  std::string piece = text.substr(pos, comma - pos);
  pos = comma + 1;
  return piece;
}

std::optional<ServerMessage> parseServerMessage(const std::string& reply) {
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  ServerMessage m;
  size_t pos = 0;
  m.first = nextPiece(reply, pos);
  m.title = nextPiece(reply, pos);
  m.text = nextPiece(reply, pos);
  m.id = nextPiece(reply, pos);
  // A piece without its "," takes the rest of the reply, so an id is there only
  // when the three pieces before it each ended at a ",".
  if (m.id.empty()) return std::nullopt;
  return m;
}

}  // namespace zelvo
