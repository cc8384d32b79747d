// Killed at random moments while it adds, deletes and chooses homes, the store
// on the desktop files (data.db and the credential file) is left consistent:
// the database passes its integrity check and, once opened again, no stored
// password is left whose home is gone and no home is left without its password.
#include <chrono>
#include <random>
#include <set>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/desktop/FileCredentials.h"
#include "store/StoreFixture.h"

namespace zelvo::test {
namespace {

// An app whose store writes data.db and the credential file in `dir`.
struct FileApp {
  explicit FileApp(const std::filesystem::path& dir) : dir(dir), creds(dir) {}
  std::filesystem::path dir;
  rt::TestRuntime trt;
  rt::FileCredentials creds;
  rt::Runtime runtime = trt.withCredentials(creds, dir);
  App app{runtime, TestApp::testSettings()};
};

// Adds, deletes and chooses homes until killed.
[[noreturn]] void churn(const std::filesystem::path& dir, unsigned seed) {
  FileApp a(dir);
  Store& s = *a.app.store;
  s.open();
  std::mt19937 rng(seed);
  for (int k = 0;; ++k) {
    s.usuariosendb();
    const auto& users = a.app.datos.usuarios;
    const unsigned op = rng() % 4;
    if (op <= 1 || users.empty()) {
      (void)s.insertHome("u" + std::to_string(seed) + "-" + std::to_string(k), "Mk-pw-" + std::to_string(k), "0",
                         "casa " + std::to_string(k));
    } else if (op == 2) {
      (void)s.deleteHome(users[rng() % users.size()]);
    } else {
      s.cambio_usuario_seleccionado(users[rng() % users.size()]);
    }
  }
}

// The first column of each row of `sql`, opened for writing: after a kill, a
// journal left behind is rolled back first, as the next start of the app does.
std::vector<std::string> column(const std::filesystem::path& db, const std::string& sql) {
  SQLite::Database d(db.string(), SQLite::OPEN_READWRITE);
  SQLite::Statement q(d, sql);
  std::vector<std::string> out;
  while (q.executeStep()) out.push_back(q.getColumn(0).getString());
  return out;
}

// Asked while a child may be writing: a busy database counts as no table yet.
bool hasHomesTable(const std::filesystem::path& db) {
  if (!std::filesystem::exists(db)) return false;
  try {
    SQLite::Database d(db.string(), SQLite::OPEN_READONLY);
    SQLite::Statement q(d, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'datos_alfa'");
    return q.executeStep();
  } catch (const std::exception&) {
    return false;
  }
}

// A child process that is killed when the test leaves, however it leaves.
struct Child {
  pid_t pid;
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// Home credentials in the file whose row is not in data.db. A child killed before
// it made the table has stored no password either.
int orphans(const std::filesystem::path& dir) {
  std::set<std::string> users;
  // Opened for writing, so that a transaction the kill cut short is rolled back
  // first (a read-only look would take the busy file for one without a table).
  const bool table = std::filesystem::exists(dir / "data.db") &&
                     !column(dir / "data.db", "SELECT name FROM sqlite_master WHERE name = 'datos_alfa'").empty();
  if (table)
    for (auto& u : column(dir / "data.db", "SELECT user FROM datos_alfa")) users.insert("datos_alfa/" + u);
  int n = 0;
  for (auto& k : rt::FileCredentials(dir).keys()) n += k.rfind("datos_alfa/", 0) == 0 && !users.count(k);
  return n;
}

TEST(StoreCrashLoop, FiftyKillsLeaveAnIntactDatabaseAndNoOrphanPassword) {
  TestApp scratch;  // for its fresh data folder
  const std::filesystem::path dir = scratch.trt.dataDir / "crash";
  std::filesystem::create_directories(dir);
  std::mt19937 rng(20261223);
  int left = 0, runs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (; runs < 50; ++runs) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) churn(dir, unsigned(runs));
    Child child{pid};
    // The first child is left to make the tables (slow under a sanitizer); the
    // others are killed at random moments.
    for (int i = 0; runs == 0 && i < 500 && !hasHomesTable(dir / "data.db"); ++i) usleep(10000);
    usleep(useconds_t(2000 + rng() % 30000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    child.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    left += orphans(dir);  // before the next start removes them
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d kills in %.1f s; orphan passwords found before a restart: %d\n", runs, seconds, left);

  EXPECT_EQ(column(dir / "data.db", "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  {
    FileApp a(dir);
    a.app.store->open();
  }
  EXPECT_EQ(orphans(dir), 0);
  // A home's password is stored before its row is committed: no kill leaves a
  // home without one.
  int withoutPassword = 0;
  for (auto& u : column(dir / "data.db", "SELECT user FROM datos_alfa"))
    withoutPassword += !rt::FileCredentials(dir).get("datos_alfa/" + u);
  std::printf("homes left without a password: %d\n", withoutPassword);
  EXPECT_EQ(withoutPassword, 0);
  EXPECT_LT(seconds, 60);
}

}  // namespace
}  // namespace zelvo::test
