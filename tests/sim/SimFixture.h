#pragma once
// A demo-seeded simulator per test (strict, devices acting on a record at
// once unless a fixture says otherwise), with helpers for the demo account's
// requests and status records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimProcess.h"

inline constexpr const char* kLogin = "user=demo&newpass=demo";

using Record = std::vector<std::string>;

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim.start(startArgs())) << "zelvo-sim did not start"; }
  virtual std::vector<std::string> startArgs() const {
    return {"--seed", "demo", "--publish-delay-ms", "0", "--join-delay-ms", "0"};
  }

  std::string service(const std::string& pathAndQuery) const { return sim.body(sim.service() + pathAndQuery); }
  std::string admin(const std::string& pathAndQuery) const { return sim.body(sim.admin() + pathAndQuery); }
  // Lines of DIR/refused.log so far.
  std::vector<std::string> refusals() const {
    std::vector<std::string> lines;
    const std::string text = readFile(sim.dir() + "/refused.log");
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  // A request refused for its form: 400 with a body that no marker opens.
  static bool malformed(const HttpResult& r) {
    return r.status == 400 && !r.body.empty() && r.body[0] != '#' && r.body[0] != '&' && r.body[0] != '%';
  }
  bool serviceMalformed(const std::string& pathAndQuery) const {
    return malformed(sim.get(sim.service() + pathAndQuery));
  }

  // Records of a status reply: the thermostat's loses its "#" and its last
  // character, the others are read from the first character.
  static std::vector<Record> records(const std::string& reply, std::size_t length, bool thermostat) {
    std::string text = reply;
    if (thermostat) text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string{};
    const auto fields = splitFields(text);
    std::vector<Record> out;
    for (std::size_t i = 0; i + length <= fields.size(); i += length)
      out.emplace_back(fields.begin() + static_cast<long>(i), fields.begin() + static_cast<long>(i + length));
    return out;
  }
  std::vector<Record> thermostats(const std::string& login = kLogin) const {
    return records(service("/zelvo/php/datos_to_app_zelvohiste.php?&" + login), 23, true);
  }
  std::vector<Record> blinds() const {
    return records(service("/zelvo/php/datos_to_app_persi.php?&" + std::string(kLogin)), 12, false);
  }
  std::vector<Record> meters() const {
    return records(service("/zelvo/php/datos_to_app_medidor.php?&" + std::string(kLogin)), 12, false);
  }
  std::string publish(const std::string& id, const std::string& encodedRecord, const std::string& pass = "demo") const {
    return service("/zelvo/php/publiestado_up.php/?user=demo&pass=" + pass + "&topic=" + id +
                   "%2Festado&men=" + encodedRecord);
  }

  SimProcess sim;
};

// Takes requests that break their form, as a person trying by hand may send.
class LenientSimTest : public SimTest {
 protected:
  std::vector<std::string> startArgs() const override {
    return {"--seed", "demo", "--publish-delay-ms", "0", "--join-delay-ms", "0", "--lenient"};
  }
};
