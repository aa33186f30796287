#pragma once
#include <filesystem>
#include <stdexcept>

namespace platform {

// Another game holds the data folder.
class DataFolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Holds an exclusive lock on a data folder for as long as it lives: each game keeps its own copy
// of the stored values in memory, so two games on one folder would overwrite each other's
// progress. The lock is flock(2) on kFileName in the folder (made when missing, owner only); the
// kernel lets it go when the process ends, however it ends. Throws DataFolderInUse when another
// holder has it, std::runtime_error naming the path when the file cannot be opened.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "pellmora.lock";

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int _fd = -1;
};

}  // namespace platform
