/*
 * Starts one simulator process for a suite and connects a new app to it for each test.
 * SetUpTestSuite only stores a start error; SetUp is what fails on it, before it builds the HTTP
 * client and then the app on top of that client. TearDown clears faults, searches the console for
 * passwords and releases the app before the client. The lookup helpers read the simulator's admin
 * replies.
 */
#include "integration/SimAppTest.h"

#include <ctime>

#include "core/Format.h"
#include "service/PercentEncode.h"

namespace zelvo::test {

namespace {

// Two minutes back: every meter sample of a consumption period up to "now" is
// then already recorded, so the simulator answers the same total each time.
constexpr int64_t kWallLagSeconds = 120;

}  // namespace

void SimAppTest::SetUpTestSuite() {
  sim_ = std::make_unique<SimProcess>();
  startError_ = sim_->start(kSimUser, kSimPassword);
}

void SimAppTest::TearDownTestSuite() {
  if (sim_) {
    EXPECT_EQ(sim_->stop(), 0) << "zelvo-sim did not stop cleanly";
  }
  sim_.reset();
}

void SimAppTest::SetUp() {
  ASSERT_FALSE(startError_) << *startError_;
  ASSERT_TRUE(sim_->running());
  curl_ = std::make_unique<rt::CurlHttp>(
      rt::CurlHttpOptions{.caFile = sim_->ca(), .connectTimeoutMs = 2000, .totalTimeoutMs = totalTimeoutMs()});
  rt::TestRuntimeOptions options;
  options.nowEpoch = int64_t(std::time(nullptr)) - kWallLagSeconds;
  options.network = curl_.get();
  app_ = std::make_unique<TestApp>(
      options, AppSettings{.serviceUrl = sim_->service(), .graphUrl = sim_->graph(), .apAddress = sim_->ap()});
  d().user = kSimUser;
  d().pass = kSimPassword;
}

void SimAppTest::TearDown() {
  // The simulator outlives this test, so a fault left set would reach the next one.
  if (sim_ && sim_->running()) sim_->admin("/admin/fault/clear");
  if (!app_) return;
  const std::string console = t().console();
  for (const std::string& secret : {kSimPassword, kWrongPassword}) {
    // The marker's prefix reads the same raw and percent-encoded.
    const std::string prefix = secret.substr(0, secret.find(' '));
    // The prefix stops at the first space: "Marca-Secreta 7&ñ=" is searched as "Marca-Secreta".
    EXPECT_EQ(console.find(prefix), std::string::npos) << "a console line holds a password:\n" << console;
    EXPECT_EQ(console.find(percentEncode(secret)), std::string::npos);
  }
  app_.reset();
  curl_.reset();
}

std::vector<std::string> SimAppTest::deviceIds(const std::string& type) const {
  std::vector<std::string> out;
  const std::optional<std::string> body = sim_->admin("/admin/devices", {{"user", kSimUser}});
  if (!body || body->empty() || (*body)[0] != '#') return out;
  // id, type, zone, reporting: four fields a device.
  const std::vector<std::string> f = splitFields(body->substr(1));
  // Four fields must remain, so an incomplete record at the end is skipped.
  for (size_t k = 0; k + 4 <= f.size(); k += 4)
    if (type.empty() || f[k + 1] == type) out.push_back(f[k]);
  return out;
}

std::string SimAppTest::idOf(const std::string& type, int n) const {
  const std::vector<std::string> ids = deviceIds(type);
  // With two ids, n = 2 gives ids[1], while n = 0 or 3 gives an empty string.
  return n >= 1 && size_t(n) <= ids.size() ? ids[size_t(n) - 1] : std::string();
}

void SimAppTest::fault(const std::string& path, const std::string& kind) {
  ASSERT_EQ(sim_->admin("/admin/fault", {{"path", path}, {"kind", kind}}), "#");
}

bool SimAppTest::pollUntil(const std::function<void()>& call, const std::function<bool()>& done, int tries) {
  for (int i = 0; i < tries; ++i) {
    call();
    t().settle();
    if (done()) return true;
    // The default 20 tries cover 20 × 250 = 5000 ms of the app's clock.
    t().advance(250);
  }
  return false;
}

}  // namespace zelvo::test
