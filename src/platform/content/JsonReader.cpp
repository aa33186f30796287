#include "platform/content/JsonReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <vector>

namespace platform {

namespace {

using json = simdjson::dom::element;

std::string TooDeep() { return "nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels"; }

// The parser already stops a little past the limit, so this walk is shallow whatever the text.
std::string CheckShape(json e, int depth) {
    if (e.is_array()) {
        if (depth >= JsonReader::kMaxDepth) return TooDeep();
        simdjson::dom::array array = e.get_array().value_unsafe();
        for (json child : array)
            if (std::string fault = CheckShape(child, depth + 1); !fault.empty()) return fault;
    } else if (e.is_object()) {
        if (depth >= JsonReader::kMaxDepth) return TooDeep();
        std::vector<std::string_view> keys;
        simdjson::dom::object object = e.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair member : object) {
            // An author never means two equal keys, and outside text that has them is not ours.
            if (std::find(keys.begin(), keys.end(), member.key) != keys.end())
                return "duplicate key \"" + std::string(member.key) + "\"";
            keys.push_back(member.key);
            if (std::string fault = CheckShape(member.value, depth + 1); !fault.empty()) return fault;
        }
    }
    return {};
}

// The fast parser says what is wrong but not where; the slower one names the line and column.
// It only sees text the fast one found faulty before the nesting limit, and it builds no
// values (its event interface), so it cannot go deep either.
std::string WhereMalformed(std::string_view text, const char* fault) {
    struct Finder : nlohmann::json_sax<nlohmann::json> {
        std::string where;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
            // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
            where = e.what();
            if (auto bracket = where.find("] "); bracket != std::string::npos) where = where.substr(bracket + 2);
            return false;
        }
    } finder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    return finder.where.empty() ? fault : finder.where;
}

simdjson::dom::parser& Parser() {
    // One parser for every read: its buffers grow to the largest text once and are reused.
    static simdjson::dom::parser parser = [] {
        simdjson::dom::parser p;
        // Stops the parse a little past the limit; CheckShape draws the exact line.
        if (p.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, JsonReader::kMaxDepth + 2)) {
            // Without the buffers the parser allocates at its first text, at its own depth.
        }
        return p;
    }();
    return parser;
}

nlohmann::json ToValue(json e) {
    switch (e.type()) {
        case simdjson::dom::element_type::ARRAY: {
            nlohmann::json out = nlohmann::json::array();
            simdjson::dom::array array = e.get_array().value_unsafe();
            for (json child : array) out.push_back(ToValue(child));
            return out;
        }
        case simdjson::dom::element_type::OBJECT: {
            nlohmann::json out = nlohmann::json::object();
            simdjson::dom::object object = e.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair member : object) out[std::string(member.key)] = ToValue(member.value);
            return out;
        }
        case simdjson::dom::element_type::INT64: return e.get_int64().value_unsafe();
        case simdjson::dom::element_type::UINT64: return e.get_uint64().value_unsafe();
        case simdjson::dom::element_type::DOUBLE: return e.get_double().value_unsafe();
        case simdjson::dom::element_type::STRING: return std::string(e.get_string().value_unsafe());
        case simdjson::dom::element_type::BOOL: return e.get_bool().value_unsafe();
        default: return nullptr;
    }
}

}  // namespace

std::string JsonReader::ParseInto(std::string_view text, simdjson::dom::document& document, JsonValue& root,
                                  bool padded, std::size_t maxBytes) {
    if (text.size() > maxBytes) return "larger than " + std::to_string(maxBytes) + " bytes";
    const simdjson::error_code error =
        Parser().parse_into_document(document, text.data(), text.size(), !padded).get(root);
    if (error == simdjson::DEPTH_ERROR) return TooDeep();
    if (error) return "malformed JSON: " + WhereMalformed(text, simdjson::error_message(error));
    return CheckShape(root, 0);
}

std::string JsonReader::Parse(std::string_view text, nlohmann::json& value, std::size_t maxBytes) {
    simdjson::dom::document document;
    json root;
    std::string fault = ParseInto(text, document, root, false, maxBytes);
    if (fault.empty()) value = ToValue(root);
    return fault;
}

}  // namespace platform
