#include "store/Store.h"

#include <filesystem>
#include <set>
#include <stdexcept>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "core/Core.h"
#include "core/Resets.h"

namespace zelvo {

namespace {

constexpr const char* kCreateHomes =
    "CREATE TABLE IF NOT EXISTS datos_alfa (user PRIMARY KEY, password, usuarioactual, vivienda)";
constexpr const char* kCreateWifi = "CREATE TABLE IF NOT EXISTS datoswifi (ssid PRIMARY KEY, password)";

// A column as text; NULL reads as "".
std::string text(const SQLite::Column& c) { return c.isNull() ? std::string() : c.getString(); }

std::optional<std::string> key(const SQLite::Column& c) {
  if (c.isNull()) return std::nullopt;
  return c.getString();
}

// Why data.db cannot be opened as itself: it, or a file SQLite keeps beside it,
// is a link or not a plain file. SQLite would follow a link to data.db (to a
// database elsewhere, or creating a dangling link's target); nothing there is
// ever opened or created through one. "" when all is well.
std::string refusedFile(const std::filesystem::path& db) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    const std::filesystem::path p = db.string() + suffix;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) continue;  // absent: SQLite creates it itself, never through a link
    if (S_ISLNK(st.st_mode)) return p.filename().string() + " es un enlace simbolico";
    if (!S_ISREG(st.st_mode)) return p.filename().string() + " no es un fichero normal";
  }
  return "";
}

}  // namespace

Store::Store(Core& core) : core_(core) {}

Store::~Store() = default;

void Store::reportFailure(const std::string& what, const std::exception& e) {
  // SQLite's messages name tables and constraints, never the bound values.
  core_.log.line("data.db: " + what + ": " + e.what());
}

void Store::open() {
  if (db_) return;
  openTried_ = true;
  auto path = std::filesystem::path(core_.rt.dataDir) / "data.db";
  try {
    // The folder's own links resolved, so that SQLite's refusal of a link holds
    // for data.db alone; a link swapped in after the check is refused too.
    path = std::filesystem::canonical(path.parent_path()) / "data.db";
    if (const std::string why = refusedFile(path); !why.empty()) throw std::runtime_error(why);
    auto db = std::make_unique<SQLite::Database>(path.string(),
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOFOLLOW);
    // Freed space is zeroed, so a blanked password leaves no copy in the file.
    db->exec("PRAGMA secure_delete = ON");
    db->exec(kCreateHomes);
    db->exec(kCreateWifi);
    db_ = std::move(db);
  } catch (const std::exception& e) {
    // A file that is not a database stays as it is: nothing of it is lost.
    reportFailure("no se puede abrir " + path.string() + ", la app sigue sin viviendas guardadas", e);
    return;
  }
  int movedCount = migrate(kHomesTable) + migrate(kWifiTable);
  const int orphans = removeOrphans(kHomesTable) + removeOrphans(kWifiTable);
  if (orphans > 0)
    core_.log.line("data.db: " + std::to_string(orphans) + " contraseñas sin vivienda ni red borradas del almacen");
  if (movedCount == 0) return;
  core_.log.line("data.db: " + std::to_string(movedCount) + " contraseñas pasadas al almacen seguro");
  try {
    // An earlier version may have left passwords in free pages or a WAL file.
    db_->exec("VACUUM");
    db_->exec("PRAGMA wal_checkpoint(TRUNCATE)");
  } catch (const std::exception& e) {
    reportFailure("no se pudo compactar", e);
  }
}

SQLite::Database* Store::db(const char* operation) {
  if (!db_ && !openTried_) open();
  if (!db_) core_.log.info_con(std::string("data.db no disponible: ") + operation + " no hace nada", 3);
  return db_.get();
}

std::optional<std::string> Store::passwordOf(const StoredTable& table, int64_t rowid,
                                             const std::optional<std::string>& k, const std::string& column) {
  if (!k) return column;  // no key to keep it under
  if (column.empty()) return core_.rt.creds.get(credentialKey(table, *k));
  moveToStore(table, rowid, *k, column);
  return column;
}

