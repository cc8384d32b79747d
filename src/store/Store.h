#pragma once
// The homes on the phone: data.db with `datos_alfa` and `datoswifi`, every value
// bound, passwords kept in the credential store and never in the database. A row
// still holding a password in clear (written by an earlier version) is moved to
// the credential store when it is read, and the database is opened once and kept
// open. When data.db cannot be opened the app carries on without it: every
// statement is skipped and logged, nothing is loaded and nothing is stored.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Result.h"
#include "store/StoredTable.h"

namespace SQLite {
class Database;
}

namespace zelvo {

struct Core;

class Store {
 public:
  explicit Store(Core& core);
  ~Store();
  // Opens or creates data.db in the documents directory, with its tables, moves
  // every password still in clear to the credential store and removes the stored
  // passwords whose row is gone.
  void open();
  void Iniciotabladatos();
  // Loads the current home; one whose password is not stored loads with `pass`
  // absent, never empty.
  void SQLtoVariables();
  void usuariosendb();
  void listadousuarios();
  void eliminartablas();
  // Makes `user` the current home, clears the selected device and loads the home
  // into `datos`. The caller then opens the thermostat screen and polls it.
  void cambio_usuario_seleccionado(const std::string& user);
  // Adds a home row and its password as one step; fails with the reason when the
  // statement fails (for instance the user is stored: its password stays as it
  // was) or the credential store refuses it. The row is inserted in a
  // transaction, the password stored, then the row committed: a crash before the
  // commit leaves a password without a row, which the next open() removes, so a
  // home is never stored without its password.
  rt::Result<> insertHome(const std::string& user, const std::string& password, const std::string& usuarioactual,
                          const std::string& vivienda);
  // Stores the password of the stored home `user`, one left without it (by an
  // earlier version, which committed the row first); fails without such a row.
  rt::Result<> storePassword(const std::string& user, const std::string& password);
  // Deletes a home row and its stored password.
  rt::Result<> deleteHome(const std::string& user);
  // Marks `user` as the current home ("1") and every other row "0".
  void markCurrent(const std::string& user);
  // A home picked from the homes list or linked: marked current, the list to be
  // read again and the account and device of the previous home forgotten (the
  // account only when data.db holds it); the start sequence, or
  // `cambio_usuario_seleccionado`, then loads it.
  void chooseHome(const std::string& user);

  // Whether data.db is open (false after a failed open).
  bool isOpen() const { return db_ != nullptr; }

 private:
  // The open database, opening it on first use; nullptr when it cannot be opened.
  SQLite::Database* db(const char* operation);
  // The password of a row: a value still in the column moves to the credential
  // store (the column is blanked only once the store holds it); otherwise the
  // stored credential, nothing when there is none. A row without a key keeps its
  // column as it is.
  std::optional<std::string> passwordOf(const StoredTable& table, int64_t rowid, const std::optional<std::string>& key,
                                        const std::string& column);
  // Puts `value` in the credential store, then blanks the column; true once blanked.
  bool moveToStore(const StoredTable& table, int64_t rowid, const std::string& key, const std::string& value);
  // Moves every password in clear of `table`; the number of columns blanked.
  int migrate(const StoredTable& table);
  // The primary keys of every row of `table` (rows with a null key left out).
  std::vector<std::string> storedKeys(const StoredTable& table);
  void eraseCredential(const StoredTable& table, const std::string& key);
  // Removes the stored credentials of `table` whose row is gone (a crash between
  // deleting a row and its password leaves one); the number removed.
  int removeOrphans(const StoredTable& table);
  void reportFailure(const std::string& what, const std::exception& e);

  Core& core_;
  std::unique_ptr<SQLite::Database> db_;
  bool openTried_ = false;
};

}  // namespace zelvo
