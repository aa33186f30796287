#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

// mkdir -p, except that every folder made is the owner's alone (0700); a folder that is already
// there keeps its mode. Throws std::runtime_error naming the folder.
void CreatePrivateFolder(const std::filesystem::path& folder);

// A store file the game will not open as it is: damaged with no good backup to restore, a
// symbolic link, or something other than a regular file. The file was left exactly as it was
// found; the text names it.
class StoreFileRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One of the game's SQLite files: its name, what the messages call it, the SQL that makes a new
// one whole, and the table its check expects, with each column as "name TYPE pk" in order.
struct StoreFileKind {
    const char* fileName;    // "prefs.db"
    const char* backupStem;  // "prefs-backup": the backups are prefs-backup-1.db to -3
    const char* title;       // "saved game"
    const char* schema;
    const char* table;
    std::vector<std::string> columns;
};

// The care both store files get, before and while their store has them open.
//
// The file is never reached through a link: a symbolic link, or anything but a regular file,
// under its name (or under the names of SQLite's -wal, -shm and -journal files beside it) is
// refused with StoreFileRefused. A missing file is made whole (its tables in place) under a
// temporary name and then renamed, so a file found under the name is never taken for a new one;
// the files made here are the owner's alone (0600), and no file found here has its mode changed.
//
// At every open the file is checked: SQLite's quick check and the table's shape. A file that
// fails (an emptied file and a dropped table included) is moved aside as <name>.damaged-<UTC
// time>, never deleted, and the newest backup that passes the same check takes its place, with a
// warning in the log; with no good backup the open throws StoreFileRefused and touches nothing.
//
// Backups are copies made with SQLite's online backup from the store's own connection; a copy
// must pass the check before it becomes backup 1 (the older ones moving to 2 and 3), so a
// damaged store never pushes a good backup out.
class StoreFile {
public:
    static constexpr int kBackups = 3;

    StoreFile(const std::filesystem::path& folder, StoreFileKind kind);

    const std::filesystem::path& Path() const { return _path; }
    static std::filesystem::path BackupPath(const std::filesystem::path& folder, const StoreFileKind& kind, int index);
    // Whether this open made the file: nothing was there before.
    bool MadeNew() const { return _madeNew; }
    // What the open did about a damaged file, for the player; empty when the file was good.
    const std::string& RecoveryNote() const { return _recoveryNote; }

    // A connection to the file (read and write, never through a link, SQLite's extended result
    // codes, a short busy wait). Throws OpenError.
    sqlite3* Connect() const;
    // Copies the database open on `db` into the backups. A copy that cannot be made is logged
    // as a warning and leaves the backups as they were; the answer says whether one was made.
    bool Backup(sqlite3* db) const;

    // What went wrong in SQLite's words, except that a full disk is called one whatever SQLite
    // made of it (a full disk often shows as an I/O error or a lock).
    static std::string Failure(sqlite3* db, int rc);
    // "Could not open the <title> <path>: <detail>".
    std::runtime_error OpenError(const std::string& detail) const;

private:
    void Recover(const std::string& problem);

    StoreFileKind _kind;
    std::filesystem::path _folder;
    std::filesystem::path _path;
    bool _madeNew = false;
    std::string _recoveryNote;
};

}  // namespace platform
