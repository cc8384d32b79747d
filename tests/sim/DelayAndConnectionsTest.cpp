// Devices that take a publish-state record after a delay, and a service that
// closes idle connections so that they cannot hold the others up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SimFixture.h"

namespace {

// Has to be long enough for the requests that check the pending state to finish first, and well
// short of the five seconds the polling loop allows.
constexpr int kDelayMs = 1500;

}  // namespace

class DelayedSimTest : public SimTest {
  std::vector<std::string> startArgs() const override {
    return {"--seed", "demo", "--publish-delay-ms", std::to_string(kDelayMs)};
  }
};

TEST_F(DelayedSimTest, DeviceTakesTheRecordAfterTheDelay) {
  const std::string id = thermostats()[1][0];
  const std::string before = thermostats()[1][3];
  // If the target were 23.5 already, the loop below would end at once and the delay would go
  // unmeasured.
  ASSERT_NE(before, "23.5");
  // Taken before the publish, so the measured time includes the request itself and cannot come out
  // shorter than the real delay.
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(publish(id, "%2CSI%2C23.5"), "#");
  // The reply gives the state of the last record and then the record itself, whose empty first
  // field explains the two commas.
  EXPECT_EQ(admin("/admin/device/publish?id=" + id), "#pending,,SI,23.5");
  EXPECT_EQ(thermostats()[1][3], before) << "not yet taken";
  // Blinds calibration steps sent within the delay are judged in order.
  const std::string blindsId = blinds()[0][0];
  EXPECT_EQ(publish(blindsId, "cini"), "#");
  EXPECT_EQ(publish(blindsId, "cbaj"), "#") << "follows the cini still on its way";
  std::string target = before;
  // Polls every 50 ms and gives up after 5 s, so a record that is not taken fails the checks below
  // instead of hanging the test.
  while (target != "23.5" && std::chrono::steady_clock::now() - sent < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    target = thermostats()[1][3];
  }
  const auto took = std::chrono::steady_clock::now() - sent;
  EXPECT_EQ(target, "23.5");
  EXPECT_GE(took, std::chrono::milliseconds(kDelayMs - 50));
  EXPECT_EQ(admin("/admin/device/publish?id=" + id), "#taken,,SI,23.5");
  // The blinds' records went out a little later; they follow within a tick.
  std::string blindsState;
  // Waits at most 40 * 50 ms = 2 s. The assignment inside the condition keeps the last reply for
  // the check after the loop.
  for (int i = 0; i < 40 && (blindsState = admin("/admin/device/publish?id=" + blindsId)) != "#taken,cbaj"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(blindsState, "#taken,cbaj");
  EXPECT_EQ(blinds()[0][3], "0") << "lowering, as cbaj asks";
}

class IdleTimeoutSimTest : public SimTest {
  std::vector<std::string> startArgs() const override { return {"--seed", "demo", "--idle-timeout", "2"}; }
};

// Whether the service has closed the connection (its FIN is waiting).
bool closedByPeer(int fd) {
  pollfd p{fd, POLLIN, 0};
  char byte;
  return poll(&p, 1, 0) == 1 && recv(fd, &byte, 1, MSG_PEEK) <= 0;
}

TEST_F(IdleTimeoutSimTest, IdleConnectionsDoNotBlockTheServiceAndAreClosed) {
  const std::string service = sim.service();
  const int port = std::stoi(service.substr(service.rfind(':') + 1));
  std::vector<int> idle;
  for (int i = 0; i < 300; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    idle.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const HttpResult r =
      sim.get(service + "/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=demo&newpass=demo", 5000);
  EXPECT_EQ(r.body, "#ZELVO,PERSI,CONSU,");
  // Served beside the idle connections, not after their time-out freed the service.
  std::size_t openStill = 0;
  for (const int fd : idle) openStill += !closedByPeer(fd);
  EXPECT_EQ(openStill, idle.size()) << "served beside 300 idle connections";
  // Each idle connection is closed by the service after its time-out.
  std::size_t closed = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (const int fd : idle) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    char byte;
    if (poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) == 1 && recv(fd, &byte, 1, 0) <= 0) ++closed;
    close(fd);
  }
  EXPECT_EQ(closed, idle.size());
}
