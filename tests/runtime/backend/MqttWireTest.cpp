// The MQTT bytes of the push provider: what it frames out of a broker's stream
// and what it writes. Lengths are checked before bodies are held.
#include <gtest/gtest.h>

#include "runtime/desktop/MqttWire.h"

namespace rt::mqtt {
namespace {

// Appends one char at a time, so zero bytes in the middle are kept, and takes ints so values above
// 0x7F need no cast at the call.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

// The bound of 16 covers the whole packet, header included: 2 + 14 = 16 passes, 2 + 15 = 17 does
// not. Length bytes carry seven bits each, lowest first, so 0x80 0x80 0x80 0x32 is 50 * 128^3 =
// 104857600, plus 5 header bytes.
TEST(MqttWireTest, FramingTakesWholePacketsAndRefusesLongOnesAtTheirHeader) {
  struct Case {
    const char* what;
    std::string in;
    Frame frame;
    uint64_t announced;
    std::string left;  // what stays in the buffer
  } cases[] = {
      {"nothing yet", "", Frame::NeedMore, 0, ""},
      {"a header cut short", bytes({0x30, 0x80}), Frame::NeedMore, 0, bytes({0x30, 0x80})},
      {"a body cut short", bytes({0x30, 0x03, 'a'}), Frame::NeedMore, 5, bytes({0x30, 0x03, 'a'})},
      {"a PINGRESP then more", bytes({0xD0, 0x00, 0x30}), Frame::Complete, 2, bytes({0x30})},
      {"at the bound", bytes({0x30, 0x0E}) + std::string(14, 'x'), Frame::Complete, 16, ""},
      {"one past the bound", bytes({0x30, 0x0F}), Frame::TooLarge, 17, bytes({0x30, 0x0F})},
      {"100 MB announced", bytes({0x30, 0x80, 0x80, 0x80, 0x32}), Frame::TooLarge, 104857605, ""},
      {"five length bytes", bytes({0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), Frame::Malformed, 0, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string in = c.in;
    Packet p;
    uint64_t announced = 0;
    EXPECT_EQ(takePacket(in, 16, p, announced), c.frame);
    // Zero in the table means the length is not compared.
    if (c.announced) {
      EXPECT_EQ(announced, c.announced);
    }
    // After a refusal the buffer is not compared, so `left` says nothing in those rows.
    if (c.frame != Frame::TooLarge && c.frame != Frame::Malformed) {
      EXPECT_EQ(in, c.left);
    }
  }
}

TEST(MqttWireTest, PublishesAndAcks) {
  const std::string topic = "zelvo/devices/ZV1";
  // Topic length in two bytes, high one first; the fixed 0 holds for topics under 256 bytes.
  const std::string head = bytes({0, int(topic.size())}) + topic;
  struct Case {
    const char* what;
    // Type, flags, body. QoS is flag bits 1 and 2, so flags 2 give QoS 1 and flags 6 give 3, which
    // MQTT forbids.
    Packet p;
    bool ok;
    int qos;
    uint16_t id;
    std::string payload;
  } cases[] = {
      {"QoS 0", {kPublish, 0, head + bytes({0}) + "hola"}, true, 0, 0, "hola"},
      {"QoS 1 with a property", {kPublish, 2, head + bytes({0, 7, 2, 1, 1}) + "hola"}, true, 1, 7, "hola"},
      {"QoS 3", {kPublish, 6, head + bytes({0, 7, 0})}, false, 0, 0, ""},
      {"a topic longer than the packet", {kPublish, 0, bytes({0, 99}) + "zelvo"}, false, 0, 0, ""},
      {"properties longer than the packet", {kPublish, 0, head + bytes({9})}, false, 0, 0, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = parsePublish(c.p);
    ASSERT_EQ(m.has_value(), c.ok);
    if (!m) continue;
    EXPECT_EQ(m->topic, topic);
    EXPECT_EQ(m->qos, c.qos);
    EXPECT_EQ(m->id, c.id);
    EXPECT_EQ(m->payload, c.payload);
  }
  EXPECT_EQ(connackReason({kConnack, 0, bytes({0, 0x86, 0})}), 0x86);
  EXPECT_FALSE(connackReason({kSuback, 0, bytes({0, 0})}));
  // Packet id 0x1234, an empty property block, then the reason; below, one byte cannot hold an id.
  auto a = parseAck({kSuback, 0, bytes({0x12, 0x34, 0, 0x80})});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, 0x1234);
  EXPECT_EQ(a->reason, 0x80);
  EXPECT_FALSE(parseAck({kUnsuback, 0, bytes({0x12})}));
}

TEST(MqttWireTest, ConnectCarriesTheMaximumPacketSize) {
  const std::string c = connectPacket({"id", "app", "clave", 30, 4096});
  EXPECT_EQ(uint8_t(c[0]), 0x10);
  // Protocol "MQTT" level 5; user, password and clean start; 30 s.
  EXPECT_EQ(c.substr(2, 10), bytes({0, 4, 'M', 'Q', 'T', 'T', 5, 0xC2, 0, 30}));
  // Properties: Maximum Packet Size 4096, Receive Maximum 16.
  EXPECT_EQ(c.substr(12, 9), bytes({8, 0x27, 0, 0, 0x10, 0, 0x21, 0, 16}));
  // Client id, user and password, in the order MQTT fixes, each after its two-byte length.
  EXPECT_EQ(c.substr(21), bytes({0, 2}) + "id" + bytes({0, 3}) + "app" + bytes({0, 5}) + "clave");
  // Remaining length 7 is id 2, properties 1, topic 2 + 1 and options 1; unsubscribing has no
  // options byte, hence 6.
  EXPECT_EQ(subscribePacket(5, "t", 1), bytes({0x82, 0x07, 0, 5, 0, 0, 1, 't', 1}));
  EXPECT_EQ(unsubscribePacket(5, "t"), bytes({0xA2, 0x06, 0, 5, 0, 0, 1, 't'}));
}

}  // namespace
}  // namespace rt::mqtt
