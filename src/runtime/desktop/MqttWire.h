#pragma once
// The few MQTT 5 packets a push subscriber needs, written and read as bytes:
// CONNECT (user, password, keep-alive, the Maximum Packet Size the client
// accepts), SUBSCRIBE and UNSUBSCRIBE of one topic, PUBACK, PINGREQ, DISCONNECT;
// and the framing of what the broker sends. Framing reads a packet's announced
// length before its body, so a packet longer than the maximum is refused with
// none of its body held: the caller drops the connection.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rt::mqtt {

enum : uint8_t {
  kConnect = 1,
  kConnack = 2,
  kPublish = 3,
  kPuback = 4,
  kSubscribe = 8,
  kSuback = 9,
  kUnsubscribe = 10,
  kUnsuback = 11,
  kPingreq = 12,
  kPingresp = 13,
  kDisconnect = 14,
};

struct ConnectDesc {
  std::string clientId;
  std::string user;      // empty: none
  std::string password;  // empty: none
  int keepAliveS = 30;
  uint32_t maxPacketBytes = 4096;
};

std::string connectPacket(const ConnectDesc& c);
std::string subscribePacket(uint16_t id, const std::string& topic, int qos);
std::string unsubscribePacket(uint16_t id, const std::string& topic);
std::string pubackPacket(uint16_t id);
std::string pingreqPacket();
std::string disconnectPacket();

struct Packet {
  uint8_t type = 0;
  uint8_t flags = 0;  // the low four bits of the first byte
  std::string body;   // after the fixed header
};

enum class Frame { Complete, NeedMore, TooLarge, Malformed };

// Takes the first whole packet off the front of `in` into `out`. TooLarge when
// the whole packet (fixed header included) would pass `maxBytes`; `announced`
// then holds the length it claims.
Frame takePacket(std::string& in, size_t maxBytes, Packet& out, uint64_t& announced);

struct Publish {
  std::string topic;
  std::string payload;
  int qos = 0;
  uint16_t id = 0;  // QoS 1 and 2 only
};
std::optional<Publish> parsePublish(const Packet& p);

// The reason code of a CONNACK (0: accepted).
std::optional<uint8_t> connackReason(const Packet& p);

// The packet id and first reason code of a SUBACK or UNSUBACK.
struct Ack {
  uint16_t id = 0;
  uint8_t reason = 0;
};
std::optional<Ack> parseAck(const Packet& p);

}  // namespace rt::mqtt
