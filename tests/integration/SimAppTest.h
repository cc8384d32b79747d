#pragma once
// One zelvo-sim per suite, seeded with the demo home, and a fresh in-process app
// per test on the test runtime with the real network: libcurl trusting the
// simulator's CA. The demo account's password is a marker; after every test no
// console line may hold it, nor the wrong password some tests send.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/curl/CurlHttp.h"
#include "support/SimProcess.h"
#include "support/TestApp.h"

namespace zelvo::test {

inline const std::string kSimUser = "ana maría";
// Markers: characters that must be encoded, and a prefix encoding leaves alone.
inline const std::string kSimPassword = "Marca-Secreta 7&ñ=";
inline const std::string kWrongPassword = "Marca-Erronea 9%";

class SimAppTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;
  // Total timeout of each request of the app's client.
  virtual long totalTimeoutMs() const { return 10000; }

  static SimProcess& sim() { return *sim_; }
  TestApp& t() { return *app_; }
  Datos& d() { return app_->datos(); }
  Globals& g() { return app_->g(); }

  // Ids of the demo account's devices (of one type, when given) in the
  // service's order, as the simulator's admin interface lists them.
  std::vector<std::string> deviceIds(const std::string& type = "") const;
  // Id of the n-th device (from 1) of a type; empty when there is none.
  std::string idOf(const std::string& type, int n = 1) const;
  // A fault on a service path; cleared after each test.
  void fault(const std::string& path, const std::string& kind);
  // Runs `call` and lets its replies land, again (a quarter second later on the
  // app's clock) until `done` holds; false after `tries` rounds.
  bool pollUntil(const std::function<void()>& call, const std::function<bool()>& done, int tries = 20);

 private:
  static inline std::unique_ptr<SimProcess> sim_;
  static inline std::optional<std::string> startError_;

  // The client outlives the app, whose teardown drops its open requests.
  std::unique_ptr<rt::CurlHttp> curl_;
  std::unique_ptr<TestApp> app_;
};

}  // namespace zelvo::test
