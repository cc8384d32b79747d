// Peers that answer after 40 s of real time, on loopback, with the real network
// client as the app builds it (its bounds left as they are): the reply is taken,
// not told as a failure. Each case is a CTest case of its own, so the suite runs
// them side by side with the rest; inside the app case the configuration, the
// registration and a settings write wait at once, each its own call kind.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/backend/LoopbackServers.h"
#include "runtime/curl/CurlHttp.h"
#include "service/AccessPoint.h"
#include "service/Commands.h"
#include "service/Registration.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLate = std::chrono::seconds(40);
constexpr auto kGiveUp = std::chrono::seconds(90);  // a bound for a failing run, not a wait

// Every request is answered 40 s after it arrived: the configuration with the
// account it carries, everything else with "#". Counts the requests of each kind.
struct SlowPeer {
  httplib::Server server;
  std::unique_ptr<rt::test::Serving> serving;
  std::atomic<int> configs{0}, registrations{0}, publishes{0};

  SlowPeer() {
    server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::string body = "#";
      if (req.get_param_value("accion") == "config") {
        ++configs;
        body = "#ZV9," + req.get_param_value("user") + "," + req.get_param_value("newpass") + ",Dormitorio,n,";
      } else if (req.path.find("insertar_desde_app_hash.php") != std::string::npos) {
        ++registrations;
      } else if (req.path.find("publiestado_up.php") != std::string::npos) {
        ++publishes;
      }
      std::this_thread::sleep_for(kLate);
      res.set_content(body, "text/plain");
    });
    serving = std::make_unique<rt::test::Serving>(server);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(serving->port()); }
};

TEST(LateRepliesRealTime, TheClientTakesAReplyAfter40s) {
  SlowPeer peer;
  rt::CurlHttp http;  // the bounds the app runs with
  std::optional<rt::HttpResult> got;
  const auto start = Clock::now();
  http.get("http://" + peer.address() + "/tarde", [&](const rt::HttpResult& r) { got = r; });
  while (!got && Clock::now() - start < kGiveUp) {
    http.wait(100);
    http.poll();
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  std::printf("reply after %lld ms\n", static_cast<long long>(took.count()));
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->transportError) << got->error;
  EXPECT_EQ(got->body, "#");
  EXPECT_GE(took, kLate);
}

TEST(LateRepliesRealTime, TheAppTakesAConfigurationARegistrationAndAWriteAfter40s) {
  SlowPeer peer;
  rt::CurlHttp http;
  rt::TestRuntimeOptions options;
  options.network = &http;
  AppSettings settings = TestApp::testSettings();
  settings.serviceUrl = "http://" + peer.address();
  settings.apAddress = peer.address();
  TestApp t(options, settings);
  Datos& d = t.datos();

  std::optional<ConfigOutcome> configured;
  t.app->accessPoint->setHomeNetwork("MiCasa", "clave-de-casa", "Dormitorio");
  t.app->accessPoint->iniciarzelvoipwifi([&](const ConfigOutcome& out) { configured = out; });
  bool registered = false;
  t.app->registration->registerDevice({"ana", "pw-ana", "ZV7", "Salon"}, [&] { registered = true; });
  d.user = "ana";
  d.pass = "pw-ana";
  d.idzelvo = "ZV7";
  d.modo = "MANUAL";
  d.histe = "0.5";
  t.app->commands->enviamosdatoshistemqtt();

  // The virtual clock follows real time, so the registration ticks every 2 s and
  // the write's waiting notice comes up as they would on a phone.
  const auto start = Clock::now();
  auto last = start;
  bool toldWaiting = false, toldFailure = false;
  while (!(configured && registered && t.hasText("Datos Enviados")) && Clock::now() - start < kGiveUp) {
    http.wait(50);
    const auto now = Clock::now();
    t.advance(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
    last = now;
    toldWaiting = toldWaiting || t.hasText("Enviando Datos");
    toldFailure = toldFailure || t.hasText("Fallo en el Envio") || t.hasText("Esperando conexion de Red");
  }
  ASSERT_TRUE(configured);
  EXPECT_EQ(configured->what, ConfigOutcome::What::Accepted);
  EXPECT_EQ(configured->record.idzelvo, "ZV9");
  EXPECT_TRUE(registered);
  EXPECT_TRUE(t.hasText("Datos Enviados"));
  EXPECT_TRUE(toldWaiting);
  EXPECT_FALSE(toldFailure);
  // One of each reached the peer: every registration tick found the attempt open.
  EXPECT_EQ(peer.configs, 1);
  EXPECT_EQ(peer.registrations, 1);
  EXPECT_EQ(peer.publishes, 1);
}

}  // namespace
}  // namespace zelvo::test
