// Passwords at rest: rows of an earlier version with passwords in clear move to the
// credential store when read, no file of the data directory and no console line
// ever holds one, and a credential store that refuses keeps every password.
#include "store/StoreFixture.h"

namespace zelvo::test {
namespace {

// Three different texts, so that a hit in a file or on the console tells which password got out.
constexpr const char* kHomeMarker = "Mk-home-7Qz!x";
constexpr const char* kWifiMarker = "Mk-wifi-3Wp#y";
constexpr const char* kNewMarker = "Mk-new-9Hv%z";

// The credential store here is t.trt.creds, held by the test runtime, so a test can look up a
// password by its key or make a write fail.
struct StorePasswords : ::testing::Test {
  TestApp t;
  Store& store() { return *t.app->store; }
  std::filesystem::path db() { return dbPath(t.trt); }
};

TEST_F(StorePasswords, ClearPasswordsOfAnEarlierVersionAreMovedAndUsed) {
  // A home and a network under the same name, "/" in it: their keys stay apart.
  sqlite3Cli(db(), std::string(kLegacySchema) + "INSERT INTO datos_alfa VALUES ('zeta','','0','casa'),('a/b','" +
                       kHomeMarker +
                       "','1','piso');"
                       "INSERT INTO datoswifi VALUES ('a/b','" +
                       kWifiMarker + "');");

  // One read of the account moves the passwords of both tables, the network's included, though
  // only the home's is loaded.
  store().SQLtoVariables();

  EXPECT_EQ(t.datos().user, "a/b");
  EXPECT_EQ(t.datos().pass, kHomeMarker);
  // The key is the table's name, a slash and the row's name as it stands: "a/b" gives
  // "datos_alfa/a/b", with its own slash unescaped. The table's name in front is what keeps it
  // apart from the network's key.
  EXPECT_EQ(t.trt.creds.get("datos_alfa/a/b"), kHomeMarker);
  EXPECT_EQ(t.trt.creds.get("datoswifi/a/b"), kWifiMarker);
  // Both rows stay, in their old order, with nothing in the password column.
  EXPECT_EQ(rows(db(), "SELECT user, password FROM datos_alfa ORDER BY rowid"),
            (std::vector<std::string>{"zeta|", "a/b|"}));
  EXPECT_EQ(rows(db(), "SELECT ssid, password FROM datoswifi"), std::vector<std::string>{"a/b|"});
  // An empty column does not prove this: SQLite can leave old bytes in the unused space of a page
  // or in a journal, so the files themselves are searched.
  EXPECT_TRUE(filesHolding(t.trt.dataDir, kHomeMarker).empty());
  EXPECT_TRUE(filesHolding(t.trt.dataDir, kWifiMarker).empty());

  // Read again, the password now comes from the credential store.
  t.datos().pass.reset();
  store().SQLtoVariables();
  EXPECT_EQ(t.datos().pass, kHomeMarker);
}

// open() runs before the row exists, so moving passwords at that point alone would miss it; the
// read has to check the column again.
TEST_F(StorePasswords, ClearPasswordWrittenWhileOpenIsMovedOnRead) {
  store().open();
  // Needs no schema of its own, since open() has just created the tables.
  sqlite3Cli(db(), std::string("INSERT INTO datos_alfa VALUES ('tardio','") + kHomeMarker + "','1','casa');");

  store().SQLtoVariables();

  EXPECT_EQ(t.datos().pass, kHomeMarker);
  EXPECT_EQ(t.trt.creds.get("datos_alfa/tardio"), kHomeMarker);
  EXPECT_EQ(rows(db(), "SELECT password FROM datos_alfa"), std::vector<std::string>{""});
  EXPECT_TRUE(filesHolding(t.trt.dataDir, kHomeMarker).empty());
}

TEST_F(StorePasswords, LegacyFileKeepsNoTraceOfDeletedClearPasswords) {
  // An earlier version forgot a network without wiping its bytes, in a page that
  // moving the home's password does not touch.
  sqlite3Cli(db(), std::string("PRAGMA secure_delete = OFF;") + kLegacySchema +
                       "INSERT INTO datos_alfa VALUES ('ana','" + kHomeMarker +
                       "','1','casa');"
                       "INSERT INTO datoswifi VALUES ('vieja','" +
                       kNewMarker +
                       "'),('otra','');"
                       "DELETE FROM datoswifi WHERE ssid = 'vieja';");
  // With secure_delete off, SQLite only marks the deleted cell as free. Were its bytes gone
  // already, the check after open() would pass without testing anything.
  ASSERT_FALSE(filesHolding(t.trt.dataDir, kNewMarker).empty()) << "the seed should leave the deleted bytes";

  // Opening is enough to clear both passwords from the files, the live one and the deleted one; no
  // account has been read yet.
  store().open();

  EXPECT_TRUE(filesHolding(t.trt.dataDir, kNewMarker).empty());
  EXPECT_TRUE(filesHolding(t.trt.dataDir, kHomeMarker).empty());
  // The home's password was moved and not just wiped, so the account still loads with it.
  store().SQLtoVariables();
  EXPECT_EQ(t.datos().pass, kHomeMarker);
}

// Takes passwords through each path that could write or log them: moving, inserting, a failed
// insert, listing, changing home and deleting. The markers are searched for only at the end, so
// one leak anywhere on the way fails the test.
TEST_F(StorePasswords, FullCycleLeavesNoPasswordInFilesOrConsole) {
  sqlite3Cli(db(), std::string(kLegacySchema) + "INSERT INTO datos_alfa VALUES ('ana','" + kHomeMarker +
                       "','1','casa');"
                       "INSERT INTO datoswifi VALUES ('MiRed','" +
                       kWifiMarker + "');");
  store().open();
  store().Iniciotabladatos();
  store().SQLtoVariables();
  ASSERT_TRUE(store().insertHome("beto", kNewMarker, "0", "apartamento"));
  EXPECT_FALSE(store().insertHome("beto", kNewMarker, "0", "apartamento"));  // logs the failure
  store().usuariosendb();
  store().listadousuarios();
  store().cambio_usuario_seleccionado("beto");
  EXPECT_EQ(t.datos().pass, kNewMarker);
  // markCurrent() changes only the table; the account in memory follows with the read after it.
  store().markCurrent("ana");
  store().SQLtoVariables();
  EXPECT_EQ(t.datos().pass, kHomeMarker);
  EXPECT_TRUE(store().deleteHome("beto"));
  t.settle();

  for (const char* marker : {kHomeMarker, kWifiMarker, kNewMarker}) {
    EXPECT_EQ(filesHolding(t.trt.dataDir, marker), std::vector<std::string>{}) << marker;
    EXPECT_EQ(t.console().find(marker), std::string::npos) << marker << "\n" << t.console();
  }
  // The listing did reach the console, so the missing markers above are not due to an empty log.
  EXPECT_NE(t.console().find("usuario beto"), std::string::npos) << t.console();

  store().eliminartablas();
  // Deleting the homes removes their passwords and leaves those of the networks.
  EXPECT_TRUE(t.trt.creds.secrets.count("datoswifi/MiRed"));
  EXPECT_FALSE(t.trt.creds.secrets.count("datos_alfa/ana"));
}

// A credential store that can be made to refuse.
class RefusingCredentials : public rt::Credentials {
 public:
  // While refusing, && stops before the inner store is reached, so a refused write or removal
  // changes nothing there. Reads are never refused.
  bool put(const std::string& key, const std::string& secret) override { return !refusing && inner.put(key, secret); }
  std::optional<std::string> get(const std::string& key) const override { return inner.get(key); }
  bool remove(const std::string& key) override { return !refusing && inner.remove(key); }
  std::vector<std::string> keys() const override { return inner.keys(); }
  // Refuses from the start, so that the app meets the refusal on its first write; a test sets it
  // to false to let writes through.
  bool refusing = true;
  rt::MemoryCredentials inner;
};

// An app on the test runtime with that credential store in place of the memory one.
struct RefusingApp {
  // The order matters: members are built from top to bottom, so the runtime finds trt and creds
  // ready and the app finds the runtime. They are destroyed in reverse, the app first.
  rt::TestRuntime trt;
  RefusingCredentials creds;
  rt::Runtime runtime = trt.withCredentials(creds, trt.dataDir);
  App app{runtime, TestApp::testSettings()};
};

// The column may be emptied only after the credential store has accepted the password, or its one
// copy would be lost. Until then the account is loaded from the column, and the next read tries
// the move again.
TEST(StoreRefusingCredentials, ClearPasswordStaysInTheTableUntilTheStoreTakesIt) {
  RefusingApp a;
  sqlite3Cli(dbPath(a.trt),
             std::string(kLegacySchema) + "INSERT INTO datos_alfa VALUES ('ana','" + kHomeMarker + "','1','casa');");

  a.app.store->SQLtoVariables();
  EXPECT_EQ(a.app.datos.pass, kHomeMarker);
  EXPECT_EQ(rows(dbPath(a.trt), "SELECT password FROM datos_alfa"), std::vector<std::string>{kHomeMarker});

  a.creds.refusing = false;
  a.app.store->SQLtoVariables();
  EXPECT_EQ(a.app.datos.pass, kHomeMarker);
  EXPECT_EQ(a.creds.inner.get("datos_alfa/ana"), kHomeMarker);
  EXPECT_EQ(rows(dbPath(a.trt), "SELECT password FROM datos_alfa"), std::vector<std::string>{""});
}

// A refused password makes the whole insert fail and leaves no row behind, so the same name can be
// inserted once the store accepts writes.
TEST(StoreRefusingCredentials, HomeIsNotStoredWithoutItsPassword) {
  RefusingApp a;
  EXPECT_FALSE(a.app.store->insertHome("ana", kNewMarker, "0", "casa"));
  EXPECT_EQ(rows(dbPath(a.trt), "SELECT count(*) FROM datos_alfa"), std::vector<std::string>{"0"});

  a.creds.refusing = false;
  EXPECT_TRUE(a.app.store->insertHome("ana", kNewMarker, "0", "casa"));
  a.app.store->SQLtoVariables();
  EXPECT_EQ(a.app.datos.pass, kNewMarker);
}

TEST_F(StorePasswords, AHomesPasswordIsStoredBeforeItsRowIsCommitted) {
  store().open();
  store().Iniciotabladatos();
  // What a crash at the moment the password is written would leave in data.db:
  // the row is not committed yet, so the next start finds a password without a
  // row (and removes it), never a home without its password.
  std::optional<std::vector<std::string>> atPut;
  t.trt.creds.onPut = [&](const std::string&) { atPut = rows(db(), "SELECT user FROM datos_alfa"); };
  ASSERT_TRUE(store().insertHome("ana", kNewMarker, "1", "Casa"));
  EXPECT_EQ(atPut, std::vector<std::string>{});
  EXPECT_EQ(rows(db(), "SELECT user FROM datos_alfa"), std::vector<std::string>{"ana"});
  EXPECT_EQ(t.trt.creds.get("datos_alfa/ana"), kNewMarker);
}

TEST_F(StorePasswords, AStoredUserKeepsItsPasswordWhenAddedAgain) {
  ASSERT_TRUE(store().insertHome("ana", kHomeMarker, "1", "Casa"));
  bool touched = false;
  t.trt.creds.onPut = [&](const std::string&) { touched = true; };
  EXPECT_FALSE(store().insertHome("ana", kNewMarker, "0", "Otra"));
  EXPECT_FALSE(touched) << "the credential store is not written for a refused row";
  EXPECT_EQ(t.trt.creds.get("datos_alfa/ana"), kHomeMarker);
}

// What a kill at any moment of an add leaves, as the next start reads it: a
// password alone is removed, a row with its password is a home, and a row left
// without one by an earlier version is a home whose password is absent (never
// an empty one) until it is given again.
TEST(StoreRecovery, EachStateAKillLeavesIsReadAsAHomeWithItsPasswordOrNone) {
  struct Case {
    const char* what;
    bool row;
    bool credential;
    std::vector<std::string> homes;  // after open
    std::optional<std::string> pass;
    std::vector<std::string> keys;
  } cases[] = {
      {"killed before the password", false, false, {}, std::nullopt, {}},
      {"killed between password and commit", false, true, {}, std::nullopt, {}},
      {"killed after the commit", true, true, {"ana"}, kNewMarker, {"datos_alfa/ana"}},
      {"a row of an earlier version without password", true, false, {"ana"}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    sqlite3Cli(dbPath(t.trt),
               std::string(kLegacySchema) + (c.row ? "INSERT INTO datos_alfa VALUES ('ana','','1','casa');" : ""));
    if (c.credential) t.trt.creds.secrets["datos_alfa/ana"] = kNewMarker;
    Store& s = *t.app->store;
    s.open();
    s.usuariosendb();
    s.SQLtoVariables();
    EXPECT_EQ(t.app->datos.usuarios, c.homes);
    EXPECT_EQ(t.app->datos.pass, c.pass);
    EXPECT_EQ(t.trt.creds.keys(), c.keys);
    if (!c.row) {
      EXPECT_FALSE(s.storePassword("ana", kNewMarker)) << "no password is kept for a home not stored";
      continue;
    }
    if (c.pass) continue;
    EXPECT_NE(t.console().find("La vivienda actual no tiene contraseña guardada"), std::string::npos);
    ASSERT_TRUE(s.storePassword("ana", kHomeMarker));
    s.SQLtoVariables();
    EXPECT_EQ(t.app->datos.pass, kHomeMarker);
    EXPECT_EQ(rows(dbPath(t.trt), "SELECT password FROM datos_alfa"), std::vector<std::string>{""});
  }
}

TEST_F(StorePasswords, ARefusedPasswordLeavesNoRowAndSaysWhy) {
  store().open();
  store().Iniciotabladatos();
  // The row is written before the password, so a refusal at this point means that the insert has
  // to take its own row out again.
  t.trt.creds.refusePuts = true;
  const rt::Result<> r = store().insertHome("ana", kNewMarker, "1", "Casa");
  // ASSERT, because the reason read next belongs to a failed result only.
  ASSERT_FALSE(r);
  EXPECT_NE(r.reason().find("almacen"), std::string::npos) << r.reason();
  EXPECT_TRUE(rows(db(), "SELECT user FROM datos_alfa").empty());
  EXPECT_TRUE(t.trt.creds.secrets.empty());
}

}  // namespace
}  // namespace zelvo::test

namespace zelvo::test {
namespace {

TEST(StoreOrphans, CredentialsWhoseRowIsGoneAreRemovedAtOpen) {
  struct Case {
    const char* what;
    bool database;  // false: data.db is not a database and cannot be opened
    // The keys expected after open(), in sorted order, as keys() is compared with them as a list.
    std::vector<std::string> kept;
  } cases[] = {
      {"rows read", true, {"datos_alfa/ana", "datos_alfa/o'neil", "datoswifi/MiRed", "otra/cosa"}},
      {"data.db unreadable",
       false,
       {"datos_alfa/ana", "datos_alfa/borrada", "datos_alfa/o'neil", "datoswifi/MiRed", "datoswifi/vieja",
        "otra/cosa"}},
  };
  // Six keys are planted. With the rows readable, "borrada" and "vieja" match no row and are
  // removed, which leaves four and the "2" in the console line. With data.db unreadable no row can
  // be looked up, so a missing row proves nothing and all six must stay. "otra/cosa" carries
  // neither table's name and stays in both cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    if (c.database) {
      sqlite3Cli(dbPath(t.trt), std::string(kLegacySchema) +
                                    "INSERT INTO datos_alfa VALUES ('ana','','1','casa'),('o''neil','','0','piso');"
                                    "INSERT INTO datoswifi VALUES ('MiRed','');");
    } else {
      // Has the size of a plausible page but not the header that SQLite looks for, so it cannot be
      // opened as a database.
      std::ofstream(dbPath(t.trt)) << std::string(4096, 'x');
    }
    // Left by crashes between deleting a row and its password; a key of another owner.
    for (const char* k : {"datos_alfa/ana", "datos_alfa/o'neil", "datos_alfa/borrada", "datoswifi/MiRed",
                          "datoswifi/vieja", "otra/cosa"})
      t.trt.creds.secrets[k] = "pw";
    t.app->store->open();
    EXPECT_EQ(t.trt.creds.keys(), c.kept);
    if (c.database) {
      EXPECT_NE(t.console().find("2 contraseñas sin vivienda ni red borradas"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zelvo::test
