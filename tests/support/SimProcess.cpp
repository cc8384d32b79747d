/*
 * Runs one zelvo-sim child per object in a temporary directory of its own and sends it GET
 * requests. start() makes the directory before the child that needs it, and the requests then take
 * their base address from the child's endpoints. stop() reads the refusal log before it ends the
 * child and removes the directory, since the log goes with it.
 */
#include "support/SimProcess.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "service/PercentEncode.h"

namespace fs = std::filesystem;

namespace zelvo::test {

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// SimChild's own destructor would end the child, but the refusal check and the removal of the
// directory happen only in stop().
SimProcess::~SimProcess() { stop(); }

std::optional<std::string> SimProcess::start(const std::string& user, const std::string& password) {
  if (running()) return "already running";
  dir_ = SimChild::makeTempDir("zelvo-integration");
  if (dir_.empty()) return "cannot make a state directory";
  std::optional<std::string> error = child_.start(
      ZELVO_SIM_BINARY, dir_,
      {"--seed", "demo", "--https-port", "0", "--graph-port", "0", "--ap-port", "0", "--admin-port", "0", "--demo-user",
       user, "--demo-password", password, "--publish-delay-ms", "0", "--join-delay-ms", "0"});
  // stop() removes the directory only while the child runs, so a failed start clears it here.
  if (error) removeDir();
  return error;
}

std::vector<std::string> SimProcess::refusals() const {
  std::vector<std::string> lines;
  if (dir_.empty()) return lines;
  // A log that cannot be opened reads as an empty string and gives no lines.
  std::istringstream in(readAll(fs::path(dir_) / "refused.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::optional<int> SimProcess::stop() {
  if (!running()) return std::nullopt;
  std::string refused;
  for (const std::string& line : refusals()) refused += line + "\n";
  // ADD_FAILURE marks the test as failed without returning, so the child is still ended and the
  // directory removed.
  if (!refused.empty()) ADD_FAILURE() << "zelvo-sim refused requests for their form:\n" << refused;
  const std::optional<int> status = child_.stop();
  removeDir();
  return status;
}

void SimProcess::removeDir() {
  if (dir_.empty()) return;
  std::error_code ec;
  // With an error code a failed removal does not throw, which matters because the destructor comes
  // through here.
  fs::remove_all(dir_, ec);
  dir_.clear();
}

namespace {

// Path "/a", lead "?&" and the pairs x=1 and y=2 give "/a?&x=1&y=2". Only values are encoded, and
// the lead stays even when there are no pairs.
std::string withQuery(const std::string& path, const std::string& lead, const QueryValues& query) {
  std::string target = path + lead;
  for (size_t i = 0; i < query.size(); ++i) {
    if (i > 0) target += '&';
    target += query[i].first + "=" + percentEncode(query[i].second);
  }
  return target;
}

}  // namespace

std::optional<std::string> SimProcess::admin(const std::string& path, const QueryValues& query) const {
  return get(endpoint("admin"), withQuery(path, "?", query));
}

std::optional<std::string> SimProcess::serviceGet(const std::string& path, const QueryValues& query) const {
  const bool plainLead = path == "/zelvo/php/publiestado_up.php/" || path == "/zelvo/php/calcular_consumo.php/" ||
                         path == "/zelvo/php/cambiar_consumo_mensual.php/";
  return get(service(), withQuery(path, plainLead ? "?" : "?&", query));
}

std::optional<std::string> SimProcess::get(const std::string& base, const std::string& target) const {
  if (base.empty()) return std::nullopt;
  httplib::Client client(base);
  client.set_ca_cert_path(ca().c_str());
  client.enable_server_certificate_verification(true);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(5, 0);
  // withQuery() has already encoded the values; a second pass would spoil their percent signs.
  client.set_url_encode(false);
  httplib::Result res = client.Get(target.c_str());
  if (!res || res->status != 200) return std::nullopt;
  return res->body;
}

}  // namespace zelvo::test
