/*
 * Keeps the simulator's state in SQLite through one connection, which open creates together with
 * the tables. Loaders read whole tables into structs and maps, while the save methods write single
 * rows or, for programmes and samples, batches in one transaction. Devices, programmes, profiles,
 * messages and samples are tied together only by the device id, with no foreign keys, so
 * deleteDevice clears each table itself. After open, database errors leave these methods as
 * SQLiteCpp exceptions.
 */
#include "store/Store.h"

namespace {

// Runs on every open, and IF NOT EXISTS leaves existing tables untouched. A column added here
// therefore does not reach a file that already has the table; that needs its own ALTER TABLE.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  user TEXT PRIMARY KEY,
  salt BLOB NOT NULL,
  hash BLOB NOT NULL,
  iterations INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS devices (
  id TEXT PRIMARY KEY, owner TEXT NOT NULL, type TEXT NOT NULL, zone TEXT NOT NULL, seq INTEGER NOT NULL,
  value REAL, manual_target REAL, target REAL, on_ INTEGER, mode TEXT, presence TEXT,
  histe REAL, tempmin REAL, diferencial REAL, atenuar TEXT,
  color1 INTEGER, color2 INTEGER, color3 INTEGER, color4 INTEGER, fondo INTEGER, calref TEXT, bloqueo TEXT,
  zero_offset REAL, calibrating INTEGER, power REAL, reporting INTEGER,
  record TEXT, fecha TEXT, fecha_ult TEXT, trend TEXT, reported_value REAL,
  last_report INTEGER, last_sample INTEGER, energy_since REAL);
CREATE TABLE IF NOT EXISTS programmes (
  device TEXT NOT NULL, code TEXT NOT NULL, day INTEGER NOT NULL, slots TEXT NOT NULL,
  PRIMARY KEY (device, code, day));
CREATE TABLE IF NOT EXISTS profiles (
  device TEXT NOT NULL, profile INTEGER NOT NULL, value TEXT NOT NULL,
  PRIMARY KEY (device, profile));
CREATE TABLE IF NOT EXISTS messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT, device TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL,
  shown INTEGER NOT NULL DEFAULT 0, answer TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS samples (
  device TEXT NOT NULL, t INTEGER NOT NULL, value REAL, target REAL, on_ INTEGER, power REAL, energy REAL);
CREATE INDEX IF NOT EXISTS samples_by_device ON samples (device, t);
)sql";

}  // namespace