bool Store::moveToStore(const StoredTable& table, int64_t rowid, const std::string& k, const std::string& value) {
  if (!core_.rt.creds.put(credentialKey(table, k), value)) {
    core_.log.line(std::string("data.db: el almacen seguro no guarda la contraseña de una fila de ") + table.name +
                   "; queda en la tabla");
    return false;
  }
  try {
    SQLite::Statement blank(*db_, std::string("UPDATE ") + table.name + " SET password = ? WHERE rowid = ?");
    blank.bind(1, "");
    blank.bind(2, rowid);
    blank.exec();
    return true;
  } catch (const std::exception& e) {
    // The credential store holds it now; the column is blanked at the next read.
    reportFailure(std::string("no se pudo vaciar la contraseña en ") + table.name, e);
    return false;
  }
}

int Store::migrate(const StoredTable& table) {
  if (!db_) return 0;
  struct MovedRow {
    int64_t rowid;
    std::optional<std::string> key;
    std::string password;
  };
  std::vector<MovedRow> rowKeys;
  try {
    SQLite::Statement q(*db_, std::string("SELECT rowid, ") + table.keyColumn + ", password FROM " + table.name +
                                  " WHERE password IS NOT NULL AND password <> ? ORDER BY rowid");
    q.bind(1, "");
    while (q.executeStep()) rowKeys.push_back({q.getColumn(0).getInt64(), key(q.getColumn(1)), text(q.getColumn(2))});
  } catch (const std::exception& e) {
    reportFailure(std::string("no se pudo leer ") + table.name, e);
    return 0;
  }
  int movedCount = 0;
  for (auto& f : rowKeys) {
    // A row with a null key stays as it is: it cannot name a credential.
    if (f.key && moveToStore(table, f.rowid, *f.key, f.password)) ++movedCount;
  }
  return movedCount;
}

std::vector<std::string> Store::storedKeys(const StoredTable& table) {
  std::vector<std::string> out;
  SQLite::Statement q(*db_, std::string("SELECT ") + table.keyColumn + " FROM " + table.name + " ORDER BY rowid");
  while (q.executeStep())
    if (auto k = key(q.getColumn(0))) out.push_back(*k);
  return out;
}

int Store::removeOrphans(const StoredTable& table) {
  std::set<std::string> rowKeys;
  try {
    for (auto& k : storedKeys(table)) rowKeys.insert(k);
  } catch (const std::exception& e) {
    // Without the table's keys nothing is known to be an orphan: all stay.
    reportFailure(std::string("no se pudo leer ") + table.name, e);
    return 0;
  }
  const std::string prefix = credentialKey(table, "");
  int removedRows = 0;
  for (const std::string& ck : core_.rt.creds.keys()) {
    if (ck.compare(0, prefix.size(), prefix) != 0 || rowKeys.count(ck.substr(prefix.size()))) continue;
    if (core_.rt.creds.remove(ck)) ++removedRows;
  }
  return removedRows;
}

void Store::eraseCredential(const StoredTable& table, const std::string& k) {
  const std::string ck = credentialKey(table, k);
  // remove() is false both for a failure and for a key never stored.
  if (!core_.rt.creds.remove(ck) && core_.rt.creds.get(ck))
    core_.log.line(std::string("data.db: el almacen seguro no borra una contraseña de ") + table.name);
}

void Store::Iniciotabladatos() {
  auto* db = this->db("Iniciotabladatos");
  if (!db) return;
  try {
    db->exec(kCreateHomes);
    core_.log.line("Tabla datos_alfa lista");
    db->exec(kCreateWifi);
    core_.log.line("Tabla datoswifi lista");
  } catch (const std::exception& e) {
    reportFailure("no se pudieron crear las tablas", e);
  }
}

