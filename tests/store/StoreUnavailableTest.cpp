// A data.db that cannot be opened: the app carries on, every statement is skipped,
// the file is left as it was and the account held in `datos` stays usable. A
// data.db or journal that is a link counts as one that cannot be opened: what it
// points at is never read, written or created.
#include "store/StoreFixture.h"

namespace zelvo::test {
namespace {

struct UnavailableCase {
  const char* name;
  // Spoils the data directory of `t`; returns the path whose bytes must survive.
  std::filesystem::path (*spoil)(TestApp& t);
};

std::filesystem::path dirIsAFile(TestApp& t) {
  auto file = t.trt.dataDir / "no-es-un-directorio";
  std::ofstream(file) << "x";
  t.app->rt.dataDir = file.string();
  return file;
}

std::filesystem::path corruptFile(TestApp& t) {
  auto db = dbPath(t.trt);
  std::ofstream(db, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
  return db;
}

// Somewhere outside what the app opens, for the targets of links.
std::filesystem::path elsewhere(TestApp& t, const char* name) {
  auto dir = t.trt.dataDir / "otra-carpeta";
  std::filesystem::create_directories(dir);
  return dir / name;
}

std::filesystem::path linkToAnotherDatabase(TestApp& t) {
  auto other = elsewhere(t, "ajena.db");
  sqlite3Cli(other, "CREATE TABLE ajena (x); INSERT INTO ajena VALUES ('suya');");
  std::filesystem::create_symlink(other, dbPath(t.trt));
  return other;
}

std::filesystem::path danglingLink(TestApp& t) {
  auto target = elsewhere(t, "no-existe.db");
  std::filesystem::create_symlink(target, dbPath(t.trt));
  return target;
}

std::filesystem::path journalIsALink(TestApp& t) {
  sqlite3Cli(dbPath(t.trt), kLegacySchema);
  auto other = elsewhere(t, "diario");
  std::ofstream(other) << "diario ajeno";
  std::filesystem::create_symlink(other, t.trt.dataDir / "data.db-journal");
  return other;
}

std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreUnavailable : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(StoreUnavailable, CarriesOnWithEveryOperationDoingNothing) {
  TestApp t;
  auto kept = GetParam().spoil(t);
  const bool existed = std::filesystem::exists(kept);
  const std::string before = bytesOf(kept);
  Store& s = *t.app->store;

  s.open();
  EXPECT_FALSE(s.isOpen());
  EXPECT_NE(t.console().find("data.db: no se puede abrir"), std::string::npos) << t.console();

  auto& d = t.datos();
  d.user = "ana";
  d.pass = "clave-ana";
  d.idzelvo = "77";
  s.Iniciotabladatos();
  s.SQLtoVariables();
  s.usuariosendb();
  s.listadousuarios();
  EXPECT_FALSE(s.insertHome("beto", "clave-beto", "0", "casa"));
  EXPECT_FALSE(s.deleteHome("ana"));
  s.markCurrent("ana");
  EXPECT_TRUE(t.trt.creds.secrets.empty());
  EXPECT_EQ(d.user, "ana");
  EXPECT_EQ(d.pass, "clave-ana");

  // No table to reload the account from: it stays, the device state goes.
  s.cambio_usuario_seleccionado("ana");
  EXPECT_EQ(d.user, "ana");
  EXPECT_EQ(d.pass, "clave-ana");
  EXPECT_FALSE(d.idzelvo);

  s.eliminartablas();
  EXPECT_FALSE(d.user);
  EXPECT_FALSE(d.pass);
  EXPECT_EQ(std::filesystem::exists(kept), existed);
  EXPECT_EQ(bytesOf(kept), before);
  EXPECT_EQ(t.console().find("clave-"), std::string::npos) << t.console();
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnavailable,
                         ::testing::Values(UnavailableCase{"DirectoryIsAFile", dirIsAFile},
                                           UnavailableCase{"CorruptFile", corruptFile},
                                           UnavailableCase{"LinkToAnotherDatabase", linkToAnotherDatabase},
                                           UnavailableCase{"DanglingLink", danglingLink},
                                           UnavailableCase{"JournalIsALink", journalIsALink}),
                         [](const auto& info) { return std::string(info.param.name); });

// Links above data.db are the user's own choice of folder: they are followed.
TEST(StoreFolder, AFolderReachedThroughALinkOpens) {
  TestApp t;
  auto real = t.trt.dataDir / "carpeta-real";
  std::filesystem::create_directories(real);
  std::filesystem::create_symlink(real, t.trt.dataDir / "enlace");
  t.app->rt.dataDir = (t.trt.dataDir / "enlace").string();
  Store& s = *t.app->store;
  s.open();
  ASSERT_TRUE(s.isOpen()) << t.console();
  EXPECT_TRUE(s.insertHome("ana", "clave-ana", "1", "casa"));
  EXPECT_EQ(rows(real / "data.db", "SELECT user FROM datos_alfa"), std::vector<std::string>{"ana"});
}

}  // namespace
}  // namespace zelvo::test