// SQLiteCpp reports failures by throwing; here they become an error text and an empty optional, so
// a Store that is returned has an open database with its schema in place.
std::optional<Store> Store::open(const std::string& path, std::string& error) {
  try {
    Store s;
    s.db_ = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    s.db_->exec("PRAGMA journal_mode=WAL");
    // In WAL mode, NORMAL syncs at checkpoints rather than at each commit: a power cut may lose
    // the latest commits but does not corrupt the file.
    s.db_->exec("PRAGMA synchronous=NORMAL");
    s.db_->exec(kSchema);
    return s;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::optional<PasswordHash> Store::accountHash(const std::string& user) {
  SQLite::Statement q(*db_, "SELECT salt, hash, iterations FROM accounts WHERE user = ?");
  q.bind(1, user);
  if (!q.executeStep()) return std::nullopt;
  PasswordHash h;
  h.salt = q.getColumn(0).getString();
  h.hash = q.getColumn(1).getString();
  h.iterations = q.getColumn(2).getInt();
  return h;
}

// An existing user is left unchanged: the insert is ignored, exec reports 0 changed rows and the
// result is false. No separate lookup is needed beforehand.
bool Store::addAccount(const std::string& user, const PasswordHash& hash) {
  SQLite::Statement q(*db_, "INSERT OR IGNORE INTO accounts (user, salt, hash, iterations) VALUES (?, ?, ?, ?)");
  q.bind(1, user);
  // Bound as blobs with an explicit length, since raw salt and hash bytes may include zeros.
  q.bind(2, hash.salt.data(), static_cast<int>(hash.salt.size()));
  q.bind(3, hash.hash.data(), static_cast<int>(hash.hash.size()));
  q.bind(4, hash.iterations);
  return q.exec() == 1;
}

// Updates an existing row only; for an unknown user no row matches and nothing is stored.
void Store::setAccountHash(const std::string& user, const PasswordHash& hash) {
  SQLite::Statement q(*db_, "UPDATE accounts SET salt = ?, hash = ?, iterations = ? WHERE user = ?");
  q.bind(1, hash.salt.data(), static_cast<int>(hash.salt.size()));
  q.bind(2, hash.hash.data(), static_cast<int>(hash.hash.size()));
  q.bind(3, hash.iterations);
  q.bind(4, user);
  q.exec();
}

// Columns are read by position, so the order of the reads must match the SELECT list exactly. A
// new field has to be added at the same place in both, and also in saveDevice and the schema.
std::vector<Device> Store::loadDevices() {
  std::vector<Device> out;
  SQLite::Statement q(*db_,
                      "SELECT id, owner, type, zone, seq, value, manual_target, target, on_, mode, presence, histe, "
                      "tempmin, diferencial, atenuar, color1, color2, color3, color4, fondo, calref, bloqueo, "
                      "zero_offset, calibrating, power, reporting, record, fecha, fecha_ult, trend, reported_value, "
                      "last_report, last_sample, energy_since FROM devices ORDER BY seq");
  while (q.executeStep()) {
    Device d;
    int c = 0;
    d.id = q.getColumn(c++).getString();
    d.owner = q.getColumn(c++).getString();
    d.type = q.getColumn(c++).getString();
    d.zone = q.getColumn(c++).getString();
    d.seq = q.getColumn(c++).getInt64();
    d.value = q.getColumn(c++).getDouble();
    d.manualTarget = q.getColumn(c++).getDouble();
    d.target = q.getColumn(c++).getDouble();
    d.on = q.getColumn(c++).getInt() != 0;
    d.mode = q.getColumn(c++).getString();
    d.presence = q.getColumn(c++).getString();
    d.histe = q.getColumn(c++).getDouble();
    d.tempmin = q.getColumn(c++).getDouble();
    d.diferencial = q.getColumn(c++).getDouble();
    d.atenuar = q.getColumn(c++).getString();
    // Takes one column per array element, color1 to color4. An array of another length would shift
    // every field read after it.
    for (int& color : d.colors) color = q.getColumn(c++).getInt();
    d.fondo = q.getColumn(c++).getInt();
    d.calref = q.getColumn(c++).getString();
    d.keyLock = q.getColumn(c++).getString();
    d.zeroOffset = q.getColumn(c++).getDouble();
    d.calibrating = q.getColumn(c++).getInt() != 0;
    d.power = q.getColumn(c++).getDouble();
    d.reporting = q.getColumn(c++).getInt() != 0;
    d.record = q.getColumn(c++).getString();
    d.fecha = q.getColumn(c++).getString();
    d.lastDataDate = q.getColumn(c++).getString();
    const std::string trend = q.getColumn(c++).getString();
    // An empty text has no first character to take, so the trend falls back to 'S'.
    d.trend = trend.empty() ? 'S' : trend[0];
    d.reportedValue = q.getColumn(c++).getDouble();
    d.lastReport = q.getColumn(c++).getInt64();
    d.lastSample = q.getColumn(c++).getInt64();
    d.energySinceSample = q.getColumn(c++).getDouble();
    out.push_back(std::move(d));
  }
  return out;
}

// Inserts a new device or replaces the row with the same id. REPLACE deletes the old row first, so
// a column left out of the list would lose its value rather than keep it; all 34 columns are
// therefore written each time.
void Store::saveDevice(const Device& d) {
  SQLite::Statement q(*db_,
                      "INSERT OR REPLACE INTO devices (id, owner, type, zone, seq, value, manual_target, target, on_, "
                      "mode, presence, histe, tempmin, diferencial, atenuar, color1, color2, color3, color4, fondo, "
                      "calref, bloqueo, zero_offset, calibrating, power, reporting, record, fecha, fecha_ult, trend, "
                      "reported_value, last_report, last_sample, energy_since) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Bind positions start at 1, while the column positions in loadDevices start at 0.
  int c = 1;
  q.bind(c++, d.id);
  q.bind(c++, d.owner);
  q.bind(c++, d.type);
  q.bind(c++, d.zone);
  q.bind(c++, static_cast<int64_t>(d.seq));
  q.bind(c++, d.value);
  q.bind(c++, d.manualTarget);
  q.bind(c++, d.target);
  q.bind(c++, d.on ? 1 : 0);
  q.bind(c++, d.mode);
  q.bind(c++, d.presence);
  q.bind(c++, d.histe);
  q.bind(c++, d.tempmin);
  q.bind(c++, d.diferencial);
  q.bind(c++, d.atenuar);
  for (const int color : d.colors) q.bind(c++, color);
  q.bind(c++, d.fondo);
  q.bind(c++, d.calref);
  q.bind(c++, d.keyLock);
  q.bind(c++, d.zeroOffset);
  q.bind(c++, d.calibrating ? 1 : 0);
  q.bind(c++, d.power);
  q.bind(c++, d.reporting ? 1 : 0);
  q.bind(c++, d.record);
  q.bind(c++, d.fecha);
  q.bind(c++, d.lastDataDate);
  // The single character is stored as a one-letter text, which loadDevices takes apart again.
  q.bind(c++, std::string(1, d.trend));
  q.bind(c++, d.reportedValue);
  q.bind(c++, static_cast<int64_t>(d.lastReport));
  q.bind(c++, static_cast<int64_t>(d.lastSample));
  q.bind(c++, d.energySinceSample);
  q.exec();
}

// One transaction covers the five tables. If a statement throws, the transaction's destructor
// rolls back, so no programmes, messages or samples are left behind without their device.
void Store::deleteDevice(const std::string& id) {
  SQLite::Transaction t(*db_);
  for (const char* sql : {"DELETE FROM devices WHERE id = ?", "DELETE FROM programmes WHERE device = ?",
                          "DELETE FROM profiles WHERE device = ?", "DELETE FROM messages WHERE device = ?",
                          "DELETE FROM samples WHERE device = ?"}) {
    SQLite::Statement q(*db_, sql);
    q.bind(1, id);
    q.exec();
  }
  t.commit();
}

// Gives one more than the highest seq in use: 1, 2 and 5 lead to 6, and an empty table gives 1
// through COALESCE. Nothing is reserved, so two calls with no saveDevice between them return the
// same number. The aggregate query yields exactly one row, so the step result needs no check.
long Store::nextSeq() {
  SQLite::Statement q(*db_, "SELECT COALESCE(MAX(seq), 0) + 1 FROM devices");
  q.executeStep();
  return static_cast<long>(q.getColumn(0).getInt64());
}

// Merges two tables into one map. operator[] creates an entry on first use, so a device with rows
// in just one table still appears, and one with rows in neither is absent.
std::map<std::string, Programme> Store::loadProgrammes() {
  std::map<std::string, Programme> out;
  {
    SQLite::Statement q(*db_, "SELECT device, code, day, slots FROM programmes");
    while (q.executeStep()) {
      const int day = q.getColumn(2).getInt();
      // The day is used as an array index, so a row outside 0 to 6 must be skipped before the
      // access. The same holds for profiles 0 to 9 below.
      if (day < 0 || day > 6) continue;
      out[q.getColumn(0).getString()].weeks[q.getColumn(1).getString()][day] = q.getColumn(3).getString();
    }
  }
  SQLite::Statement q(*db_, "SELECT device, profile, value FROM profiles");
  while (q.executeStep()) {
    const int profile = q.getColumn(1).getInt();
    if (profile < 0 || profile > 9) continue;
    out[q.getColumn(0).getString()].profiles[profile] = q.getColumn(2).getString();
  }
  return out;
}

// Writes seven days for each code and ten profiles, so two codes make 24 rows, committed together
// or not at all. Rows of codes that are not in p.weeks stay as they are. saveDay and saveProfile
// open no transaction of their own, which lets them run inside this one.
void Store::saveProgramme(const std::string& device, const Programme& p) {
  SQLite::Transaction t(*db_);
  for (const auto& [code, week] : p.weeks)
    for (int day = 0; day < 7; ++day) saveDay(device, code, day, week[day]);
  for (int i = 0; i < 10; ++i) saveProfile(device, i, p.profiles[i]);
  t.commit();
}

// The key is device, code and day together, so saving a day again replaces its slots and leaves
// the other days alone.
void Store::saveDay(const std::string& device, const std::string& code, int day, const std::string& slots) {
  SQLite::Statement q(*db_, "INSERT OR REPLACE INTO programmes (device, code, day, slots) VALUES (?, ?, ?, ?)");
  q.bind(1, device);
  q.bind(2, code);
  q.bind(3, day);
  q.bind(4, slots);
  q.exec();
}

void Store::saveProfile(const std::string& device, int profile, const std::string& value) {
  SQLite::Statement q(*db_, "INSERT OR REPLACE INTO profiles (device, profile, value) VALUES (?, ?, ?)");
  q.bind(1, device);
  q.bind(2, profile);
  q.bind(3, value);
  q.exec();
}

// The shown and answer columns take their schema defaults, 0 and empty text, so a new message
// starts out pending.
long Store::addMessage(const std::string& device, const std::string& title, const std::string& text) {
  SQLite::Statement q(*db_, "INSERT INTO messages (device, title, text) VALUES (?, ?, ?)");
  q.bind(1, device);
  q.bind(2, title);
  q.bind(3, text);
  q.exec();
  // The rowid is the id here because the column is an INTEGER PRIMARY KEY. It must be read before
  // the connection inserts anything else.
  return static_cast<long>(db_->getLastInsertRowid());
}

namespace {

// Expects the query to be on a row and its columns in the order id, device, title, text, shown,
// answer; the three SELECTs below keep to that order.
Message readMessage(SQLite::Statement& q) {
  Message m;
  m.id = static_cast<long>(q.getColumn(0).getInt64());
  m.device = q.getColumn(1).getString();
  m.title = q.getColumn(2).getString();
  m.text = q.getColumn(3).getString();
  m.shown = q.getColumn(4).getInt() != 0;
  m.answer = q.getColumn(5).getString();
  return m;
}

}  // namespace

// Returns the oldest message that is neither shown nor answered. Reading does not change it, so
// the same message comes back until markShown or a non-empty setAnswer takes it out of the
// selection.
std::optional<Message> Store::pendingMessage(const std::string& device) {
  SQLite::Statement q(*db_,
                      "SELECT id, device, title, text, shown, answer FROM messages "
                      "WHERE device = ? AND shown = 0 AND answer = '' ORDER BY id LIMIT 1");
  q.bind(1, device);
  if (!q.executeStep()) return std::nullopt;
  return readMessage(q);
}

std::optional<Message> Store::message(long id) {
  SQLite::Statement q(*db_, "SELECT id, device, title, text, shown, answer FROM messages WHERE id = ?");
  q.bind(1, static_cast<int64_t>(id));
  if (!q.executeStep()) return std::nullopt;
  return readMessage(q);
}

void Store::markShown(long id) {
  SQLite::Statement q(*db_, "UPDATE messages SET shown = 1 WHERE id = ?");
  q.bind(1, static_cast<int64_t>(id));
  q.exec();
}

void Store::setAnswer(long id, const std::string& answer) {
  SQLite::Statement q(*db_, "UPDATE messages SET answer = ? WHERE id = ?");
  q.bind(1, answer);
  q.bind(2, static_cast<int64_t>(id));
  q.exec();
}

std::vector<Message> Store::messagesOf(const std::string& device) {
  SQLite::Statement q(*db_,
                      "SELECT id, device, title, text, shown, answer FROM messages "
                      "WHERE ? = '' OR device = ? ORDER BY id");
  // The device is bound twice: an empty text makes the first condition true for every row, and any
  // other value leaves the choice to the second.
  q.bind(1, device);
  q.bind(2, device);
  std::vector<Message> out;
  while (q.executeStep()) out.push_back(readMessage(q));
  return out;
}

// Sorting by t within each device gives the ascending order that the binary search in
// SampleRange::of depends on. The index on (device, t) matches this order.
std::map<std::string, std::vector<Sample>> Store::loadSamples() {
  std::map<std::string, std::vector<Sample>> out;
  SQLite::Statement q(*db_, "SELECT device, t, value, target, on_, power, energy FROM samples ORDER BY device, t");
  while (q.executeStep()) {
    Sample s;
    s.t = q.getColumn(1).getInt64();
    s.value = q.getColumn(2).getDouble();
    s.target = q.getColumn(3).getDouble();
    s.on = q.getColumn(4).getInt() != 0;
    s.power = q.getColumn(5).getDouble();
    s.energy = q.getColumn(6).getDouble();
    out[q.getColumn(0).getString()].push_back(s);
  }
  return out;
}

// Stores the batch in one transaction, which avoids a commit per row and keeps none of the samples
// if one insert throws. The table has no unique key, so passing the same sample twice stores it
// twice.
void Store::addSamples(const std::string& device, const std::vector<Sample>& samples) {
  SQLite::Transaction t(*db_);
  SQLite::Statement q(
      *db_, "INSERT INTO samples (device, t, value, target, on_, power, energy) VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (const Sample& s : samples) {
    q.bind(1, device);
    q.bind(2, static_cast<int64_t>(s.t));
    q.bind(3, s.value);
    q.bind(4, s.target);
    q.bind(5, s.on ? 1 : 0);
    q.bind(6, s.power);
    q.bind(7, s.energy);
    q.exec();
    // The statement is prepared once and reused; it has to be reset after running before new
    // values can be bound.
    q.reset();
  }
  t.commit();
}
