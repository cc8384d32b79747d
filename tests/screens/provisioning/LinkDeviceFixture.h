#pragma once
// A started app with no home stored, so the link-device screen is on view; a
// scripted device that echoes the account it is sent; helpers to open the flows,
// read the fields and the rows of data.db.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "screens/provisioning/LinkDeviceScreen.h"
#include "service/AccessPoint.h"
#include "service/Registration.h"
#include "store/Store.h"
#include "store/StoreFixture.h"
#include "support/TestApp.h"

namespace zelvo::test {

inline constexpr const char* kNetworks = "accion=redes";
inline constexpr const char* kConfig = "accion=config";
inline constexpr const char* kRegisterPath = "/zelvo/php/insertar_desde_app_hash.php";

// The raw value of `key` in a request address ("" when absent).
inline std::string queryValue(const std::string& url, const std::string& key) {
  const std::string k = "&" + key + "=";
  size_t at = url.find(k);
  if (at == std::string::npos) return "";
  at += k.size();
  return url.substr(at, url.find('&', at) - at);
}

// A phone with a Wi-Fi manager (the fake one) reporting `model`.
inline rt::TestRuntimeOptions phone(std::string model = "Android") {
  rt::TestRuntimeOptions o;
  o.withWifi = true;
  o.device.model = std::move(model);
  return o;
}

struct LinkApp {
  TestApp t;

  explicit LinkApp(const rt::TestRuntimeOptions& options = {}) : t(options) {
    t.http().reply("/zelvo/", "&");
    t.start();
    t.advance(1000);
  }

  LinkDeviceScreen& screen() { return *t.app->funcionesaddzelvo; }
  Datos& d() { return t.datos(); }
  Store& store() { return *t.app->store; }

  // A device in set-up mode that takes the account it is sent, with `flag`.
  void echoingDevice(const std::string& id = "ZV9", const std::string& zona = "Dormitorio",
                     const std::string& flag = "n") {
    t.http().handler = [id, zona, flag](const std::string& url) -> std::optional<rt::ScriptedHttp::Reply> {
      if (url.find(kConfig) == std::string::npos) return std::nullopt;
      return rt::ScriptedHttp::Reply{"#" + id + "," + queryValue(url, "user") + "," + queryValue(url, "newpass") + "," +
                                     zona + "," + flag + ","};
    };
  }

  void firstConnection() {
    ASSERT_TRUE(t.tapText("Primera Conexion"));
    t.settle();
  }
  void deviceInitialised() {
    ASSERT_TRUE(t.tapText("Dispositivo Inicializado"));
    t.settle();
  }
  // The list shown and a name chosen: the form is on view.
  void formFor(const std::string& name) {
    t.http().reply(kNetworks, "#" + name + ",Otra,");
    firstConnection();
    t.advance(4600);
    ASSERT_TRUE(screen().listShown());
    t.advance(300);
    ASSERT_TRUE(t.tapText(name.substr(0, 6)));
    t.settle();
    ASSERT_TRUE(t.hasText(" Enviamos datos Wifi al Dispositivo"));
  }
  std::vector<uint64_t> fields() const { return t.trt.fields.inReadingOrder(); }
  void fill(const std::vector<std::string>& texts) {
    auto ids = fields();
    ASSERT_EQ(ids.size(), texts.size());
    for (size_t i = 0; i < ids.size(); ++i) t.trt.fields.setText(ids[i], texts[i]);
  }
  std::vector<std::string> fieldTexts() const {
    std::vector<std::string> out;
    for (uint64_t id : fields()) out.push_back(t.trt.fields.text(id));
    return out;
  }
  void submit() {
    t.advance(300);
    ASSERT_TRUE(t.tapText("Enviar"));
    t.settle();
  }

  // Rows of datos_alfa in table order: user|password|usuarioactual|vivienda.
  std::vector<std::string> rows() const {
    SQLite::Database db((t.trt.dataDir / "data.db").string(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT user, password, usuarioactual, vivienda FROM datos_alfa ORDER BY rowid");
    std::vector<std::string> out;
    while (q.executeStep())
      out.push_back(q.getColumn(0).getString() + "|" + q.getColumn(1).getString() + "|" + q.getColumn(2).getString() +
                    "|" + q.getColumn(3).getString());
    return out;
  }
  // Whether any file of the data directory holds `secret`.
  bool filesHold(const std::string& secret) const { return !filesHolding(t.trt.dataDir, secret).empty(); }
};

}  // namespace zelvo::test
