#pragma once
// Helpers for the data.db tests: seed a database with the sqlite3 command-line
// tool (as an earlier version of the app would have left it), read it back
// read-only, and search the data directory's files for a secret.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "store/Store.h"
#include "support/TestApp.h"

namespace zelvo::test {

inline constexpr const char* kLegacySchema =
    "CREATE TABLE datos_alfa (user PRIMARY KEY, password, usuarioactual, vivienda);"
    "CREATE TABLE datoswifi (ssid PRIMARY KEY, password);";

inline std::filesystem::path dbPath(const rt::TestRuntime& trt) { return trt.dataDir / "data.db"; }

// Runs `sql` on `db` with the sqlite3 tool; the script goes through a file so that
// no character of it meets the shell.
inline void sqlite3Cli(const std::filesystem::path& db, const std::string& sql) {
  auto script = db.parent_path() / "seed.sql.tmp";
  std::ofstream(script) << sql << "\n";
  const std::string cmd = "sqlite3 '" + db.string() + "' < '" + script.string() + "'";
  const int rc = std::system(cmd.c_str());
  std::filesystem::remove(script);
  ASSERT_EQ(rc, 0) << cmd;
}

// Each row of `sql`, its columns as text ("<null>" for NULL), joined by "|".
inline std::vector<std::string> rows(const std::filesystem::path& db, const std::string& sql) {
  SQLite::Database d(db.string(), SQLite::OPEN_READONLY);
  SQLite::Statement q(d, sql);
  std::vector<std::string> out;
  while (q.executeStep()) {
    std::string r;
    for (int i = 0; i < q.getColumnCount(); ++i) {
      if (i) r += "|";
      r += q.getColumn(i).isNull() ? "<null>" : q.getColumn(i).getString();
    }
    out.push_back(r);
  }
  return out;
}

// The files of `dir` (data.db, its journal or WAL) whose bytes contain `secret`.
inline std::vector<std::string> filesHolding(const std::filesystem::path& dir, const std::string& secret) {
  std::vector<std::string> hits;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (ss.str().find(secret) != std::string::npos) hits.push_back(e.path().filename().string());
  }
  return hits;
}

}  // namespace zelvo::test
