#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace octo {

// Authored content that is missing or malformed: the installation is broken, so the app prints the
// message and exits. The message always reads "<file>: <entry>: <problem>" (or "<file>: <problem>"
// for the file as a whole), so that whoever edits the content can find the place.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::filesystem::path& file, std::string_view entry, std::string_view problem);
};

// A number as the content's messages write it: the shortest text that reads back as the same float.
std::string NumberText(float value);

// Reads and parses a content file; ContentError when it is not a regular file of at most 1 MiB, cannot
// be read, or is not valid JSON (the message gives the parser's line and column).
nlohmann::json LoadContentFile(const std::filesystem::path& file);
// Parses the text of a content file, named for the messages; ContentError when it is not valid JSON.
nlohmann::json ParseContentText(const std::filesystem::path& name, std::string_view text);

// A value inside a loaded content file that knows its place ("patterns[3].cells[0]"), so that every
// check a loader makes reports the file and the entry, and no malformed value escapes as a crash or as
// the JSON library's own exception. Refers to the file path and the document, which must outlive it.
class ContentNode {
public:
    ContentNode(const std::filesystem::path& file, const nlohmann::json& value, std::string entry = {});

    // A member that an object must have.
    ContentNode Member(std::string_view key) const;
    // The entries of a value that must be an array.
    std::vector<ContentNode> Items() const;
    std::int32_t Int32() const;
    // A whole number from min to max, both included; `what` is how the message calls it ("a priority").
    std::int32_t Int32(std::int32_t min, std::int32_t max, std::string_view what) const;
    // A number from min to max, both included, for `what` ("a volume", "seconds"). Every authored number
    // is read with its range, so that none reaches the game as an infinity, a division by zero, or a
    // float too large for the integer it becomes (ticks, squares, pixels).
    float Float(float min, float max, std::string_view what) const;
    // [x, y] and [x, y, z], each from min to max, or each from its own min to its own max.
    Vector2 Vec2(float min, float max, std::string_view what) const;
    Vector2 Vec2(Vector2 min, Vector2 max, std::string_view what) const;
    Vector3 Vec3(float min, float max, std::string_view what) const;
    // Whether an object has the member: for optional settings.
    bool Has(std::string_view key) const;
    const std::string& String() const;
    // A colour written "#RRGGBB" or "#RRGGBBAA"; without alpha it is opaque.
    Color32 HexColor() const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    [[noreturn]] void FailType(std::string_view expected) const;
    [[noreturn]] void FailRange(std::string_view what, const std::string& min, const std::string& max) const;

    const std::filesystem::path* file_;
    const nlohmann::json* value_;
    std::string entry_;
};

}  // namespace octo
