// What a broker sends the push client: never crashes; framing never holds more
// than the packet bound, takes exactly the length a packet announces, and
// refuses a longer one at its header; every packet it takes parses or is
// refused without reading past its body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "runtime/desktop/MqttWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rt::mqtt;
  constexpr size_t kMax = 4096;
  constexpr size_t kChunk = 97;  // the stream arrives in pieces
  const std::string stream(reinterpret_cast<const char*>(data), size);
  std::string in;
  for (size_t at = 0; at < stream.size(); at += kChunk) {
    in += stream.substr(at, kChunk);
    while (true) {
      const size_t before = in.size();
      Packet p;
      uint64_t announced = 0;
      const Frame f = takePacket(in, kMax, p, announced);
      if (f == Frame::TooLarge) {
        FUZZ_CHECK(announced > kMax);
        return 0;  // the client drops the connection here
      }
      if (f == Frame::Malformed) return 0;
      if (f == Frame::NeedMore) {
        FUZZ_CHECK(in.size() < kMax + kChunk);
        break;
      }
      FUZZ_CHECK(announced <= kMax && before - in.size() == announced);
      FUZZ_CHECK(p.body.size() < announced);
      if (auto m = parsePublish(p)) FUZZ_CHECK(m->topic.size() + m->payload.size() <= p.body.size());
      parseAck(p);
      connackReason(p);
    }
  }
  return 0;
}
