// The homes table: which row is the current home, names with odd characters,
// deleting one home or all of them, and changing the current home.
#include "store/StoreFixture.h"

namespace zelvo::test {
namespace {

// The store and the tests share one data.db: db() gives its path, so a test can seed the file or
// check it directly rather than trust what the store reports.
struct StoreHomes : ::testing::Test {
  TestApp t;
  Store& store() { return *t.app->store; }
  std::filesystem::path db() { return dbPath(t.trt); }
};

TEST_F(StoreHomes, OpensDataDbWithTheExactSchema) {
  store().open();
  ASSERT_TRUE(store().isOpen());
  EXPECT_TRUE(std::filesystem::exists(db()));
  // SQLite keeps the text of each CREATE TABLE, so a changed column order or even a space fails
  // here. datos_alfa sorts first because "_" comes before "w". The index made for each PRIMARY KEY
  // has type "index" and is filtered out.
  EXPECT_EQ(rows(db(), "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (std::vector<std::string>{
                "datos_alfa|CREATE TABLE datos_alfa (user PRIMARY KEY, password, usuarioactual, vivienda)",
                "datoswifi|CREATE TABLE datoswifi (ssid PRIMARY KEY, password)"}));

  // open() has already made both tables; here the call only has to name them on the console.
  store().Iniciotabladatos();
  const std::string log = t.console();
  EXPECT_NE(log.find("datos_alfa"), std::string::npos) << log;
  EXPECT_NE(log.find("datoswifi"), std::string::npos) << log;
}

struct RowChoiceCase {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* inserts;  // VALUES of datos_alfa, as an earlier version wrote them
  // The user that must be loaded. The home's text is "casa " plus this name, so a load that mixed
  // the fields of two rows would fail too.
  const char* expected;
};

class StoreRowChoice : public ::testing::TestWithParam<RowChoiceCase> {};

// In LaterRowMarked zeta has '0' and alfa '1', so alfa is loaded; in NeitherMarked both have '0'
// and zeta, inserted first, is loaded. A mark stored as the number 1 counts like the text '1', and
// NULL counts as no mark.
TEST_P(StoreRowChoice, LoadsTheMarkedRowElseTheFirstInTableOrder) {
  TestApp t;
  sqlite3Cli(dbPath(t.trt), std::string(kLegacySchema) + "INSERT INTO datos_alfa VALUES " + GetParam().inserts + ";");
  t.app->store->SQLtoVariables();
  EXPECT_EQ(t.datos().user, GetParam().expected);
  EXPECT_EQ(t.datos().vivienda, std::string("casa ") + GetParam().expected);
}

// Names run against alphabetical order, so that a scan in key order shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreRowChoice,
    ::testing::Values(
        RowChoiceCase{"NeitherMarked", "('zeta','','0','casa zeta'),('alfa','','0','casa alfa')", "zeta"},
        RowChoiceCase{"LaterRowMarked", "('zeta','','0','casa zeta'),('alfa','','1','casa alfa')", "alfa"},
        RowChoiceCase{"FirstRowMarked", "('zeta','','1','casa zeta'),('alfa','','0','casa alfa')", "zeta"},
        RowChoiceCase{"TwoMarkedFirstWins", "('zeta','','1','casa zeta'),('alfa','','1','casa alfa')", "zeta"},
        RowChoiceCase{"LegacyNumberMark", "('zeta','','0','casa zeta'),('alfa','',1,'casa alfa')", "alfa"},
        RowChoiceCase{"NullMarkIsUnmarked", "('zeta','',NULL,'casa zeta'),('alfa','','0','casa alfa')", "zeta"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no row to read, fields never loaded stay unset rather than becoming empty strings, and
// fields already loaded keep their values: an empty table does not log the account out.
TEST_F(StoreHomes, EmptyTableKeepsTheLoadedAccount) {
  store().SQLtoVariables();
  EXPECT_FALSE(t.datos().user);
  EXPECT_FALSE(t.datos().pass);

  t.datos().user = "anterior";
  t.datos().pass = "clave-anterior";
  t.datos().vivienda = "casa anterior";
  store().SQLtoVariables();
  EXPECT_EQ(t.datos().user, "anterior");
  EXPECT_EQ(t.datos().pass, "clave-anterior");
  EXPECT_EQ(t.datos().vivienda, "casa anterior");
}

// Each pair would break a statement built by joining text, a LIKE match or a comparison that
// ignores case. "O'Brien" and "O'BRIEN" must both go in, so the key tells upper from lower case.
TEST_F(StoreHomes, OddNamesAreStoredListedAndMatchedExactly) {
  const std::vector<std::pair<std::string, std::string>> homes = {
      {"O'Brien", "Casa de O'Brien"}, {"O'BRIEN", "otra \"casa\""},
      {"dice \"hola\"", "a;b"},       {"x'); DROP TABLE datos_alfa; --", "--; DELETE FROM datoswifi"},
      {"100%_", "50% _ático_"},       {"ñandú 🏠 café", "piso 3ºB · 東京"},
      {"a/b", "  espacios  "},
  };
  // Every home gets its own password, clave0 to clave6, so that the loads below show whether a
  // password came from the right row. ASSERT, because the later checks count on all seven rows.
  for (size_t i = 0; i < homes.size(); ++i)
    ASSERT_TRUE(store().insertHome(homes[i].first, "clave" + std::to_string(i), "0", homes[i].second))
        << homes[i].first;

  store().usuariosendb();
  // The size and the presence of the second list are asserted before either is indexed. Both lists
  // run in insertion order, and the same index means the same home.
  ASSERT_EQ(t.datos().usuarios.size(), homes.size());
  ASSERT_TRUE(t.datos().viviendas);
  for (size_t i = 0; i < homes.size(); ++i) {
    EXPECT_EQ(t.datos().usuarios[i], homes[i].first);
    EXPECT_EQ((*t.datos().viviendas)[i], homes[i].second);
  }

  store().listadousuarios();
  const std::string log = t.console();
  for (size_t i = 0; i < homes.size(); ++i) {
    // The first line expected is "0: usuario O'Brien, usuarioactual 0, vivienda Casa de O'Brien";
    // the numbering starts at zero.
    EXPECT_NE(
        log.find(std::to_string(i) + ": usuario " + homes[i].first + ", usuarioactual 0, vivienda " + homes[i].second),
        std::string::npos)
        << homes[i].first << "\n"
        << log;
  }

  for (size_t i = 0; i < homes.size(); ++i) {
    // The mark has to move, not just be added: if "O'Brien" kept its mark in the second round, it
    // would still be loaded as the first marked row.
    store().markCurrent(homes[i].first);
    store().SQLtoVariables();
    EXPECT_EQ(t.datos().user, homes[i].first);
    EXPECT_EQ(t.datos().pass, "clave" + std::to_string(i));
    EXPECT_EQ(t.datos().vivienda, homes[i].second);
  }

  // Patterns and prefixes match nothing; the exact name matches one row.
  for (const char* near : {"100%", "O'Brie%", "a/", "o'brien", "%"}) EXPECT_FALSE(store().deleteHome(near)) << near;
  // Seven homes become six, and "O'BRIEN" moves to the front, which shows that the delete told the
  // two spellings apart.
  EXPECT_TRUE(store().deleteHome("O'Brien"));
  store().usuariosendb();
  EXPECT_EQ(t.datos().usuarios.size(), homes.size() - 1);
  EXPECT_EQ(t.datos().usuarios.front(), "O'BRIEN");
  EXPECT_EQ(rows(db(), "SELECT count(*) FROM datoswifi"), std::vector<std::string>{"0"});
}

// The second insert hits the primary key. It must fail before it touches the credential store,
// where "segunda" would otherwise replace "primera" under the same key.
TEST_F(StoreHomes, DuplicateUserKeepsTheFirstRowAndPassword) {
  ASSERT_TRUE(store().insertHome("ana", "primera", "0", "casa"));
  EXPECT_FALSE(store().insertHome("ana", "segunda", "1", "apartamento"));

  // The empty second field is the password column: the password itself is kept under
  // "datos_alfa/ana", the table's name and the user.
  EXPECT_EQ(rows(db(), "SELECT user, password, usuarioactual, vivienda FROM datos_alfa"),
            std::vector<std::string>{"ana||0|casa"});
  EXPECT_EQ(t.trt.creds.get("datos_alfa/ana"), "primera");
  store().SQLtoVariables();
  EXPECT_EQ(t.datos().pass, "primera");
  EXPECT_EQ(t.datos().vivienda, "casa");
}

TEST_F(StoreHomes, DeletingAHomeDeletesItsPasswordOnly) {
  ASSERT_TRUE(store().insertHome("ana", "clave-ana", "0", "casa"));
  ASSERT_TRUE(store().insertHome("beto", "clave-beto", "1", "piso"));

  EXPECT_TRUE(store().deleteHome("beto"));
  EXPECT_FALSE(t.trt.creds.get("datos_alfa/beto"));
  EXPECT_EQ(t.trt.creds.get("datos_alfa/ana"), "clave-ana");
  EXPECT_EQ(rows(db(), "SELECT user FROM datos_alfa"), std::vector<std::string>{"ana"});
  // No row matches any more, so a repeated delete reports false.
  EXPECT_FALSE(store().deleteHome("beto"));

  // The current home gone, the remaining row is read by the same rule.
  store().SQLtoVariables();
  // "beto" held the mark and "ana" has '0', so she is loaded as the first row of an unmarked
  // table.
  EXPECT_EQ(t.datos().user, "ana");
  EXPECT_EQ(t.datos().pass, "clave-ana");
}

TEST_F(StoreHomes, EliminartablasEmptiesHomesKeepsWifiAndClearsTheAccount) {
  // Seeded before the homes are inserted, with the network's password in clear; by the end it must
  // have moved to the credential store and left its column empty.
  sqlite3Cli(db(), std::string(kLegacySchema) + "INSERT INTO datoswifi VALUES ('MiRed','clave-wifi');");
  ASSERT_TRUE(store().insertHome("ana", "clave-ana", "1", "casa"));
  ASSERT_TRUE(store().insertHome("beto", "clave-beto", "0", "piso"));
  // Loads ana's account, so that user, pass and vivienda hold values before the call under test;
  // the other fields are set by hand for the same reason.
  store().SQLtoVariables();
  auto& d = t.datos();
  d.idzelvo = "77";
  d.zona = "Salon";
  d.modo = "MANUAL";
  d.nuevo_modo = "OFF";
  d.tempsel = 21.5;
  d.wificasa = "MiRed";
  d.newpasscasa = "clave-wifi";
  d.ip = "127.0.0.1";
  d.temperatura = "20";
  d.encendido = "1";
  d.presencia = "0";
  d.tendencia = "S";
  d.fecha = "202612231000";
  d.diferencial = "0.5";
  d.mensaje_encontrado = 1;

  store().eliminartablas();

  EXPECT_EQ(rows(db(), "SELECT count(*) FROM datos_alfa"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows(db(), "SELECT ssid, password FROM datoswifi"), std::vector<std::string>{"MiRed|"});
  // Comparing the whole map shows that the passwords of both homes are gone, the unmarked one's
  // too, and that nothing else was left or added.
  EXPECT_EQ(t.trt.creds.secrets, (std::map<std::string, std::string>{{"datoswifi/MiRed", "clave-wifi"}}));
  // The text after << is evaluated only when the check fails, which is just when the field holds a
  // value to print.
  for (const Text* f : {&d.user, &d.pass, &d.idzelvo, &d.zona, &d.modo, &d.nuevo_modo, &d.wificasa, &d.newpasscasa,
                        &d.ip, &d.temperatura, &d.encendido, &d.presencia, &d.tendencia, &d.fecha})
    EXPECT_FALSE(*f) << **f;
  EXPECT_FALSE(d.tempsel);
  EXPECT_EQ(d.mensaje_encontrado, 0);
  EXPECT_EQ(d.diferencial, "0.5");  // not one of the account fields
  // The home's description outlives the account it came with, unlike user and pass.
  EXPECT_EQ(d.vivienda, "casa");

  // The table is there again, empty, and takes new homes.
  EXPECT_TRUE(store().insertHome("ana", "nueva", "0", "casa"));
  // The key is the same as before the wipe, so this shows the new password and not a leftover
  // "clave-ana".
  EXPECT_EQ(t.trt.creds.get("datos_alfa/ana"), "nueva");
}

TEST_F(StoreHomes, CambioUsuarioMarksOneRowClearsStateAndLoadsIt) {
  ASSERT_TRUE(store().insertHome("ana", "clave-ana", "1", "casa"));
  ASSERT_TRUE(store().insertHome("beto", "clave-beto", "0", "piso"));
  ASSERT_TRUE(store().insertHome("carla", "clave-carla", "0", "chalet"));
  auto& d = t.datos();
  // Fills the list of users, so that finding it empty after the change means something.
  store().usuariosendb();
  d.idzelvo = "77";
  d.zona = "Salon";
  d.ip = "127.0.0.1";
  d.newpasscasa = "x";
  d.tempsel = 20;
  d.diferencial = "0.5";
  d.histe = "0.3";

  store().cambio_usuario_seleccionado("beto");

  // The call writes the old mark back to '0' as well as setting the new one; rowid order shows
  // that the rows were updated in place.
  EXPECT_EQ(rows(db(), "SELECT user, usuarioactual FROM datos_alfa ORDER BY rowid"),
            (std::vector<std::string>{"ana|0", "beto|1", "carla|0"}));
  EXPECT_EQ(d.user, "beto");
  EXPECT_EQ(d.pass, "clave-beto");
  EXPECT_EQ(d.vivienda, "piso");
  EXPECT_TRUE(d.usuarios.empty());
  // diferencial is cleared here, though eliminartablas() leaves it alone; histe below survives the
  // change.
  for (const Text* f : {&d.idzelvo, &d.zona, &d.ip, &d.newpasscasa, &d.diferencial}) EXPECT_FALSE(*f) << **f;
  EXPECT_FALSE(d.tempsel);
  EXPECT_EQ(d.histe, "0.3");
}

}  // namespace
}  // namespace zelvo::test
