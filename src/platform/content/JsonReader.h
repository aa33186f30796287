#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/content/JsonValue.h"

namespace simdjson::dom {
class document;
}

namespace platform {

// The one reader of JSON that comes from outside the code: content, the data folder and the
// network. It parses without recursion and refuses, before anything reads a value, text larger
// than the size limit, nesting deeper than kMaxDepth and an object with two equal keys. The
// answers are the reason of a refusal, empty when the text was taken.
class JsonReader {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

    // Into the parser's own form, for the content readers. With `padded`, `text` is followed by
    // the parser's padding and is read in place.
    static std::string ParseInto(std::string_view text, simdjson::dom::document& document, JsonValue& root,
                                 bool padded = false, std::size_t maxBytes = kMaxBytes);
    // Into a plain value, for everything else.
    static std::string Parse(std::string_view text, nlohmann::json& value, std::size_t maxBytes = kMaxBytes);
};

}  // namespace platform
