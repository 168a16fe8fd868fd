/*
 * Builds a Value tree from libyaml's event stream by recursive descent. ParseYaml hands the text
 * to a YamlReader, whose ReadNode takes an event already fetched, while ReadSequence and
 * ReadMapping pull the events of their children up to the matching end. Place stamps nodes with
 * file and line and records anchors, which ReadAlias looks up later. Faults travel as YamlFault
 * exceptions up to ParseYaml, so a partly built tree is dropped.
 */
#include "engine/base/yaml.h"

#include <yaml.h>

#include <map>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace engine {
namespace {

struct YamlFault : std::runtime_error {
    // libyaml counts lines from 0, people and editors from 1.
    YamlFault(const yaml_mark_t& mark, const std::string& problem) : runtime_error(problem), line(mark.line + 1) {}
    std::size_t line;
};

struct Event : yaml_event_t {
    explicit Event(yaml_parser_t& parser) {
        if (!yaml_parser_parse(&parser, this)) throw YamlFault(parser.problem_mark, parser.problem);
    }
    Event(const Event&) = delete;
    ~Event() { yaml_event_delete(this); }

    std::string_view text() const { return AsText({data.scalar.value, data.scalar.length}); }
};

Value FromPlainScalar(std::string_view text) {
    if (text.empty() || text == "~" || text == "null") return {};
    if (text == "true" || text == "false") return text == "true";
    // Digits with a leading zero are a code or a row of pixels, not a number.
    if (text.size() > 1 && text[0] == '0' && std::isdigit(static_cast<unsigned char>(text[1]))) return text;
    // Whole numbers are tried before doubles, so "12" stays an integer. "0x1F" gives the int32 31,
    // "3000000000" exceeds an int and gives an int64, "1.5" falls through to a double.
    auto whole = text.starts_with("0x") ? ParseInt64(text.substr(2), 16) : ParseInt64(text);
    if (whole) return std::in_range<int>(*whole) ? Value(static_cast<int>(*whole)) : Value(*whole);
    if (auto number = ParseDouble(text)) return *number;
    return text;
}

class YamlReader {
public:
    YamlReader(std::string_view text, std::string_view fileName) : file(Value::OriginFile(fileName)) {
        yaml_parser_initialize(&parser);
        // libyaml does not accept a null pointer, which an empty view may hold; the size passed is
        // still 0. The text is read in place, not copied, so it must outlive the reader.
        yaml_parser_set_input_string(&parser, AsBytes(text.empty() ? "\n" : text).data(), text.size());
    }
    YamlReader(const YamlReader&) = delete;
    ~YamlReader() { yaml_parser_delete(&parser); }

    Value ReadDocument() {
        Event streamStart(parser);
        // A stream without a document goes straight to its end event and gives null.
        if (Event(parser).type != YAML_DOCUMENT_START_EVENT) return {};
        Value root = ReadNode(Event(parser));
        Event documentEnd(parser);
        return root;
    }

private:
    Value ReadNode(const Event& event) {
        switch (event.type) {
            case YAML_SCALAR_EVENT: {
                bool plain = event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
                return Place(plain ? FromPlainScalar(event.text()) : event.text(), event, event.data.scalar.anchor);
            }
            case YAML_SEQUENCE_START_EVENT: return Place(ReadSequence(), event, event.data.sequence_start.anchor);
            case YAML_MAPPING_START_EVENT: return Place(ReadMapping(), event, event.data.mapping_start.anchor);
            // Where a node is due, the one other event libyaml can send is an alias.
            default: return ReadAlias(event);
        }
    }

    Array ReadSequence() {
        Array elements;
        while (true) {
            Event event(parser);
            if (event.type == YAML_SEQUENCE_END_EVENT) return elements;
            elements.push_back(ReadNode(event));
        }
    }

    Table ReadMapping() {
        Table table;
        Table merged;
        while (true) {
            Event event(parser);
            if (event.type == YAML_MAPPING_END_EVENT) break;
            if (event.type != YAML_SCALAR_EVENT) throw YamlFault(event.start_mark, "a key must be a plain text");
            Value key = Place(event.text(), event, nullptr);
            if (table.Has(key)) throw YamlFault(event.start_mark, fmt::format("\"{}\" is given twice", event.text()));
            Value value = ReadNode(Event(parser));
            if (key.AsText() == "<<") {
                merged = value.AsTable();
            } else {
                table.Set(key, std::move(value));
            }
        }
        if (merged.empty()) return table;
        // The mapping's own entries go over the merged ones: {a: 1, b: 2} merged into {b: 3, c: 4}
        // gives a: 1, b: 3, c: 4, wherever "<<" stood.
        for (const auto& [key, value] : table) merged.Set(key, value);
        return merged;
    }

    Value ReadAlias(const Event& event) {
        auto found = anchors.find(reinterpret_cast<const char*>(event.data.alias.anchor));
        if (found == anchors.end()) throw YamlFault(event.start_mark, "unknown anchor");
        // The copy keeps the origin of the anchored node, so its where() names that line and not
        // the alias's.
        return found->second;
    }

    Value Place(Value value, const Event& event, const yaml_char_t* anchor) {
        value.SetOrigin(file, static_cast<int>(event.start_mark.line + 1));
        // This runs once the node is complete, so an alias inside its own anchored node is still
        // unknown and faults. An anchor name used again replaces the earlier value for later
        // aliases.
        if (anchor) anchors[reinterpret_cast<const char*>(anchor)] = value;
        return value;
    }

    yaml_parser_t parser;
    std::uint16_t file;
    std::map<std::string, Value> anchors;
};

}  // namespace

std::optional<Value> ParseYaml(std::string_view text, std::string_view fileName) {
    try {
        return YamlReader(text, fileName).ReadDocument();
    } catch (const YamlFault& fault) {
        LogError("{}:{}: {}", fileName, fault.line, fault.what());
        return std::nullopt;
    }
}

Value ParseYamlScalar(std::string_view text) { return FromPlainScalar(text); }

std::optional<Value> ReadYamlFile(const std::filesystem::path& path) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        LogError("{}: cannot be read", path.string());
        return std::nullopt;
    }
    // Logs and origins name the file relative to the program's folder where such a path exists.
    return ParseYaml(*text, path.lexically_proximate(ProgramFolder()).string());
}

}  // namespace engine