void Store::SQLtoVariables() {
  auto* db = this->db("SQLtoVariables");
  if (!db) return;
  try {
    // The row marked "1" (greatest of "1" and "0"), else the first in table order.
    // The mark is compared as a number: a legacy number 1 counts, a NULL does not.
    SQLite::Statement q(*db,
                        "SELECT rowid, user, password, vivienda FROM datos_alfa "
                        "ORDER BY CAST(usuarioactual AS REAL) IS 1 DESC, rowid LIMIT 1");
    if (!q.executeStep()) return;
    const int64_t rowid = q.getColumn(0).getInt64();
    const auto user = key(q.getColumn(1));
    const std::string column = text(q.getColumn(2));
    const std::string vivienda = text(q.getColumn(3));
    q.reset();
    core_.datos.user = user.value_or("");
    core_.datos.pass = passwordOf(kHomesTable, rowid, user, column);
    core_.datos.vivienda = vivienda;
    core_.log.line("Vivienda actual: usuario " + *core_.datos.user + ", vivienda " + vivienda);
    if (!core_.datos.pass) core_.log.line("La vivienda actual no tiene contraseña guardada");
  } catch (const std::exception& e) {
    reportFailure("no se pudo leer la vivienda actual", e);
  }
}

void Store::usuariosendb() {
  core_.log.info_con("usuariosendb: leyendo las viviendas guardadas", 4);
  auto* db = this->db("usuariosendb");
  if (!db) return;
  migrate(kHomesTable);
  std::vector<std::string> usuarios, viviendas;
  try {
    SQLite::Statement q(*db, "SELECT user, vivienda FROM datos_alfa ORDER BY rowid");
    while (q.executeStep()) {
      usuarios.push_back(text(q.getColumn(0)));
      viviendas.push_back(text(q.getColumn(1)));
      core_.log.info_con(
          "vivienda " + std::to_string(usuarios.size()) + ": " + usuarios.back() + " - " + viviendas.back(), 4);
    }
  } catch (const std::exception& e) {
    reportFailure("no se pudieron leer las viviendas", e);
    return;
  }
  core_.datos.usuarios = std::move(usuarios);
  core_.datos.viviendas = std::move(viviendas);
  core_.log.info_con(core_.datos.usuarios.empty() ? "No hay viviendas guardadas" : "Hay viviendas guardadas", 3);
  core_.log.info_con("usuariosendb: fin", 4);
}

void Store::listadousuarios() {
  auto* db = this->db("listadousuarios");
  if (!db) return;
  migrate(kHomesTable);
  core_.log.line("---- Viviendas guardadas ----");
  try {
    SQLite::Statement q(*db, "SELECT user, usuarioactual, vivienda FROM datos_alfa ORDER BY rowid");
    for (int n = 0; q.executeStep(); ++n)
      core_.log.line(std::to_string(n) + ": usuario " + text(q.getColumn(0)) + ", usuarioactual " +
                     text(q.getColumn(1)) + ", vivienda " + text(q.getColumn(2)));
  } catch (const std::exception& e) {
    reportFailure("no se pudieron listar las viviendas", e);
  }
  core_.log.line("---- Fin de viviendas ----");
}

void Store::eliminartablas() {
  if (auto* db = this->db("eliminartablas")) {
    try {
      auto users = storedKeys(kHomesTable);
      db->exec("DROP TABLE IF EXISTS datos_alfa");
      for (auto& u : users) eraseCredential(kHomesTable, u);
      core_.log.line("Tabla datos_alfa borrada");
    } catch (const std::exception& e) {
      // The rows that stay keep their passwords.
      reportFailure("no se pudo borrar datos_alfa", e);
    }
  }
  forgetAllHomes(core_.datos);
  Iniciotabladatos();
}

void Store::cambio_usuario_seleccionado(const std::string& user) {
  chooseHome(user);
  SQLtoVariables();
}

