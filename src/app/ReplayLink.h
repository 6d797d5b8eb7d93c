#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/RegularFile.h"

namespace octo {

// A replay carried in a link to the page, after the "#", so that no server ever sees it:
//
//   PAGE#r=z.DATA    DATA: the replay's text deflated (zlib's format, as the browser's CompressionStream
//                    "deflate" makes it), in base64url without padding
//   PAGE#r=p.DATA    DATA: the text as it is, in base64url, from a browser without CompressionStream
//
// Reading bounds everything by the replay reader's own limit: a link longer than the plain form of
// the largest replay, or one that inflates past that replay's size, is refused before more is read.
class ReplayLink {
public:
    static constexpr std::string_view kFragment = "#r=";
    static constexpr std::string_view kDeflated = "z.";
    static constexpr std::string_view kPlain = "p.";
    // The largest replay a link carries: as large as a replay file may be.
    static constexpr std::size_t kMostText = kTextFileLimit;
    // The longest fragment read after its "#r=": the plain form of the largest replay.
    static constexpr std::size_t kMostFragment = kPlain.size() + (kMostText * 4 + 2) / 3;
    // Where a link points when no other page is given: the page as `scripts/play --web --port 8080`
    // serves it on this machine.
    static constexpr std::string_view kDefaultPage = "http://127.0.0.1:8080/";

    // The page's address with the replay's text in its fragment, deflated.
    static std::string Make(std::string_view page, std::string_view text);
    // The fragment alone, "#r=" and the rest, in either form.
    static std::string Fragment(std::string_view text, bool deflated = true);
    // Whether a command line's word is a link (or a link's fragment) rather than a file's name.
    static bool IsLink(std::string_view word);
    // The replay's text a whole link or its fragment carries (with or without its "#"); nothing when it
    // carries none that can be read, and then `error` says why in a few words.
    static std::optional<std::string> Read(std::string_view link, std::string& error);
};

}  // namespace octo
