#pragma once
// The two tables of data.db that hold passwords, and where a row's password lives
// in the credential store: under the table name, "/", then the row's primary key.
// Table names hold no "/", so the first "/" of a key ends the table name and two
// different (table, key) pairs never share a key, whatever the key contains.
#include <string>

namespace zelvo {

struct StoredTable {
  const char* name;       // table name, pasted into statements (never a value)
  const char* keyColumn;  // its primary key column
};

inline constexpr StoredTable kHomesTable{"datos_alfa", "user"};
inline constexpr StoredTable kWifiTable{"datoswifi", "ssid"};

std::string credentialKey(const StoredTable& table, const std::string& primaryKey);

}  // namespace zelvo