rt::Result<> Store::insertHome(const std::string& user, const std::string& password, const std::string& usuarioactual,
                               const std::string& vivienda) {
  auto* db = this->db("insertHome");
  if (!db) return rt::Failure{"data.db no disponible"};
  try {
    SQLite::Transaction tx(*db);
    SQLite::Statement ins(*db, "INSERT INTO datos_alfa (user, password, usuarioactual, vivienda) VALUES (?, ?, ?, ?)");
    ins.bind(1, user);
    ins.bind(2, "");
    ins.bind(3, usuarioactual);
    ins.bind(4, vivienda);
    // A stored user is refused here, before its password is touched.
    ins.exec();
    if (!core_.rt.creds.put(credentialKey(kHomesTable, user), password)) {
      core_.log.line("data.db: el almacen seguro no guarda la contraseña; la vivienda no se guarda");
      return rt::Failure{"el almacen seguro no guarda la contraseña"};  // the row is rolled back
    }
    try {
      tx.commit();
    } catch (const std::exception&) {
      eraseCredential(kHomesTable, user);
      throw;
    }
  } catch (const std::exception& e) {
    reportFailure("no se guardo la vivienda " + user, e);
    return rt::Failure{e.what()};
  }
  core_.log.info_con("Vivienda guardada: usuario " + user + ", vivienda " + vivienda, 3);
  return rt::Result<>::ok();
}

rt::Result<> Store::storePassword(const std::string& user, const std::string& password) {
  auto* db = this->db("storePassword");
  if (!db) return rt::Failure{"data.db no disponible"};
  try {
    SQLite::Statement q(*db, "SELECT 1 FROM datos_alfa WHERE user = ?");
    q.bind(1, user);
    if (!q.executeStep()) return rt::Failure{"no hay tal vivienda"};
  } catch (const std::exception& e) {
    reportFailure("no se leyo la vivienda " + user, e);
    return rt::Failure{e.what()};
  }
  if (!core_.rt.creds.put(credentialKey(kHomesTable, user), password)) {
    core_.log.line("data.db: el almacen seguro no guarda la contraseña de la vivienda " + user);
    return rt::Failure{"el almacen seguro no guarda la contraseña"};
  }
  core_.log.info_con("Contraseña guardada: usuario " + user, 3);
  return rt::Result<>::ok();
}

rt::Result<> Store::deleteHome(const std::string& user) {
  auto* db = this->db("deleteHome");
  if (!db) return rt::Failure{"data.db no disponible"};
  try {
    SQLite::Statement del(*db, "DELETE FROM datos_alfa WHERE user = ?");
    del.bind(1, user);
    if (del.exec() == 0) return rt::Failure{"no hay tal vivienda"};
    eraseCredential(kHomesTable, user);
    core_.log.info_con("Vivienda borrada: usuario " + user, 3);
    return rt::Result<>::ok();
  } catch (const std::exception& e) {
    reportFailure("no se borro la vivienda " + user, e);
    return rt::Failure{e.what()};
  }
}

void Store::chooseHome(const std::string& user) {
  auto& d = core_.datos;
  const bool stored = db("cambio_usuario_seleccionado") != nullptr;
  if (stored) markCurrent(user);
  d.usuarios.clear();
  // Without a database the account in `datos` is the only copy: it stays.
  if (stored) clearAccount(d);
  forgetHomeState(d);
}

void Store::markCurrent(const std::string& user) {
  auto* db = this->db("markCurrent");
  if (!db) return;
  try {
    SQLite::Transaction tx(*db);
    SQLite::Statement clearAll(*db, "UPDATE datos_alfa SET usuarioactual = ?");
    clearAll.bind(1, "0");
    clearAll.exec();
    SQLite::Statement markOne(*db, "UPDATE datos_alfa SET usuarioactual = ? WHERE user = ?");
    markOne.bind(1, "1");
    markOne.bind(2, user);
    markOne.exec();
    tx.commit();
  } catch (const std::exception& e) {
    reportFailure("no se marco la vivienda actual", e);
  }
}

}  // namespace zelvo
