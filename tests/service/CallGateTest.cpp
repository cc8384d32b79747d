// One request open per call kind: what shuts a gate and what opens it again.
#include <gtest/gtest.h>

#include "app/App.h"
#include "service/CallGate.h"
#include "service/Cloud.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

// One gate and one request serve the whole test, so two sends always compete for the same place.
// send() passes on the gate's own answer: true when the request went out, false when it was held
// back.
struct CallGateTest : ::testing::Test {
  TestApp t;
  CallGate gate;
  Request request = serviceRequest(t.app->ctx, "/zelvo/prueba.php", "?");
  bool send(rt::HttpCompletion done = {}) { return gate.send(t.app->ctx, request, std::move(done)); }
};

TEST_F(CallGateTest, ASendWhileOneIsOpenSendsNothingUntilItCompletes) {
  t.http().on("prueba.php", rt::ScriptedHttp::Reply{.body = "#", .delayMs = 1000});
  int replies = 0;
  EXPECT_TRUE(send([&](const rt::HttpResult&) { ++replies; }));
  EXPECT_TRUE(gate.isOpen());
  // The refused completion would add 100, so the later count of 1 also proves that it never ran.
  EXPECT_FALSE(send([&](const rt::HttpResult&) { replies += 100; }));
  EXPECT_EQ(t.requests("prueba.php").size(), 1u);
  t.advance(1000);
  EXPECT_EQ(replies, 1) << "the open request's own completion ran, once";
  EXPECT_FALSE(gate.isOpen());
  EXPECT_TRUE(send());
  EXPECT_EQ(t.requests("prueba.php").size(), 2u);
}

TEST_F(CallGateTest, ACompletionMaySendTheNextOne) {
  // The hanging rule stays behind the one-time reply: the first request is answered, the second
  // never is, which keeps the gate open for the last checks.
  t.http().hang("prueba.php");
  t.http().reply("prueba.php", "#", 1);  // the newest rule first
  bool sentFromCompletion = false;
  // The nested send can succeed only if the gate is freed before the completion runs.
  ASSERT_TRUE(send([&](const rt::HttpResult&) { sentFromCompletion = send(); }));
  t.settle();
  EXPECT_TRUE(sentFromCompletion);
  EXPECT_TRUE(gate.isOpen());
  EXPECT_EQ(t.requests("prueba.php").size(), 2u);
}

TEST_F(CallGateTest, ARequestTheNetworkDropsLeavesTheGateFree) {
  t.http().hang("prueba.php");
  bool ran = false;
  ASSERT_TRUE(send([&](const rt::HttpResult&) { ran = true; }));
  t.http().cancelAll();
  EXPECT_FALSE(gate.isOpen());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(send());
}

}  // namespace
}  // namespace zelvo::test
