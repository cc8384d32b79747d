#pragma once
// The pending-message reply: "#" and a first field, the title, the text and the
// message id, each piece running to the next ","; when no "," is left the piece
// is the whole remaining text, and what follows the id's "," is ignored. A reply cut
// short is no message: the title and the text each end at their "," and an id
// follows, so that nothing is shown, marked shown or answered without its id.
#include <optional>
#include <string>

namespace zelvo {

struct ServerMessage {
  std::string first;  // begins with the "#"; not used
  std::string title;
  std::string text;
  std::string id;
};

// Absent when the reply does not begin with "#" (no message waiting), or when it
// ends before the id or the id is empty.
std::optional<ServerMessage> parseServerMessage(const std::string& reply);

}  // namespace zelvo
