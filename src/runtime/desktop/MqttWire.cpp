/*
 * Turns MQTT 5 packets into byte strings and back, with no state or I/O of its own. Writers build
 * a body first, because the fixed header in front of it carries its length. On the way in,
 * takePacket() cuts whole packets from a growing buffer, and the parsers then read their bodies,
 * returning nothing when a field runs past the end.
 */
#include "runtime/desktop/MqttWire.h"

namespace rt::mqtt {

namespace {

constexpr uint8_t kPropMaxPacketSize = 0x27;
constexpr uint8_t kPropReceiveMaximum = 0x21;

void u16(std::string& out, uint16_t v) {
  out += char(v >> 8);
  out += char(v & 0xFF);
}

void u32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

// The length prefix has 16 bits, so `s` must be no longer than 65535 bytes.
void text(std::string& out, const std::string& s) {
  u16(out, uint16_t(s.size()));
  out += s;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 200 becomes 0xC8 0x01.
// The loop runs at least once, so 0 still writes one byte.
void varint(std::string& out, size_t v) {
  do {
    uint8_t b = v % 128;
    v /= 128;
    if (v > 0) b |= 0x80;
    out += char(b);
  } while (v > 0);
}

std::string packet(uint8_t first, const std::string& body) {
  std::string out(1, char(first));
  varint(out, body.size());
  return out + body;
}

// Reads a variable byte integer at `pos`; false when cut short or longer than four bytes.
bool readVarint(const std::string& s, size_t& pos, uint64_t& v) {
  v = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= s.size()) return false;
    const uint8_t b = uint8_t(s[pos++]);
    v |= uint64_t(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) return true;
  }
  return false;
}

bool readU16(const std::string& s, size_t& pos, uint16_t& v) {
  if (pos + 2 > s.size()) return false;
  v = uint16_t((uint8_t(s[pos]) << 8) | uint8_t(s[pos + 1]));
  pos += 2;
  return true;
}

// Skips a property block (its length, then that many bytes).
bool skipProperties(const std::string& s, size_t& pos) {
  uint64_t len = 0;
  // `pos` is never past the end here, so the subtraction cannot wrap, whereas adding an announced
  // length to `pos` would need its own check.
  if (!readVarint(s, pos, len) || len > s.size() - pos) return false;
  pos += len;
  return true;
}

}  // namespace

std::string connectPacket(const ConnectDesc& c) {
  std::string body;
  text(body, "MQTT");
  body += char(5);
  uint8_t flags = 0x02;  // clean start: the provider subscribes its topics at each connection
  // These bits announce the optional fields at the end of the body. They must match the fields
  // written below, whose order is fixed: client id, user, password.
  if (!c.user.empty()) flags |= 0x80;
  if (!c.password.empty()) flags |= 0x40;
  body += char(flags);
  u16(body, uint16_t(c.keepAliveS));
  std::string props;
  props += char(kPropMaxPacketSize);
  u32(props, c.maxPacketBytes);
  props += char(kPropReceiveMaximum);
  // Lets the broker have at most 16 messages of QoS 1 or 2 waiting for acknowledgement at a time.
  u16(props, 16);
  varint(body, props.size());
  body += props;
  text(body, c.clientId);
  if (!c.user.empty()) text(body, c.user);
  if (!c.password.empty()) text(body, c.password);
  return packet(kConnect << 4, body);
}

std::string subscribePacket(uint16_t id, const std::string& topic, int qos) {
  std::string body;
  u16(body, id);
  body += char(0);  // no properties
  text(body, topic);
  body += char(qos & 3);
  // MQTT requires the low bits 0010 here, so the first byte is 0x82.
  return packet(kSubscribe << 4 | 0x02, body);
}

std::string unsubscribePacket(uint16_t id, const std::string& topic) {
  std::string body;
  u16(body, id);
  body += char(0);
  text(body, topic);
  return packet(kUnsubscribe << 4 | 0x02, body);
}

std::string pubackPacket(uint16_t id) {
  std::string body;
  u16(body, id);
  // A body of only the id is the short form for success without properties.
  return packet(kPuback << 4, body);
}

std::string pingreqPacket() { return packet(kPingreq << 4, ""); }

std::string disconnectPacket() { return packet(kDisconnect << 4, ""); }

// Changes `in` only on Complete, so after NeedMore the caller appends bytes and calls again.
Frame takePacket(std::string& in, size_t maxBytes, Packet& out, uint64_t& announced) {
  if (in.empty()) return Frame::NeedMore;
  size_t pos = 1;
  uint64_t len = 0;
  if (!readVarint(in, pos, len)) {
    // Four length bytes that all continue cannot be an MQTT length.
    if (in.size() >= 5) return Frame::Malformed;
    return Frame::NeedMore;
  }
  // `pos` is now the header's size: a two-byte header and a body of 10 announce 12 bytes. The
  // limit is tested before the body has to be there.
  announced = pos + len;
  if (announced > maxBytes) return Frame::TooLarge;
  if (in.size() < announced) return Frame::NeedMore;
  out.type = uint8_t(in[0]) >> 4;
  out.flags = uint8_t(in[0]) & 0x0F;
  out.body = in.substr(pos, len);
  in.erase(0, announced);
  return Frame::Complete;
}

std::optional<Publish> parsePublish(const Packet& p) {
  if (p.type != kPublish) return std::nullopt;
  Publish m;
  // Bits 1 and 2 hold the QoS, so a first byte of 0x32 means QoS 1. The value 3 is not allowed by
  // MQTT.
  m.qos = (p.flags >> 1) & 3;
  if (m.qos == 3) return std::nullopt;
  size_t pos = 0;
  uint16_t topicLen = 0;
  if (!readU16(p.body, pos, topicLen) || topicLen > p.body.size() - pos) return std::nullopt;
  m.topic = p.body.substr(pos, topicLen);
  pos += topicLen;
  // A QoS 0 message carries no id; reading one would eat into its properties.
  if (m.qos > 0 && !readU16(p.body, pos, m.id)) return std::nullopt;
  if (!skipProperties(p.body, pos)) return std::nullopt;
  m.payload = p.body.substr(pos);
  return m;
}

std::optional<uint8_t> connackReason(const Packet& p) {
  if (p.type != kConnack || p.body.size() < 2) return std::nullopt;
  // The byte before it holds the acknowledge flags; the properties after it are not read.
  return uint8_t(p.body[1]);
}

std::optional<Ack> parseAck(const Packet& p) {
  if (p.type != kSuback && p.type != kUnsuback) return std::nullopt;
  Ack a;
  size_t pos = 0;
  // At least one reason code must follow the properties. The first is enough, as each request
  // written here names one topic.
  if (!readU16(p.body, pos, a.id) || !skipProperties(p.body, pos) || pos >= p.body.size()) return std::nullopt;
  a.reason = uint8_t(p.body[pos]);
  return a;
}

}  // namespace rt::mqtt
