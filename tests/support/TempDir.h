#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace pellmora::test {

// A fresh folder of its own under the system's temp folder, so that two test runs never meet;
// removed with everything in it at the end.
class TempDir {
public:
    // `tag` goes into the folder's name, to tell whose it is when one is kept.
    explicit TempDir(std::string_view tag = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // Writes `text` to a file inside (its folders made as needed); the file's full path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const;
    // Leaves the folder in place at the end, for a look after a failure.
    void Keep() { _keep = true; }

private:
    std::filesystem::path _path;
    bool _keep = false;
};

}  // namespace pellmora::test
