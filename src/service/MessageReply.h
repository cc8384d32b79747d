#pragma once
// The pending-message reply: "#" and a first field, the title, the text and the
// message id, each piece running to the next ","; when no "," is left the piece
// is the whole remaining text, and what follows the id's "," is ignored.
#include <optional>
#include <string>

namespace zelvo {

struct ServerMessage {
  std::string first;  // begins with the "#"; not used
  std::string title;
  std::string text;
  std::string id;
};

// Absent when the reply does not begin with "#" (no message waiting).
std::optional<ServerMessage> parseServerMessage(const std::string& reply);

}  // namespace zelvo
