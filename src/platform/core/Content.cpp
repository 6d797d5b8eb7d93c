/*
 * Turns authored JSON into checked values, and a mistake in it into a ContentError that names its
 * place. LoadContentFile reads the text and passes it to ParseContentText; a ContentNode over the
 * result is then walked down with Member and Items, each child carrying a longer path. The typed
 * readers check the kind of a value before its range or form, and report through FailRange,
 * FailType and Fail, each wording its part and handing on to the next.
 */
#include "platform/core/Content.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/RegularFile.h"

namespace octo {
namespace {

std::string Message(const std::filesystem::path& file, std::string_view entry, std::string_view problem) {
    std::string message = file.string() + ": ";
    // The root node's path is empty by default, so a problem with the whole document reads as one
    // with the file.
    if (!entry.empty()) {
        message.append(entry).append(": ");
    }
    return message.append(problem);
}

// Whole arrays and objects would swamp the message; their kind is enough to see the mistake.
std::string Describe(const nlohmann::json& value) {
    if (value.is_structured()) {
        return std::string("an ") + value.type_name();
    }
    // By default dump throws on a string that is not valid UTF-8; replacing the bad bytes keeps
    // the report from failing itself.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::uint8_t> HexChannel(std::string_view digits) {
    std::uint8_t value = 0;
    auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Parsing stops quietly at the first character that is no hex digit: "1g" would give 1, so the
    // end must be reached too.
    if (status != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Color32> ParseHexColor(std::string_view text) {
    // The length is settled first, so front and every substr below stay inside the text. "#FF8000"
    // gives 255, 128, 0 and alpha 255.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        return std::nullopt;
    }
    std::optional<std::uint8_t> r = HexChannel(text.substr(1, 2));
    std::optional<std::uint8_t> g = HexChannel(text.substr(3, 2));
    std::optional<std::uint8_t> b = HexChannel(text.substr(5, 2));
    std::optional<std::uint8_t> a = text.size() == 9 ? HexChannel(text.substr(7, 2)) : std::uint8_t{255};
    if (!r || !g || !b || !a) {
        return std::nullopt;
    }
    return Color32{*r, *g, *b, *a};
}

}  // namespace

// By printf rather than to_chars, which the browser build's library lacks for floats: the fewest digits
// that read back, written out in full where that is as short as it gets ("60", not "6e+01").
std::string NumberText(float value) {
    std::array<char, 32> text{};
    // The first pass skips texts with an exponent: 60 gives "6e+01", passed over, then "60". The
    // second accepts them, for values such as 1e10 that nine digits cannot write out.
    for (const bool exponent : {false, true}) {
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(text.data(), text.size(), "%.*g", digits, static_cast<double>(value));
            const bool written =
                std::string_view(text.data()).find('e') == std::string_view::npos || exponent;
            if (written && std::strtof(text.data(), nullptr) == value) {
                return text.data();
            }
        }
    }
    // Only a NaN gets here, as it never equals what is read back; nine digits restore every other
    // float.
    return text.data();
}

ContentError::ContentError(const std::filesystem::path& file, std::string_view entry,
                           std::string_view problem)
    : std::runtime_error(Message(file, entry, problem)) {}

nlohmann::json LoadContentFile(const std::filesystem::path& file) {
    const RegularFile read = ReadRegularFile(file, kTextFileLimit);
    if (!read) {
        throw ContentError(file, {}, read.problem);
    }
    return ParseContentText(file, read.content);
}

nlohmann::json ParseContentText(const std::filesystem::path& name, std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw ContentError(name, {}, std::string("is not valid JSON: ") + error.what());
    }
}

ContentNode::ContentNode(const std::filesystem::path& file, const nlohmann::json& value, std::string entry)
    : file_(&file), value_(&value), entry_(std::move(entry)) {}

ContentNode ContentNode::Member(std::string_view key) const {
    if (!value_->is_object()) {
        FailType("an object");
    }
    // The root adds no leading dot: "board" there, then "board.cells" below it.
    std::string entry = entry_.empty() ? std::string(key) : entry_ + "." + std::string(key);
    auto member = value_->find(key);
    if (member == value_->end()) {
        // Thrown directly, because Fail would name the object and not the member it lacks.
        throw ContentError(*file_, entry, "is missing");
    }
    return ContentNode(*file_, *member, std::move(entry));
}

