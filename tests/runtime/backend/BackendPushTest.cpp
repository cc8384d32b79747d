// The desktop push stand-in: registration event on the loop's timers, fed events,
// topics.
#include <fstream>

#include <gtest/gtest.h>

#include "runtime/Clock.h"
#include "runtime/Timers.h"
#include "runtime/backend/BackendTestDirs.h"
#include "runtime/desktop/DesktopPush.h"

namespace rt {
namespace {

TEST(BackendPushTest, RegistrationArrivesShortlyAfterOnTheTimers) {
  VirtualClock clock;
  Timers timers(clock);
  DesktopPush push(timers);
  std::vector<PushEvent> got;
  // Without a registered handler the event is refused and not kept: got later begins with the
  // registration, not with this one.
  EXPECT_FALSE(push.deliver(PushEvent{"remote", "antes"}));
  push.registerForPush([&](const PushEvent& e) { got.push_back(e); });
  EXPECT_TRUE(got.empty()) << "not from inside registerForPush";
  // One short of the delay, then exactly on it, which pins down the moment the event fires.
  clock.advance(DesktopPush::kRegistrationDelayMs - 1);
  timers.runDue();
  EXPECT_TRUE(got.empty());
  clock.advance(1);
  timers.runDue();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, "remoteRegistration");

  // Fed events reach the handler inside deliver() itself, without a turn of the timers, and an
  // empty alert is passed on too.
  EXPECT_TRUE(push.deliver(PushEvent{"remote", "Caldera encendida"}));
  EXPECT_TRUE(push.deliver(PushEvent{"local", ""}));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].type, "remote");
  EXPECT_EQ(got[1].alert, "Caldera encendida");
  EXPECT_EQ(got[2].type, "local");
}

TEST(BackendPushTest, GoneBeforeRegistrationFiresNothing) {
  VirtualClock clock;
  Timers timers(clock);
  int calls = 0;
  {
    // Destroyed with its registration still pending while the timers live on, so the pending timer
    // must not call into the object that is gone.
    DesktopPush push(timers);
    push.registerForPush([&](const PushEvent&) { ++calls; });
  }
  clock.advance(1000);
  timers.runDue();
  EXPECT_EQ(calls, 0);
}

TEST(BackendPushTest, TopicsAreRecorded) {
  VirtualClock clock;
  Timers timers(clock);
  DesktopPush push(timers);
  push.subscribe("1234");
  push.subscribe("5678");
  // Subscribing twice keeps one entry, and unsubscribing a topic that was never there changes
  // nothing.
  push.subscribe("1234");
  push.unsubscribe("5678");
  push.unsubscribe("nunca");
  EXPECT_EQ(push.topics(), (std::set<std::string>{"1234"}));
}

TEST(BackendPushTest, TopicsKeptInAFileHoldAcrossRuns) {
  VirtualClock clock;
  Timers timers(clock);
  test::TempDir dir;
  const auto file = dir.path() / "push-topics";
  {
    // There is no explicit save: each change has to be in the file by the time this object is
    // gone.
    DesktopPush push(timers, file);
    EXPECT_TRUE(push.topics().empty()) << "no file yet";
    push.subscribe("ZV1");
    push.subscribe("PS2");
    push.subscribe("zelvo/#");  // not a device id: refused
    push.unsubscribe("ZV1");
  }
  // A fresh object reads the file, so the removal of ZV1 was stored as well as the addition of
  // PS2.
  EXPECT_EQ(DesktopPush(timers, file).topics(), (std::set<std::string>{"PS2"}));
  // A file edited by hand: what is not a device id is dropped.
  std::ofstream(file) << "ZV3\n#\nzelvo/devices/+\n\nPS 4\n";
  // Entries are judged line by line: the signs, the path, the empty line and the id with a space
  // go, and ZV3 stays.
  EXPECT_EQ(DesktopPush(timers, file).topics(), (std::set<std::string>{"ZV3"}));
  EXPECT_TRUE(DesktopPush(timers).topics().empty()) << "without a file, memory only";
}

}  // namespace
}  // namespace rt
