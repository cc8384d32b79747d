// The MQTT push provider against a real mosquitto on a free loopback port: the
// desktop runtime headless on the real clock, its loop waiting for input as the
// app's does, so each delivery also shows that the broker's message woke it.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <mosquitto.h>

#include "runtime/EventLoop.h"
#include "runtime/backend/BackendTestDirs.h"
#include "runtime/backend/BrokerProcess.h"
#include "runtime/desktop/DesktopRuntime.h"

namespace rt {
namespace {

using namespace std::chrono_literals;

// A plain client of the broker: the service's account or the app's.
class Publisher {
 public:
  Publisher(int port, const std::string& user, const std::string& password) {
    mosquitto_lib_init();
    client_ = mosquitto_new(nullptr, true, this);
    mosquitto_username_pw_set(client_, user.c_str(), password.c_str());
    mosquitto_connect_callback_set(
        client_, [](mosquitto*, void* self, int rc) { static_cast<Publisher*>(self)->connack_ = rc; });
    if (mosquitto_connect(client_, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS) mosquitto_loop_start(client_);
    for (int i = 0; i < 200 && connack_ < 0; ++i) std::this_thread::sleep_for(10ms);
  }
  ~Publisher() {
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, false);
    mosquitto_destroy(client_);
  }
  bool accepted() const { return connack_ == 0; }
  void publish(const std::string& id, const std::string& text) {
    const std::string topic = std::string(MqttPush::kTopicPrefix) + id;
    mosquitto_publish(client_, nullptr, topic.c_str(), int(text.size()), text.data(), 1, false);
  }

 private:
  mosquitto* client_ = nullptr;
  std::atomic<int> connack_{-1};
};

struct Got {
  std::string type, alert;
  bool onLoopThread;
};

class MqttPushTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(broker.start(), std::nullopt); }

  // The runtime and its loop, the provider registered as the app does at start.
  void startApp(const std::string& password) {
    DesktopOptions o;
    o.headless = true;
    o.dataDir = data.path() / "datos";
    o.assetsDir = assets.str();
    o.broker = MqttPushOptions{"127.0.0.1", broker.port(), "app", password, 100, 400};
    auto made = DesktopRuntime::create(o);
    ASSERT_TRUE(made) << made.reason();
    desktop = std::move(made.value());
    loop = std::make_unique<EventLoop>(desktop->runtime(), &desktop->frontend());
    const auto loopThread = std::this_thread::get_id();
    desktop->runtime().push.registerForPush([this, loopThread](const PushEvent& e) {
      got.push_back({e.type, e.alert, std::this_thread::get_id() == loopThread});
    });
  }
  MqttPush& push() { return static_cast<MqttPush&>(desktop->push()); }

  bool until(const std::function<bool()>& done, int64_t ms) { return loop->runUntil(done, ms); }
  int count(const std::string& alert) const {
    int n = 0;
    for (auto& g : got) n += g.type == "remote" && g.alert == alert;
    return n;
  }
  bool registered() const {
    for (auto& g : got)
      if (g.type == "remoteRegistration") return true;
    return false;
  }
  // Once the broker confirmed the topic, one publish must arrive.
  bool publishDelivered(Publisher& by, const std::string& id, const std::string& text, int64_t ms = 5000) {
    if (!until([&] { return push().atBroker().count(id) > 0; }, ms)) return false;
    const int before = count(text);
    by.publish(id, text);
    return until([&] { return count(text) > before; }, ms);
  }

  test::TempDir data;
  test::TestAssets assets;
  test::BrokerProcess broker;
  std::unique_ptr<DesktopRuntime> desktop;
  std::unique_ptr<EventLoop> loop;
  std::vector<Got> got;
};

TEST_F(MqttPushTest, SubscribedTopicsDeliverOnTheLoopThreadAndNothingElseGetsThrough) {
  startApp(broker.appPassword());
  ASSERT_TRUE(until([&] { return registered(); }, 5000)) << "no remoteRegistration";
  EXPECT_EQ(got.size(), 1u);
  push().subscribe("ZV00A1");
  push().subscribe("PS00B2");
  Publisher service(broker.port(), "service", broker.servicePassword());
  ASSERT_TRUE(service.accepted());

  ASSERT_TRUE(publishDelivered(service, "ZV00A1", "Salón: calefacción encendida"));
  ASSERT_TRUE(publishDelivered(service, "PS00B2", "Dormitorio: persiana al 40%"));
  for (auto& g : got) EXPECT_TRUE(g.onLoopThread) << g.type << " " << g.alert;

  push().unsubscribe("ZV00A1");
  Publisher app(broker.port(), "app", broker.appPassword());
  ASSERT_TRUE(app.accepted()) << "an app client may connect";
  // Each case is followed by a marker on a subscribed topic: once the marker is
  // in, the case's message would have been too.
  struct Case {
    const char* name;
    Publisher* by;
    const char* id;
    std::string text;
  } cases[] = {
      {"unsubscribed", &service, "ZV00A1", "tras darse de baja"},
      {"never subscribed", &service, "ZV00C3", "de otro dispositivo"},
      {"published by an app client", &app, "PS00B2", "falsa"},
      {"longer than an alert", &service, "PS00B2", std::string(MqttPush::kMaxAlertBytes + 1, 'x')},
  };
  int marker = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.by->publish(c.id, c.text);
    const std::string mark = "marca " + std::to_string(++marker);
    ASSERT_TRUE(publishDelivered(service, "PS00B2", mark));
    EXPECT_EQ(count(c.text), 0);
  }
  EXPECT_EQ(push().topics(), (std::set<std::string>{"PS00B2"}));
}

