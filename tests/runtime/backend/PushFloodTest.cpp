// The push client under a broker that floods it: PUBLISH as fast as the socket
// takes them, acknowledgements of nothing, packets cut into single bytes. The
// loop is held still while the flood is read, so that whatever the client keeps
// for the loop piles up; then one turn of the loop must deliver no more than the
// queue, newest last, and the process's peak resident set must not have grown
// with the flood. A second burst, read while the loop turns, is delivered in
// order, a bounded batch a turn. What was dropped is counted in one log line a
// second of the loop's clock.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "runtime/backend/DrivenPush.h"
#include "runtime/backend/ScriptedBroker.h"
#include "support/ProcessMemory.h"

namespace rt {
namespace {

using test::DrivenPush;
using test::ScriptedBroker;
namespace broker = test::broker;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine (up to 256 MB): freed is not given back.
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif

const std::string kTopic = std::string(MqttPush::kTopicPrefix) + "ZV00A1";

std::string alert(int n) { return "alerta " + std::to_string(n); }

// `count` alerts numbered from `first`, written in batches of a thousand; QoS 1 ones are acknowledged
// by the client, and its acknowledgements are read between batches.
bool flood(ScriptedBroker::Session& s, int first, int count, bool qos1) {
  std::string batch;
  for (int i = first; i < first + count; ++i) {
    batch += broker::publish(kTopic, alert(i), qos1 ? uint16_t(1 + i % 60000) : 0);
    if (batch.size() >= 32 * 1024 || i + 1 == first + count) {
      if (!s.send(batch)) return false;
      batch.clear();
      if (qos1) s.drain();
    }
  }
  return true;
}

// The newest `n` of alerts 0 … count − 1.
std::vector<std::string> newest(int count, size_t n) {
  std::vector<std::string> out;
  for (int i = std::max<int>(0, count - int(n)); i < count; ++i) out.push_back(alert(i));
  return out;
}

// A broker that, at each release, sends what `bursts[kind]` writes; connected and
// subscribed first.
std::function<void(ScriptedBroker::Session&)> bursts(std::vector<std::function<void(ScriptedBroker::Session&)>> each) {
  return [each = std::move(each)](ScriptedBroker::Session& s) {
    s.send(broker::connack());
    s.subscription();
    for (int kind; (kind = s.held()) >= 0;) each.at(size_t(kind))(s);
  };
}

// Connected, subscribed, the loop idle and the broker waiting for its cue.
void connect(DrivenPush& d, ScriptedBroker& broker) {
  d.start(broker.port());
  ASSERT_TRUE(d.settle([&] { return d.push->atBroker().count("ZV00A1") && broker.holding(); }));
  d.turn();
}

// Waits, the loop standing still, until the client has read `count` messages in all.
bool readWithoutTheLoop(DrivenPush& d, int64_t count) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (d.push->received() < count && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return d.push->received() == count;
}

TEST(PushFloodTest, AFloodReadWhileTheLoopStandsStillKeepsOnlyTheNewest) {
  constexpr int kFlood = 300000;
  constexpr size_t kQueue = MqttPush::kMaxQueuedAlerts;
  struct Case {
    const char* name;
    std::function<void(ScriptedBroker::Session&)> flood;
    int64_t read;  // PUBLISH packets the client reads
  } cases[] = {
      {"QoS 0 alerts as fast as the socket takes them", [](auto& s) { flood(s, 0, kFlood, false); }, kFlood},
      {"QoS 1 alerts, each acknowledged", [](auto& s) { flood(s, 0, kFlood, true); }, kFlood},
      {"alerts cut into single bytes",
       [](auto& s) {
         std::string all;
         for (int i = 0; i < 100; ++i) all += broker::publish(kTopic, alert(i));
         for (char b : all)
           if (!s.send(std::string(1, b))) return;
       },
       100},
      {"fewer alerts than the queue holds", [](auto& s) { flood(s, 0, 5, false); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBroker broker(bursts({c.flood}));
    DrivenPush d;
    connect(d, broker);
    const long idle = statusKb("VmRSS");
    ASSERT_TRUE(resetPeak());
    broker.release(0);
    ASSERT_TRUE(readWithoutTheLoop(d, c.read)) << d.push->received();
    const long peak = statusKb("VmHWM");
    if (kMeasureMemory) {
      EXPECT_LT(peak - idle, 8 * 1024) << "kB more at the peak than idle";
      EXPECT_LT(peak, 2 * idle) << "kB";
    }
    EXPECT_EQ(d.turn(), 1) << "one delivery waits in the inbox";
    EXPECT_EQ(d.alerts, newest(int(c.read), kQueue));
    EXPECT_EQ(d.push->dropped(), uint64_t(c.read) - d.alerts.size());
    EXPECT_TRUE(d.push->connected());
  }
}

TEST(PushFloodTest, WhileTheLoopTurnsEachTurnDeliversABoundedBatchInOrder) {
  constexpr int kFlood = 200000;
  ScriptedBroker broker(bursts({[](auto& s) {
    flood(s, 0, kFlood, false);
    s.send(broker::publish(kTopic, "ultima"));
  }}));
  DrivenPush d;
  connect(d, broker);
  broker.release(0);
  ASSERT_TRUE(d.settle([&] { return !d.alerts.empty() && d.alerts.back() == "ultima"; }));
  EXPECT_LE(d.mostInOneTurn, MqttPush::kMaxQueuedAlerts) << "alerts delivered in one turn";
  EXPECT_EQ(d.push->received(), kFlood + 1);
  EXPECT_EQ(d.push->dropped() + d.alerts.size(), uint64_t(kFlood + 1)) << "every message delivered or counted";
  // Oldest first, none twice: the numbers only go up.
  for (size_t i = 1; i + 1 < d.alerts.size(); ++i)
    EXPECT_LT(std::stoi(d.alerts[i - 1].substr(7)), std::stoi(d.alerts[i].substr(7))) << i;
}

TEST(PushFloodTest, AcknowledgementsOfNothingAskedEndTheConnectionAtTheFirst) {
  ScriptedBroker broker(bursts({[](auto& s) {
    std::string batch;
    for (int i = 0; i < 1000; ++i) batch += broker::suback(uint16_t(1000 + i));
    for (int i = 0; i < 300 && s.send(batch); ++i) {
    }
  }}));
  DrivenPush d;
  connect(d, broker);
  const long idle = statusKb("VmRSS");
  ASSERT_TRUE(resetPeak());
  broker.release(0);
  int posted = 0;
  ASSERT_TRUE(d.settle([&] {
    posted += d.turn();
    return d.push->reconnecting();
  }));
  EXPECT_LE(posted, 3) << "a log line and the session's end";
  EXPECT_FALSE(d.push->connected());
  if (kMeasureMemory) {
    EXPECT_LT(statusKb("VmHWM") - idle, 8 * 1024) << "kB more at the peak than idle";
  }
}

// The drop lines of the log, out of what the client wrote on standard error.
std::vector<std::string> dropLines(const std::string& err) {
  std::vector<std::string> out;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.find("push: dropped") != std::string::npos) out.push_back(line);
  return out;
}

TEST(PushFloodTest, DropsAreCountedInOneLogLineASecond) {
  const std::string tooLong(MqttPush::kMaxAlertBytes + 1, 'x');
  ScriptedBroker broker(bursts({
      [](auto& s) { flood(s, 0, 1000, false); },
      [&](auto& s) {
        flood(s, 1000, 1000, false);
        for (int i = 0; i < 3; ++i) s.send(broker::publish(kTopic, tooLong));
      },
  }));
  DrivenPush d;
  connect(d, broker);
  struct Step {
    const char* name;
    int burst;        // -1: none
    int64_t advance;  // virtual ms, after the turn
    std::vector<std::string> lines;
  } steps[] = {
      {"the first drops are told at once",
       0,
       0,
       {"zelvo: push: dropped 984 messages (984 beyond the newest 16, 0 longer than 1024 bytes); 984 in all"}},
      {"more within the second wait for its end", 1, 999, {}},
      {"the second ends",
       -1,
       1,
       {"zelvo: push: dropped 990 messages (987 beyond the newest 16, 3 longer than 1024 bytes); 1974 in all"}},
      {"nothing new, nothing told", -1, 5000, {}},
  };
  int64_t read = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    testing::internal::CaptureStderr();
    if (step.burst >= 0) {
      read += step.burst == 0 ? 1000 : 1003;
      broker.release(step.burst);
      EXPECT_TRUE(readWithoutTheLoop(d, read));
      d.turn();
    }
    d.advance(step.advance);
    const auto lines = dropLines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(lines, step.lines);
    for (const auto& line : lines) {
      EXPECT_EQ(line.find("clave-de-prueba"), std::string::npos);
      EXPECT_EQ(line.find("ZV00A1"), std::string::npos);
    }
  }
  EXPECT_EQ(d.push->dropped(), 1974u);
}

}  // namespace
}  // namespace rt
