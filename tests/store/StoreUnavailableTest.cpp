// A data.db that cannot be opened: the app carries on, every statement is skipped,
// the file is left as it was and the account held in `datos` stays usable.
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

std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreUnavailable : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(StoreUnavailable, CarriesOnWithEveryOperationDoingNothing) {
  TestApp t;
  auto kept = GetParam().spoil(t);
  const std::string before = bytesOf(kept);
  Store& s = *t.app->store;

  s.open();
  EXPECT_FALSE(s.abierta());
  EXPECT_NE(t.console().find("data.db: no se puede abrir"), std::string::npos) << t.console();

  auto& d = t.datos();
  d.user = "ana";
  d.pass = "clave-ana";
  d.idzelvo = "77";
  s.Iniciotabladatos();
  s.SQLtoVariables();
  s.usuariosendb();
  s.listadousuarios();
  EXPECT_FALSE(s.insertarVivienda("beto", "clave-beto", "0", "casa"));
  EXPECT_FALSE(s.borrarVivienda("ana"));
  s.marcarActual("ana");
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
  EXPECT_EQ(bytesOf(kept), before);
  EXPECT_EQ(t.console().find("clave-"), std::string::npos) << t.console();
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnavailable,
                         ::testing::Values(UnavailableCase{"DirectoryIsAFile", dirIsAFile},
                                           UnavailableCase{"CorruptFile", corruptFile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvo::test
