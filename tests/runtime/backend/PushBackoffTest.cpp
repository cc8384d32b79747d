// The push client's reconnects against brokers that fail every session, and a
// good session starting the waits again, counted against the virtual clock: each
// wait is the timer the client sets, and a connection goes only when it fires.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/backend/DrivenPush.h"
#include "runtime/backend/ScriptedBroker.h"
#include "support/LoopbackSocket.h"

namespace rt {
namespace {

using test::DrivenPush;
using test::ScriptedBroker;
namespace broker = test::broker;

constexpr int64_t kHourMs = 3600 * 1000;

// Random bytes that put every wait on its step: the middle of its range.
bool middleBytes(uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = i == 0 ? 0x80 : 0;
  return true;
}

// The waits the client chose until `untilMs` of virtual time, connecting at the end
// of each; at most 64, so that a client that does not back off fails quickly.
std::vector<int64_t> waitsUntil(DrivenPush& d, int64_t untilMs) {
  std::vector<int64_t> waits;
  while (waits.size() < 64) {
    if (!d.settle([&] { return d.push->reconnecting(); })) {
      ADD_FAILURE() << "no wait chosen after attempt " << d.push->attempts();
      break;
    }
    waits.push_back(d.push->lastWaitMs());
    if (d.timers.nextDue() != d.clock.now() + waits.back()) {
      ADD_FAILURE() << "the wait is not the one timer set";
      break;
    }
    if (d.clock.now() + waits.back() > untilMs) break;
    const int attempts = d.push->attempts();
    d.fireNext();
    if (!d.settle([&] { return d.push->attempts() > attempts; })) {
      ADD_FAILURE() << "no connection after the wait";
      break;
    }
  }
  return waits;
}

// 1 s doubling to 5 minutes.
std::vector<int64_t> ladder(size_t n) {
  std::vector<int64_t> out;
  for (int64_t step = 1000; out.size() < n; step = std::min<int64_t>(step * 2, 300000)) out.push_back(step);
  return out;
}

TEST(PushBackoffTest, BrokersThatFailEverySessionAreTriedOnADoublingWait) {
  struct Case {
    const char* name;
    bool accepted;                                       // the broker accepts the CONNECT
    std::function<void(ScriptedBroker::Session&)> play;  // empty: nothing listens on the port
  } cases[] = {
      {"nothing listening", false, {}},
      {"the password refused", false, [](auto& s) { s.send(broker::connack(0x86)); }},
      // The broker: it takes CONNECT, then breaks the protocol.
      {"a packet of no MQTT type after the CONNACK", true,
       [](auto& s) { s.send(broker::connack() + std::string("\xf0\x00", 2)); }},
      {"a malformed length after the CONNACK", true,
       [](auto& s) { s.send(broker::connack() + std::string("\x30\xff\xff\xff\xff\x01", 6)); }},
      {"a packet over the maximum after the CONNACK", true,
       [](auto& s) { s.send(broker::connack() + "\x30" + broker::varint(1 << 20)); }},
      {"an acknowledgement of nothing asked", true,
       [](auto& s) {
         s.send(broker::connack());
         s.subscription();
         s.send(broker::suback(999));
         uint8_t first;
         std::string body;
         while (s.read(first, body)) {
         }
       }},
      {"closed once the subscription is acknowledged", true,
       [](auto& s) {
         s.send(broker::connack());
         s.subscription();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ScriptedBroker> broker;
    int port = 0, closed = -1;
    if (c.play)
      broker = std::make_unique<ScriptedBroker>(c.play), port = broker->port();
    else
      closed = zelvo::test::loopbackSocket(port, std::nullopt);
    DrivenPush d;
    d.random.source = middleBytes;
    d.start(port);
    const auto waits = waitsUntil(d, kHourMs);
    // At 0, 1, 3, 7 … 511 s, then every five minutes: 20 tries in the hour, 6 in its first minute.
    EXPECT_EQ(waits, ladder(waits.size()));
    EXPECT_EQ(d.push->attempts(), 20);
    EXPECT_EQ(d.push->connections(), c.accepted ? 20 : 0);
    if (broker) {
      EXPECT_EQ(broker->connects(), 20);
      EXPECT_EQ(broker->passwords(), 20);
    }
    if (closed >= 0) ::close(closed);
  }
}

TEST(PushBackoffTest, EachWaitIsDrawnWithinAQuarterOfItsStep) {
  struct Case {
    const char* name;
    std::function<bool(uint8_t*, size_t)> source;  // empty: the seeded sequence
    std::vector<int64_t> waits;                    // empty: only within the range, and not all alike
  } cases[] = {
      {"the least bytes",
       [](uint8_t* o, size_t n) { return std::fill(o, o + n, 0), true; },
       {750, 1500, 3000, 6000, 12000, 24000, 48000, 96000, 192000, 225000, 225000}},
      {"the most bytes",
       [](uint8_t* o, size_t n) { return std::fill(o, o + n, 0xFF), true; },
       {1249, 2499, 4999, 9999, 19999, 39999, 79999, 159999, 319998, 374997, 374997}},
      {"no random bytes to be had", [](uint8_t*, size_t) { return false; }, ladder(11)},
      {"random bytes", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int port = 0;
    const int closed = zelvo::test::loopbackSocket(port, std::nullopt);
    DrivenPush d;
    d.random.source = c.source;
    d.start(port);
    std::vector<int64_t> waits;
    while (waits.size() < 11 && d.settle([&] { return d.push->reconnecting(); })) {
      waits.push_back(d.push->lastWaitMs());
      const int attempts = d.push->attempts();
      d.fireNext();
      ASSERT_TRUE(d.settle([&] { return d.push->attempts() > attempts; }));
    }
    ASSERT_EQ(waits.size(), 11u);
    if (!c.waits.empty()) {
      EXPECT_EQ(waits, c.waits);
    } else {
      const auto steps = ladder(waits.size());
      for (size_t i = 0; i < waits.size(); ++i) {
        EXPECT_GE(waits[i], steps[i] * 3 / 4) << i;
        EXPECT_LT(waits[i], steps[i] * 5 / 4) << i;
      }
      EXPECT_NE(waits, steps) << "no jitter";
    }
    ::close(closed);
  }
}

// Release kinds of the held session.
enum { kClose, kBadPacket, kDisconnect };

TEST(PushBackoffTest, ASessionUpForAKeepAliveStartsTheWaitsAgain) {
  struct Case {
    const char* name;
    int64_t upMs;  // virtual time the third session stays up
    int end;       // how the broker ends it
    std::vector<int64_t> waitsAfter;
  } cases[] = {
      {"up 30 s, then closed", MqttPush::kGoodSessionMs, kClose, {1000, 2000}},
      {"up 30 s, then a DISCONNECT", MqttPush::kGoodSessionMs, kDisconnect, {1000, 2000}},
      {"up 1 ms short of 30 s, then closed", MqttPush::kGoodSessionMs - 1, kClose, {4000, 8000}},
      {"up an hour, then a packet of no MQTT type", kHourMs, kBadPacket, {4000, 8000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sessions 1, 2 and 4 on fail at once; the third holds until the test ends it.
    ScriptedBroker broker([](ScriptedBroker::Session& s) {
      s.send(broker::connack());
      if (s.number() != 3) {
        s.send(std::string("\xf0\x00", 2));
        return;
      }
      s.subscription();
      const int end = s.held();
      if (end == kBadPacket) s.send(std::string("\xf0\x00", 2));
      if (end == kDisconnect) s.send(std::string("\xe0\x00", 2));
    });
    DrivenPush d;
    d.random.source = middleBytes;
    d.start(broker.port());
    EXPECT_EQ(waitsUntil(d, 3000 - 1), (std::vector<int64_t>{1000, 2000})) << "two sessions failed";
    d.fireNext();
    ASSERT_TRUE(d.settle([&] { return d.push->atBroker().count("ZV00A1") && broker.holding(); }));
    d.advance(c.upMs);
    EXPECT_FALSE(d.push->reconnecting());
    broker.release(c.end);
    const int64_t from = d.clock.now();
    std::vector<int64_t> after = waitsUntil(d, from + c.waitsAfter[0]);
    EXPECT_EQ(after, c.waitsAfter);
    EXPECT_EQ(d.push->connections(), 4);
  }
}

}  // namespace
}  // namespace rt
