/*
 * Looks up one preference directly in the SQLite file; a failed open or prepare ends in the same
 * empty result as a missing key.
 */
#include "StoredValue.h"

#include <sqlite3.h>

namespace pellmora::test {

std::optional<std::string> StoredValue(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        }
        // Finalized before the close, because sqlite3_close refuses to close a connection that
        // still has statements.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace pellmora::test
