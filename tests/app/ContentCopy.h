#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

// A copy of the game's own content in a fresh folder, for tests that damage it.
class ContentCopy {
public:
    explicit ContentCopy(const std::string& tag)
        : _root(std::filesystem::temp_directory_path() / ("pellmora-content-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_root);
        std::filesystem::copy(PELLMORA_SOURCE_CONTENT_DIR, _root, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() { std::filesystem::remove_all(_root); }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    std::string Read(const std::string& file) const {
        std::ifstream in(_root / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(_root / file, std::ios::binary | std::ios::trunc) << text;
    }
    template <class F>
    void Edit(const std::string& file, F edit) const {
        nlohmann::json doc = nlohmann::json::parse(Read(file));
        edit(doc);
        Write(file, doc.dump(1));
    }

private:
    std::filesystem::path _root;
};
