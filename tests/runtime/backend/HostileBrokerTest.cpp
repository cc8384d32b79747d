// The MQTT push provider against a broker that does not play fair: a fake one on
// a loopback port, written here byte by byte. Its first connection announces a
// 100 MB PUBLISH and streams it; the provider must drop the connection at the
// header, hold none of it, and take a fair message on its next connection.
// Memory is the process's peak resident set, measured around the packet.
#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/EventLoop.h"
#include "runtime/backend/BackendTestDirs.h"
#include "runtime/backend/ScriptedBroker.h"
#include "runtime/desktop/DesktopRuntime.h"
#include "support/LoopbackSocket.h"
#include "support/ProcessMemory.h"

namespace rt {
namespace {

constexpr uint64_t kHugeBytes = 100ull << 20;

using test::broker::varint;

class FakeBroker {
 public:
  FakeBroker() {
    listen_ = zelvo::test::loopbackSocket(port_, 4);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeBroker() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
  }
  int port() const { return port_; }

  std::atomic<bool> firstDone{false};
  std::atomic<uint64_t> hugeSent{0};   // bytes of the huge packet the kernel took
  std::atomic<uint32_t> maxPacket{0};  // the Maximum Packet Size of the first CONNECT
  std::atomic<int> protocol{0};

 private:
  void sendAll(int fd, const std::string& s) { ::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

  // CONNECT: protocol name, level, flags, keep-alive, then the properties.
  void readConnect(const std::string& body) {
    protocol = uint8_t(body[6]);
    size_t pos = 10, len = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = uint8_t(body[pos++]);
      len |= size_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    for (size_t end = pos + len; pos < end;) {
      const uint8_t id = uint8_t(body[pos++]);
      if (id == 0x27) {
        maxPacket = uint32_t(uint8_t(body[pos])) << 24 | uint32_t(uint8_t(body[pos + 1])) << 16 |
                    uint32_t(uint8_t(body[pos + 2])) << 8 | uint8_t(body[pos + 3]);
        pos += 4;
      } else if (id == 0x21) {
        pos += 2;
      } else {
        return;
      }
    }
  }

  void serve() {
    for (int n = 1; !stop_; ++n) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) return;
      uint8_t first;
      std::string body;
      if (test::broker::readPacket(fd, first, body) && first >> 4 == 1) {
        if (n == 1) readConnect(body);
        sendAll(fd, std::string("\x20\x03\x00\x00\x00", 5));
        // Up to the SUBSCRIBE: answer it, then publish on its topic.
        while (test::broker::readPacket(fd, first, body) && first >> 4 != 8) {
        }
        if (first >> 4 == 8) {
          sendAll(fd, std::string("\x90\x04", 2) + body.substr(0, 2) + std::string("\x00\x01", 2));
          const std::string topic = body.substr(5, (uint8_t(body[3]) << 8 | uint8_t(body[4])));
          const std::string head = std::string(2, '\0') + topic + std::string(1, '\0');
          const std::string headLen = {char(topic.size() >> 8), char(topic.size() & 0xFF)};
          if (n == 1) {
            const std::string start = "\x30" + varint(head.size() + kHugeBytes) + headLen + topic + '\0';
            sendAll(fd, start);
            const std::string chunk(64 << 10, 'x');
            while (hugeSent < kHugeBytes) {
              const ssize_t k = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
              if (k <= 0) break;
              hugeSent += uint64_t(k);
            }
            firstDone = true;
          } else {
            const std::string text = "despues";
            sendAll(fd, "\x30" + varint(2 + topic.size() + 1 + text.size()) + headLen + topic + '\0' + text);
            while (test::broker::readPacket(fd, first, body)) {
            }
          }
        }
      }
      ::close(fd);
    }
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(HostileBrokerTest, AHundredMegabytePacketIsRefusedAtItsHeader) {
  FakeBroker broker;
  test::TempDir data;
  test::TestAssets assets;
  DesktopOptions o;
  o.headless = true;
  o.dataDir = data.path() / "datos";
  o.assetsDir = assets.str();
  o.broker = MqttPushOptions{"127.0.0.1", broker.port(), "app", "clave", 50, 200};
  auto made = DesktopRuntime::create(o);
  ASSERT_TRUE(made) << made.reason();
  auto desktop = std::move(made.value());
  EventLoop loop(desktop->runtime(), &desktop->frontend());
  auto& push = static_cast<MqttPush&>(desktop->push());
  std::vector<std::string> alerts;
  push.registerForPush([&](const PushEvent& e) {
    if (e.type == "remote") alerts.push_back(e.alert);
  });
  push.subscribe("ZV00A1");

  const long before = statusKb("VmRSS");
  ASSERT_TRUE(resetPeak());
  ASSERT_TRUE(loop.runUntil([&] { return push.oversized() == 1 && broker.firstDone; }, 30000));
  const long peak = statusKb("VmHWM");
  EXPECT_LT(peak - before, 8 * 1024) << "kB more at the peak than before the packet";
  EXPECT_LT(broker.hugeSent, kHugeBytes / 4) << "the client went on reading";
  EXPECT_EQ(broker.protocol, 5);
  EXPECT_EQ(broker.maxPacket, MqttPush::kMaxPacketBytes);

  // The next connection takes a fair message.
  ASSERT_TRUE(loop.runUntil([&] { return !alerts.empty(); }, 30000));
  EXPECT_EQ(alerts, std::vector<std::string>{"despues"});
  EXPECT_EQ(push.connections(), 2);
}

}  // namespace
}  // namespace rt
