// Linking against a slow device and a slow service, on a network bounded as the
// real client is: a configuration reply after 40 s still stores the home and
// registers the device; registration keeps one attempt open and takes a late
// success; the network list is asked at every tick that finds none open; a call
// past its bound is told once.
#include <gtest/gtest.h>

#include "screens/provisioning/LinkDeviceFixture.h"

namespace zelvo::test {
namespace {

constexpr int64_t kLateMs = 40000;  // later than the client's former 30 s bound

// A device that takes the account it is sent, answering after `delayMs`.
void slowEchoingDevice(LinkApp& a, int64_t delayMs) {
  a.t.http().handler = [delayMs](const std::string& url) -> std::optional<rt::ScriptedHttp::Reply> {
    if (url.find(kConfig) == std::string::npos) return std::nullopt;
    return rt::ScriptedHttp::Reply{
        .body = "#ZV9," + queryValue(url, "user") + "," + queryValue(url, "newpass") + ",Dormitorio,n,",
        .delayMs = delayMs};
  };
}

struct LateLinking : ::testing::Test {
  LinkApp a;
  void SetUp() override { a.t.http().setBound(rt::kReplyBoundMs); }
  void sendForm() {
    a.formFor("MiCasa");
    a.fill({"clave-de-casa", "Dormitorio"});
    a.submit();
  }
};

TEST_F(LateLinking, AConfigurationReplyAfter40sStoresTheHomeAndRegistersTheDevice) {
  slowEchoingDevice(a, kLateMs);
  a.t.http().hang(kRegisterPath);
  sendForm();
  a.t.advance(kLateMs - 1000);
  EXPECT_TRUE(a.t.hasText("Esperando Datos...."));
  EXPECT_FALSE(a.t.hasText("Datos no recibidos "));
  EXPECT_TRUE(a.rows().empty());
  a.t.advance(1500);
  ASSERT_EQ(a.t.requests(kConfig).size(), 1u);
  const std::string user = queryValue(a.t.requests(kConfig)[0], "user");
  EXPECT_EQ(a.rows(), std::vector<std::string>{user + "||1|habitual"});
  EXPECT_TRUE(a.t.hasText("Enlace Correcto"));
  EXPECT_FALSE(a.t.hasText("Datos no recibidos "));
  a.t.advance(Registration::kPeriodMs);
  ASSERT_EQ(a.t.requests(kRegisterPath).size(), 1u);
  EXPECT_NE(a.t.requests(kRegisterPath)[0].find("&idzelvo=ZV9&zona=Dormitorio"), std::string::npos);
}

TEST_F(LateLinking, AConfigurationPastTheBoundIsToldOnceAndStoresNothing) {
  a.t.http().hang(kConfig);
  sendForm();
  a.t.advance(rt::kReplyBoundMs - 1000);
  EXPECT_FALSE(a.t.hasText("Datos no recibidos "));
  a.t.advance(2000);
  EXPECT_TRUE(a.t.hasText("Datos no recibidos "));
  EXPECT_TRUE(a.t.hasText("Primera Conexion"));
  ASSERT_TRUE(a.t.tapText("Pulse para cerrar"));
  a.t.advance(rt::kReplyBoundMs);
  EXPECT_FALSE(a.t.hasText("Datos no recibidos "));
  EXPECT_TRUE(a.rows().empty());
  EXPECT_EQ(a.t.requests(kConfig).size(), 1u);
}

TEST_F(LateLinking, AnAddressSentAgainWhileTheConfigurationIsOpenSendsNoOther) {
  slowEchoingDevice(a, kLateMs);
  a.t.http().hang(kRegisterPath);
  a.deviceInitialised();
  a.fill({"127", "0", "0", "23"});
  a.submit();
  a.t.advance(1000);
  a.submit();
  a.t.advance(1000);
  a.submit();
  EXPECT_EQ(a.t.requests(kConfig).size(), 1u);
  a.t.advance(kLateMs);
  EXPECT_EQ(a.rows().size(), 1u);
  EXPECT_TRUE(a.t.hasText("Enlace Correcto"));
}

TEST_F(LateLinking, RegistrationKeepsOneAttemptOpenAndTakesALateSuccess) {
  slowEchoingDevice(a, 0);
  a.t.http().on(kRegisterPath, rt::ScriptedHttp::Reply{.body = "#", .delayMs = kLateMs});
  a.t.http().reply("datos_to_app_zelvohiste.php", "&");
  sendForm();
  ASSERT_TRUE(a.t.tapText("Pulse para cerrar"));
  a.t.advance(Registration::kPeriodMs);
  ASSERT_EQ(a.t.requests(kRegisterPath).size(), 1u);
  a.t.advance(kLateMs - 1000);
  EXPECT_EQ(a.t.requests(kRegisterPath).size(), 1u) << "every tick found the attempt open";
  EXPECT_FALSE(a.t.hasText("Esperando conexion de Red"));
  a.t.advance(2000);
  EXPECT_TRUE(a.t.hasText("Dispositivo Registrado"));
  EXPECT_EQ(a.t.app->registration->attemptsInFlight(), 0u);
  a.t.advance(20000);
  EXPECT_EQ(a.t.requests(kRegisterPath).size(), 1u);
}

TEST_F(LateLinking, RegistrationPastTheBoundWaitsAndTriesAgainOnce) {
  slowEchoingDevice(a, 0);
  a.t.http().hang(kRegisterPath);
  a.t.http().reply("datos_to_app_zelvohiste.php", "&");
  sendForm();
  ASSERT_TRUE(a.t.tapText("Pulse para cerrar"));
  a.t.advance(Registration::kPeriodMs + rt::kReplyBoundMs - 1000);
  EXPECT_EQ(a.t.requests(kRegisterPath).size(), 1u);
  a.t.advance(1000 + Registration::kPeriodMs);
  EXPECT_TRUE(a.t.hasText("Esperando conexion de Red"));
  EXPECT_EQ(a.t.requests(kRegisterPath).size(), 2u);
}

// A device slower than the request timer: every tick that finds no list request
// open asks again, never two at once, up to the give-up.
TEST_F(LateLinking, TheNetworkListIsAskedAtEveryTickThatFindsNoneOpen) {
  a.t.http().on(kNetworks, rt::ScriptedHttp::Reply{.body = "&", .delayMs = 5000});
  a.firstConnection();
  size_t mostOpen = 0;
  for (int ms = 0; ms < 27000; ms += 100) {
    a.t.advance(100);
    mostOpen = std::max(mostOpen, a.t.http().open());
  }
  EXPECT_EQ(mostOpen, 1u);
  // At 0 s, then at the ticks of 7, 14 and 21 s (those of 3.5, 10.5, 17.5 and
  // 24.5 s find one open).
  EXPECT_EQ(a.t.requests(kNetworks).size(), 4u);
}

}  // namespace
}  // namespace zelvo::test
