#include "platform/prefs/MendedJson.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace octo {
namespace {

using json = nlohmann::json;

// An object or array open at the point being read.
struct Open {
    bool object = false;
    // In an object: whether the next string is a key, and the key of the member being read.
    bool wantKey = false;
    std::string key;
    std::set<std::string, std::less<>> keys;
};

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, the whole token.
bool IsNumber(std::string_view token) {
    std::size_t at = 0;
    const auto has = [&](std::string_view chars) {
        return at < token.size() && chars.find(token[at]) != std::string_view::npos;
    };
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < token.size() && IsDigit(token[at])) {
            ++at;
        }
        return at > start;
    };
    at += has("-") ? 1 : 0;
    if (has("0")) {
        ++at;
    } else if (!digits()) {
        return false;
    }
    if (has(".") && (++at, !digits())) {
        return false;
    }
    if (has("eE")) {
        ++at;
        at += has("+-") ? 1 : 0;
        if (!digits()) {
            return false;
        }
    }
    return at == token.size();
}

// Only a number with an exponent or more digits than a double's range can overflow: the others need no
// second look.
bool OverflowsDouble(std::string_view token) {
    if (token.find_first_of("eE") == std::string_view::npos && token.size() < 300) {
        return false;
    }
    return IsNumber(token) && json::parse(token, nullptr, false).is_discarded();
}

// A string token, quotes included, as the parser reads it, or nothing when it refuses it. Plain ASCII
// without escapes is read as it is.
std::optional<std::string> Decoded(std::string_view token) {
    const std::string_view inside = token.substr(1, token.size() - 2);
    if (std::all_of(inside.begin(), inside.end(),
                    [](char c) { return c >= 0x20 && c < 0x7f && c != '\\'; })) {
        return std::string(inside);
    }
    json value = json::parse(token, nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

class Mender {
public:
    Mender(std::string_view text, std::size_t depth) : text_(text), depth_(depth) {}

    MendedJson Run() {
        mended_.text.reserve(text_.size());
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                String();
            } else if (c == '-' || IsDigit(c)) {
                Number();
            } else {
                Structure(c);
                mended_.text += c;
                ++at_;
            }
        }
        return std::move(mended_);
    }

private:
    void Structure(char c) {
        if (c == '{' || c == '[') {
            if (open_.size() < depth_) {
                open_.push_back({c == '{', c == '{', {}, {}});
            } else {
                ++deeper_;
            }
        } else if (c == '}' || c == ']') {
            if (deeper_ > 0) {
                --deeper_;
            } else if (!open_.empty()) {
                open_.pop_back();
            }
        } else if (c == ',' && Tracked() && open_.back().object) {
            open_.back().wantKey = true;
        }
    }

    bool Tracked() const { return deeper_ == 0 && !open_.empty(); }

    void String() {
        std::size_t end = at_ + 1;
        while (end < text_.size() && text_[end] != '"') {
            end += text_[end] == '\\' ? 2 : 1;
        }
        if (end >= text_.size()) {
            // Unterminated: the parser refuses the text as a whole.
            mended_.text += text_.substr(at_);
            at_ = text_.size();
            return;
        }
        const std::string_view token = text_.substr(at_, end + 1 - at_);
        at_ = end + 1;
        std::optional<std::string> decoded = Decoded(token);
        const bool readable = decoded.has_value();
        if (readable) {
            mended_.text += token;
        } else {
            // The same characters as a string the parser reads, so that it still serves as a key; bytes
            // that are not UTF-8 become U+FFFD.
            const std::string made = json(std::string(token.substr(1, token.size() - 2)))
                                         .dump(-1, ' ', false, json::error_handler_t::replace);
            decoded = json::parse(made).get<std::string>();
            mended_.text += made;
        }
        const bool isKey = Tracked() && open_.back().object && open_.back().wantKey;
        if (isKey) {
            Open& object = open_.back();
            object.wantKey = false;
            object.key = std::move(*decoded);
            if (!object.keys.insert(object.key).second) {
                Damage("a second value");
            }
        }
        if (!readable) {
            Damage(isKey ? "a key that cannot be read" : "a string that cannot be read");
        }
    }

    void Number() {
        std::size_t end = at_;
        while (end < text_.size() &&
               std::string_view("+-.0123456789eE").find(text_[end]) != std::string_view::npos) {
            ++end;
        }
        const std::string_view token = text_.substr(at_, end - at_);
        at_ = end;
        if (OverflowsDouble(token)) {
            mended_.text += "null";
            Damage("a number out of range");
        } else {
            mended_.text += token;
        }
    }

    // Puts the damage on the member of the outermost objects that holds it: below an array there is no
    // key to leave out by.
    void Damage(std::string what) {
        std::vector<std::string> path;
        for (const Open& open : open_) {
            if (!open.object) {
                break;
            }
            path.push_back(open.key);
        }
        if (!path.empty() && seen_.insert(path).second) {
            mended_.damage.push_back({std::move(path), std::move(what)});
        }
    }

    std::string_view text_;
    std::size_t depth_;
    std::size_t at_ = 0;
    std::vector<Open> open_;
    // Levels open below the last one tracked.
    std::size_t deeper_ = 0;
    std::set<std::vector<std::string>> seen_;
    MendedJson mended_;
};

}  // namespace

MendedJson MendedJson::Of(std::string_view text, std::size_t depth) {
    return Mender(text, depth).Run();
}

}  // namespace octo
