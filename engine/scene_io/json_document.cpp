#include "engine/scene_io/json_document.h"

#include "engine/platform/json_fault.h"

#include <unordered_set>

namespace dusk {

namespace {
constexpr int kMaxDepth = 200;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

TextPos positionOfOffset(const std::string& text, size_t offset) {
    TextPos p{1, 1};
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++p.column;
        }
    }
    return p;
}

// Walks the text again, beside the parsed tree, noting where each value starts. The
// parser has already accepted the text, so this walk only needs to find boundaries.
class JsonScanner {
public:
    JsonScanner(const std::string& text, JsonDocument& doc) : t_(text), doc_(doc) {
        if (t_.size() >= 3 && t_.compare(0, 3, "\xEF\xBB\xBF") == 0) i_ = 3;
    }

    void run() { value(&doc_.root(), {}, 0); }

private:
    TextPos here() const { return {line_, col_}; }

    void advance() {
        unsigned char c = static_cast<unsigned char>(t_[i_++]);
        if (c == '\n') {
            ++line_;
            col_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++col_;
        }
    }

    void skipSpace() {
        while (i_ < t_.size() && isSpace(t_[i_])) advance();
    }

    std::string readString() {
        advance();  // opening quote
        size_t start = i_;
        bool escaped = false;
        while (i_ < t_.size() && t_[i_] != '"') {
            if (t_[i_] == '\\') {
                escaped = true;
                advance();
            }
            if (i_ < t_.size()) advance();
        }
        std::string raw = t_.substr(start, i_ - start);
        if (i_ < t_.size()) advance();  // closing quote
        if (!escaped) return raw;
        return Json::parse("\"" + raw + "\"").get<std::string>();
    }

    void value(const Json* j, TextPos keyPos, int depth) {
        skipSpace();
        if (i_ >= t_.size()) return;
        if (depth > kMaxDepth) throw JsonSyntaxError(here(), "the values are nested too deeply");
        TextPos at = here();
        if (j) doc_.where_[j] = {at, keyPos.line ? keyPos : at};
        char c = t_[i_];
        if (c == '{') {
            advance();
            std::unordered_set<std::string> seen;
            for (;;) {
                skipSpace();
                if (i_ >= t_.size()) return;
                if (t_[i_] == '}') {
                    advance();
                    return;
                }
                if (t_[i_] == ',') {
                    advance();
                    continue;
                }
                TextPos kp = here();
                std::string key = readString();
                skipSpace();
                if (i_ < t_.size() && t_[i_] == ':') advance();
                const Json* child = nullptr;
                bool duplicate = !seen.insert(key).second;
                if (duplicate) doc_.duplicates_.push_back({key, kp});
                if (j && j->is_object()) {
                    auto it = j->find(key);
                    if (it != j->end()) child = &*it;
                }
                // The parser kept the last of duplicate keys: positions follow the kept one.
                value(child, kp, depth + 1);
            }
        } else if (c == '[') {
            advance();
            size_t index = 0;
            for (;;) {
                skipSpace();
                if (i_ >= t_.size()) return;
                if (t_[i_] == ']') {
                    advance();
                    return;
                }
                if (t_[i_] == ',') {
                    advance();
                    continue;
                }
                const Json* child = (j && j->is_array() && index < j->size()) ? &(*j)[index] : nullptr;
                value(child, {}, depth + 1);
                ++index;
            }
        } else if (c == '"') {
            readString();
        } else {
            while (i_ < t_.size() && !isSpace(t_[i_]) && t_[i_] != ',' && t_[i_] != ']' && t_[i_] != '}') advance();
        }
    }

    const std::string& t_;
    JsonDocument& doc_;
    size_t i_ = 0;
    int line_ = 1;
    int col_ = 1;
};

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string text, std::string fileName) {
    auto doc = std::make_shared<JsonDocument>();
    doc->fileName_ = std::move(fileName);
    try {
        doc->root_ = std::make_unique<Json>(Json::parse(text));
    } catch (const Json::exception& e) {
        // Positions count characters, which is what an editor shows; the library counts bytes.
        auto fault = findJsonFault(text);
        if (!fault) throw JsonSyntaxError({1, 1}, plainJsonMessage(e.what()));
        throw JsonSyntaxError(positionOfOffset(text, fault->offset), fault->message);
    }
    // Roughly one value per six bytes of level text; growing the table costs more than the walk.
    doc->where_.reserve(text.size() / 6 + 16);
    JsonScanner(text, *doc).run();
    return doc;
}

TextPos JsonDocument::positionOf(const Json& value) const {
    auto it = where_.find(&value);
    return it == where_.end() ? TextPos{} : it->second.value;
}

TextPos JsonDocument::keyPositionOf(const Json& value) const {
    auto it = where_.find(&value);
    return it == where_.end() ? TextPos{} : it->second.key;
}

}  // namespace dusk