std::vector<ContentNode> ContentNode::Items() const {
    if (!value_->is_array()) {
        FailType("an array");
    }
    std::vector<ContentNode> items;
    items.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) {
        items.emplace_back(*file_, (*value_)[i], entry_ + "[" + std::to_string(i) + "]");
    }
    return items;
}

std::int32_t ContentNode::Int32() const {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned. They are compared as such, since
    // 18446744073709551615 read as signed would become -1 and pass. A number written 3.0 is a
    // float and is refused.
    if (value_->is_number_unsigned() && value_->get<std::uint64_t>() <= static_cast<std::uint64_t>(high)) {
        return static_cast<std::int32_t>(value_->get<std::uint64_t>());
    }
    if (value_->is_number_integer() && !value_->is_number_unsigned() && value_->get<std::int64_t>() >= low &&
        value_->get<std::int64_t>() <= high) {
        return static_cast<std::int32_t>(value_->get<std::int64_t>());
    }
    FailType("a 32-bit integer");
}

std::int32_t ContentNode::Int32(std::int32_t min, std::int32_t max, std::string_view what) const {
    const std::int32_t value = Int32();
    if (value < min || value > max) {
        FailRange(what, std::to_string(min), std::to_string(max));
    }
    return value;
}

// Compared once narrowed, as the game will use it (0.1 is 0.1f), but only a double that a float can
// hold is narrowed at all.
float ContentNode::Float(float min, float max, std::string_view what) const {
    if (!value_->is_number()) {
        FailType("a number");
    }
    const double value = value_->get<double>();
    // Narrowing a double beyond the float range is undefined, so 1e39 is stopped here; the 0 that
    // stands in for it never leaves, as the next check fails first.
    const bool fits = std::fabs(value) <= std::numeric_limits<float>::max();
    const float narrowed = fits ? static_cast<float>(value) : 0;
    if (!fits || !(narrowed >= min && narrowed <= max)) {
        FailRange(what, NumberText(min), NumberText(max));
    }
    return narrowed;
}

Vector2 ContentNode::Vec2(float min, float max, std::string_view what) const {
    return Vec2(Vector2{min, min}, Vector2{max, max}, what);
}

Vector2 ContentNode::Vec2(Vector2 min, Vector2 max, std::string_view what) const {
    const std::vector<ContentNode> items = Items();
    // Checked before indexing; a bad number inside is then reported under its own path, such as
    // "offset[1]".
    if (items.size() != 2) {
        Fail("expected [x, y]");
    }
    return {items[0].Float(min.x, max.x, what), items[1].Float(min.y, max.y, what)};
}

Vector3 ContentNode::Vec3(float min, float max, std::string_view what) const {
    const std::vector<ContentNode> items = Items();
    if (items.size() != 3) {
        Fail("expected [x, y, z]");
    }
    return {items[0].Float(min, max, what), items[1].Float(min, max, what), items[2].Float(min, max, what)};
}

// A value that is no object has no members, so this answers false where Member would throw. A
// member set to null counts as present.
bool ContentNode::Has(std::string_view key) const {
    return value_->is_object() && value_->contains(key);
}

// The reference points into the document, so it holds only while that string is neither changed
// nor destroyed.
const std::string& ContentNode::String() const {
    if (!value_->is_string()) {
        FailType("a string");
    }
    return value_->get_ref<const std::string&>();
}

Color32 ContentNode::HexColor() const {
    std::optional<Color32> color = ParseHexColor(String());
    if (!color) {
        Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + String() + "\"");
    }
    return *color;
}

void ContentNode::Fail(std::string_view problem) const {
    throw ContentError(*file_, entry_, problem);
}

void ContentNode::FailType(std::string_view expected) const {
    Fail("expected " + std::string(expected) + ", found " + Describe(*value_));
}

void ContentNode::FailRange(std::string_view what, const std::string& min, const std::string& max) const {
    // Reads "expected a volume from 0 to 1, found 1.5"; the value found is printed as the document
    // holds it, not as narrowed.
    FailType(std::string(what) + " from " + min + " to " + max);
}

}  // namespace octo
