/*
 * Builds credential store keys: the Wi-Fi table with "Casa" gives "datoswifi/Casa".
 */
#include "store/StoredTable.h"

namespace zelvo {

std::string credentialKey(const StoredTable& table, const std::string& primaryKey) {
  return std::string(table.name) + "/" + primaryKey;
}

}  // namespace zelvo
