#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace octo {

// A member of a JSON text that must be left out, by the keys from the top-level object down to it.
struct JsonDamage {
    std::vector<std::string> path;
    // What is wrong with it, in words for the log: "a number out of range".
    std::string what;
};

// The JSON parser refuses a whole text for one number no double holds, one string that is not Unicode or
// a key given twice it silently takes the last of. Mending the text first lets such damage cost only the
// member of an object that holds it: each number out of range is made null and each unreadable string a
// readable one, and the member is listed as damaged for the reader to leave out. Anything else the parser
// refuses is left as it was, for the parser to refuse.
struct MendedJson {
    std::string text;
    std::vector<JsonDamage> damage;

    // Members are tracked no deeper than `depth` levels: damage deeper down is put on the member
    // `depth` levels down that holds it, and keys given twice there are not looked for.
    static MendedJson Of(std::string_view text, std::size_t depth);
};

}  // namespace octo
