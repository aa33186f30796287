/*
 * Creates a uniquely named folder, writes test files into it and deletes the tree on destruction
 * unless told to keep it.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace pellmora::test {

TempDir::TempDir(std::string_view tag) {
    const std::string name = "pellmora-" + std::string(tag) + "-XXXXXX";
    // A mutable string, since mkdtemp replaces the X's in place with the name it chose.
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    _path = pattern;
}

TempDir::~TempDir() {
    if (_keep) return;
    // With an error code, remove_all reports a failed removal there instead of throwing from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative, std::string_view text) const {
    std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) ADD_FAILURE() << "cannot write " << file;
    return file;
}

}  // namespace pellmora::test
