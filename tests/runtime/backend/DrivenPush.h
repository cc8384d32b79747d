#pragma once
// The MQTT push client on a virtual clock that the test moves by hand: its timers
// (the reconnect wait, a session's age, the drop line's second) fire only when
// the test says, and posted work runs only when the test runs the inbox, one call
// standing for one turn of the app's loop. The network thread works in real
// time; settle() runs posted work until a condition holds, bounded in real time
// only as a failure.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Inbox.h"
#include "runtime/Timers.h"
#include "runtime/desktop/MqttPush.h"
#include "runtime/fake/FakeRandom.h"

namespace rt::test {

struct DrivenPush {
  VirtualClock clock;
  Timers timers{clock};
  Inbox inbox;
  FakeRandom random;
  std::unique_ptr<MqttPush> push;
  std::vector<std::string> alerts;  // "remote" events, in order
  size_t mostInOneTurn = 0;         // alerts delivered by one turn, at most

  // Subscribes `topics` and starts connecting to the broker at `port`.
  void start(int port, const std::vector<std::string>& topics = {"ZV00A1"}) {
    MqttPushOptions o{"127.0.0.1", port, "app", "clave-de-prueba"};
    auto made = MqttPush::create(o, timers, inbox, random);
    if (!made) return;
    push = std::move(made.value());
    for (const auto& topic : topics) push->subscribe(topic);
    push->registerForPush([this](const PushEvent& e) {
      if (e.type == "remote") alerts.push_back(e.alert);
    });
  }

  // One turn of the loop: what was posted so far runs; how many pieces of work ran.
  int turn() {
    const size_t before = alerts.size();
    const int ran = inbox.runPosted();
    mostInOneTurn = std::max(mostInOneTurn, alerts.size() - before);
    return ran;
  }

  // Turns until `done()`; false after 20 s of real time.
  bool settle(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      turn();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // Moves the clock to the next timer and fires it.
  void fireNext() {
    if (auto due = timers.nextDue()) clock.advanceTo(*due);
    timers.runDue();
  }
  void advance(int64_t ms) {
    clock.advance(ms);
    timers.runDue();
  }
};

}  // namespace rt::test