TEST_F(MqttPushTest, BrokerRestartReconnectsAndSubscriptionsComeBack) {
  startApp(broker.appPassword());
  ASSERT_TRUE(until([&] { return push().connected(); }, 5000));
  push().subscribe("ZV00A1");
  {
    Publisher service(broker.port(), "service", broker.servicePassword());
    ASSERT_TRUE(publishDelivered(service, "ZV00A1", "antes"));
  }
  const int port = broker.port();
  broker.stop();
  ASSERT_TRUE(until([&] { return !push().connected(); }, 5000));
  ASSERT_EQ(broker.start(port), std::nullopt);
  ASSERT_TRUE(until([&] { return push().connections() == 2; }, 10000)) << "no reconnect";
  // The client subscribes nothing anew here: the provider must.
  Publisher service(broker.port(), "service", broker.servicePassword());
  EXPECT_TRUE(publishDelivered(service, "ZV00A1", "despues"));
  int registrations = 0;
  for (auto& g : got) registrations += g.type == "remoteRegistration";
  EXPECT_EQ(registrations, 1) << "registration is once, at the first connection";
}

TEST_F(MqttPushTest, TopicsOfTheLastRunAreSubscribedAgainAtStart) {
  startApp(broker.appPassword());
  push().subscribe("ZV00A1");
  push().subscribe("PS00B2");
  push().unsubscribe("PS00B2");
  ASSERT_TRUE(until([&] { return push().atBroker().count("ZV00A1") > 0; }, 5000));
  loop.reset();
  desktop.reset();

  // The next run asks for nothing: the provider keeps its promise, as a phone's does.
  got.clear();
  startApp(broker.appPassword());
  EXPECT_EQ(push().topics(), (std::set<std::string>{"ZV00A1"}));
  Publisher service(broker.port(), "service", broker.servicePassword());
  EXPECT_TRUE(publishDelivered(service, "ZV00A1", "tras reiniciar"));
}

TEST_F(MqttPushTest, BrokerNotUpAtStartIsRetriedAndRegistersWhenItComes) {
  const int port = broker.port();
  broker.stop();
  startApp(broker.appPassword());
  ASSERT_TRUE(until([&] { return push().attempts() >= 2; }, 5000)) << "no second try";
  EXPECT_FALSE(registered());
  ASSERT_EQ(broker.start(port), std::nullopt);
  EXPECT_TRUE(until([&] { return registered(); }, 10000));
}

TEST_F(MqttPushTest, WrongPasswordNeverConnectsAndLeavesQuickly) {
  startApp("not-" + broker.appPassword());
  ASSERT_TRUE(until([&] { return push().refusals() >= 2; }, 5000)) << "refused once, then tried again";
  EXPECT_FALSE(registered());
  EXPECT_EQ(push().connections(), 0);
  const auto t0 = std::chrono::steady_clock::now();
  loop.reset();
  desktop.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 1500ms) << "closing waited for a reconnect delay";
}

TEST(MqttPushAddressTest, UrlsAndTopics) {
  struct Url {
    const char* url;
    bool ok;
    const char* host;
    int port;
  } urls[] = {
      {"mqtt://127.0.0.1:1883", true, "127.0.0.1", 1883},
      {"mqtt://localhost:20001/", true, "127.0.0.1", 20001},
      {"mqtt://[::1]:8883", true, "::1", 8883},
      {"mqtt://192.168.1.10:1883", false, "", 0},
      {"mqtt://app:clave@127.0.0.1:1883", false, "", 0},
      {"http://127.0.0.1:1883", false, "", 0},
      {"mqtt://127.0.0.1", false, "", 0},
      {"mqtt://127.0.0.1:0", false, "", 0},
      {"mqtt://127.0.0.1:70000", false, "", 0},
      {"mqtt://127.0.0.1:18x3", false, "", 0},
  };
  for (auto& u : urls) {
    SCOPED_TRACE(u.url);
    auto parsed = MqttPush::parseUrl(u.url);
    ASSERT_EQ(bool(parsed), u.ok);
    if (!parsed) {
      EXPECT_FALSE(parsed.reason().empty());
      continue;
    }
    auto o = &parsed.value();
    EXPECT_EQ(o->host, u.host);
    EXPECT_EQ(o->port, u.port);
  }
  for (const char* good : {"ZV1A2B3C", "PS-00_1.x~%41"}) EXPECT_TRUE(MqttPush::validTopic(good)) << good;
  for (const char* bad : {"", "#", "ZV+", "zelvo/ZV1", "ZV 1", "Salón"}) EXPECT_FALSE(MqttPush::validTopic(bad)) << bad;
}

}  // namespace
}  // namespace rt
