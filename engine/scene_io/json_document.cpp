#include "engine/scene_io/json_document.h"

#include "engine/platform/json_fault.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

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

    // The text of a string; `spare` holds it when escapes had to be decoded.
    std::string_view readString(std::string& spare) {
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
        std::string_view raw(t_.data() + start, i_ - start);
        if (i_ < t_.size()) advance();  // closing quote
        if (!escaped) return raw;
        spare = Json::parse("\"" + std::string(raw) + "\"").get<std::string>();
        return spare;
    }

    // Whether `key` was already given in the object whose keys start at `from` in keys_.
    bool seenBefore(size_t from, std::string_view key) const {
        for (size_t k = from; k < keys_.size(); ++k)
            if (keys_[k] == key) return true;
        return false;
    }

    void value(const Json* j, TextPos keyPos, int depth) {
        skipSpace();
        if (i_ >= t_.size()) return;
        if (depth > kMaxDepth) throw JsonSyntaxError(here(), "the values are nested too deeply");
        TextPos at = here();
        if (j) doc_.where_.set(j, {at, keyPos.line ? keyPos : at});
        char c = t_[i_];
        if (c == '{') {
            advance();
            // This object's keys, kept as views of the text (or of escaped copies) above
            // those of the objects it sits in.
            const size_t from = keys_.size();
            std::vector<std::unique_ptr<std::string>> decoded;
            for (;;) {
                skipSpace();
                if (i_ >= t_.size()) break;
                if (t_[i_] == '}') {
                    advance();
                    break;
                }
                if (t_[i_] == ',') {
                    advance();
                    continue;
                }
                TextPos kp = here();
                std::string spare;
                std::string_view key = readString(spare);
                if (key.data() == spare.data()) key = *decoded.emplace_back(std::make_unique<std::string>(std::move(spare)));
                skipSpace();
                if (i_ < t_.size() && t_[i_] == ':') advance();
                const Json* child = nullptr;
                if (seenBefore(from, key)) doc_.duplicates_.push_back({std::string(key), kp});
                else keys_.push_back(key);
                if (j && j->is_object()) {
                    auto it = j->find(key);
                    if (it != j->end()) child = &*it;
                }
                // The parser kept the last of duplicate keys: positions follow the kept one.
                value(child, kp, depth + 1);
            }
            keys_.resize(from);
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
            std::string spare;
            readString(spare);
        } else {
            while (i_ < t_.size() && !isSpace(t_[i_]) && t_[i_] != ',' && t_[i_] != ']' && t_[i_] != '}') advance();
        }
    }

    const std::string& t_;
    JsonDocument& doc_;
    std::vector<std::string_view> keys_;
    size_t i_ = 0;
    int line_ = 1;
    int col_ = 1;
};

namespace {

// Builds the tree as the library's own parser does, noting on the way what only a second
// look at the text could tell where: keys given twice in one object, and nesting deeper
// than the readers' recursion should go.
class TreeBuilder {
public:
    explicit TreeBuilder(Json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
    bool string(Json::string_t& v) { return put(std::move(v)); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& k) {
        auto [it, added] = open_.back()->get_ref<Json::object_t&>().emplace(std::move(k), nullptr);
        if (!added) duplicates = true;  // the last one given is kept, as the library keeps it
        member_ = &it->second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

    bool duplicates = false;
    bool tooDeep = false;
    std::string error;

private:
    template <class V>
    bool put(V&& v) {
        place() = std::forward<V>(v);
        return true;
    }
    Json& place() {
        if (open_.size() > static_cast<size_t>(kMaxDepth)) tooDeep = true;
        if (open_.empty()) return root_;
        Json& top = *open_.back();
        if (top.is_array()) return top.emplace_back();
        return *member_;
    }
    bool open(Json::value_t kind) {
        Json& j = place();
        j = Json(kind);
        open_.push_back(&j);
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;  // the lists and objects not yet closed, outermost first
    Json* member_ = nullptr;   // where the value after an object's key goes
};

}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string text, std::string fileName) {
    auto doc = std::make_shared<JsonDocument>();
    doc->fileName_ = std::move(fileName);
    doc->root_ = std::make_unique<Json>();
    TreeBuilder builder(*doc->root_);
    if (!Json::sax_parse(text, &builder)) {
        // Positions count characters, which is what an editor shows; the library counts bytes.
        auto fault = findJsonFault(text);
        if (!fault) throw JsonSyntaxError({1, 1}, plainJsonMessage(builder.error));
        throw JsonSyntaxError(positionOfOffset(text, fault->offset), fault->message);
    }
    doc->text_ = std::move(text);
    // Both faults are reported with their places, so the text is walked for them at once.
    if (builder.duplicates || builder.tooDeep) doc->findPositions();
    return doc;
}

void JsonDocument::findPositions() const {
    std::call_once(scanned_, [this] {
        auto& self = const_cast<JsonDocument&>(*this);
        // Roughly one value per six bytes of level text; growing the table costs more than the walk.
        self.where_.reserve(text_.size() / 6 + 16);
        JsonScanner(text_, self).run();
    });
}

void JsonDocument::Positions::reserve(size_t n) {
    size_t cap = 16;
    while (cap < n * 2) cap *= 2;
    if (cap > slots_.size()) rehash(cap);
}

void JsonDocument::Positions::rehash(size_t cap) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(cap, Slot{});
    used_ = 0;
    for (auto& s : old)
        if (s.key) set(s.key, s.where);
}

size_t JsonDocument::Positions::slotOf(const Json* key) const {
    // Values sit at least 16 bytes apart; the low bits say little.
    size_t h = reinterpret_cast<std::uintptr_t>(key) >> 4;
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15ull;
    size_t mask = slots_.size() - 1;
    size_t i = (h >> 20) & mask;
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

void JsonDocument::Positions::set(const Json* key, Where where) {
    if ((used_ + 1) * 2 > slots_.size()) rehash(std::max<size_t>(16, slots_.size() * 2));
    Slot& s = slots_[slotOf(key)];
    if (!s.key) ++used_;
    s = {key, where};
}

const JsonDocument::Where* JsonDocument::Positions::find(const Json* key) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_[slotOf(key)];
    return s.key ? &s.where : nullptr;
}

TextPos JsonDocument::positionOf(const Json& value) const {
    findPositions();
    const Where* w = where_.find(&value);
    return w ? w->value : TextPos{};
}

TextPos JsonDocument::keyPositionOf(const Json& value) const {
    findPositions();
    const Where* w = where_.find(&value);
    return w ? w->key : TextPos{};
}

}  // namespace dusk
