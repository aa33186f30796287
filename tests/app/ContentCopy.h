/*
 * Gives a test its own copy of the content folder to read, overwrite or edit as JSON, so the
 * source content stays as it is.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TempDir.h"

// A copy of the game's own content in a fresh folder, for tests that damage it.
class ContentCopy {
public:
    explicit ContentCopy(const std::string& tag) : _folder(tag), _root(_folder.path() / "content") {
        std::filesystem::copy(PELLMORA_SOURCE_CONTENT_DIR, _root, std::filesystem::copy_options::recursive);
    }

    const std::filesystem::path& Root() const { return _root; }

    std::string Read(const std::string& file) const {
        std::ifstream in(_root / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The "content" prefix has to match the folder the constructor copied into, since TempDir
    // writes relative to its own root.
    void Write(const std::string& file, const std::string& text) const {
        _folder.Write(std::filesystem::path("content") / file, text);
    }
    template <class F>
    void Edit(const std::string& file, F edit) const {
        nlohmann::json doc = nlohmann::json::parse(Read(file));
        edit(doc);
        Write(file, doc.dump(1));
    }

private:
    // Declared before _root, because members are initialised in declaration order and _root is
    // built from this folder's path.
    pellmora::test::TempDir _folder;
    std::filesystem::path _root;
};
