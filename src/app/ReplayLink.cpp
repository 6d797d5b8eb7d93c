/*
 * Packs a replay's text into the fragment of a link and unpacks it again. On the way out the text
 * is deflated with zlib, or left plain, then written as base64url behind a two-character mark that
 * says which. Read goes the other way and checks the length, the mark, the characters and the
 * unpacked size in turn. A bad link gives nothing and a message, while zlib running out of memory
 * throws std::bad_alloc.
 */
#include "app/ReplayLink.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace octo {
namespace {

// A character's place here is its six-bit value, for writing and reading alike, so a new order
// would make links already shared unreadable.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// What inflating writes at a time: a bomb is stopped within one such step past the limit.
constexpr std::size_t kInflateStep = std::size_t{64} << 10;

// Three bytes become four characters; a last group of one or two bytes becomes two or three,
// without padding. The single byte "A" (65) makes the group 0x410000, whose top two sixes are both
// 16: "QQ".
std::string Base64Url(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // Missing bytes count as zero, so that the shifts below hold for a short group too.
            // The cast keeps a byte above 127 from spreading its sign over the group.
            group = group << 8 | (j < count ? static_cast<std::uint8_t>(bytes[i + j]) : 0);
        }
        for (std::size_t j = 0; j <= count; ++j) {
            text += kAlphabet[group >> (18 - 6 * j) & 63];
        }
    }
    return text;
}

// Nothing when the text is not unpadded base64url, and then `error` says where.
std::optional<std::string> FromBase64Url(std::string_view text, std::string& error) {
    std::array<int, 256> values{};
    // Zero cannot mark a foreign character, because it is the value of 'A'.
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int value = values[static_cast<unsigned char>(text[i])];
        if (value < 0) {
            // The position counts from 1 and starts after the form mark, which Read has already
            // cut off.
            error = "the link holds a character that is not base64url, at " + std::to_string(i + 1);
            return std::nullopt;
        }
        group = (group << 6 | static_cast<std::uint32_t>(value)) & 0xffffff;
        bits += 6;
        // "QQ" brings 12 bits, 16 * 64 + 16 = 1040; 8 of them go out as 1040 >> 4 = 65, and the 4
        // left over are dropped at the end.
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(group >> bits & 0xff);
        }
    }
    if (text.size() % 4 == 1) {
        error = "the link is cut short: its last character holds no whole byte";
        return std::nullopt;
    }
    return bytes;
}

std::string Deflate(std::string_view text) {
    // Goes in as the room available and comes back as the bytes written, to which the buffer is
    // then cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string bytes(size, '\0');
    const int status =
        compress2(reinterpret_cast<Bytef*>(bytes.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    // Only a lack of memory fails with a buffer of compressBound's size.
    if (status != Z_OK) {
        throw std::bad_alloc();
    }
    bytes.resize(size);
    return bytes;
}

// Inflates at most the largest replay's size and a step: a stream that would go on is refused there.
std::optional<std::string> Inflate(std::string_view bytes, std::string& error) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        throw std::bad_alloc();
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string text;
    int status = Z_OK;
    while (status == Z_OK && text.size() <= ReplayLink::kMostText) {
        const std::size_t done = text.size();
        text.resize(done + kInflateStep);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + done);
        stream.avail_out = static_cast<uInt>(kInflateStep);
        status = inflate(&stream, Z_NO_FLUSH);
        // Keeps only what was written: a replay of 1000 bytes leaves 64536 of the step's 65536
        // unused.
        text.resize(done + kInflateStep - stream.avail_out);
    }
    const bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    // Tested first, because the loop then stops in mid-stream, with a status or unread input that
    // would pass for damage.
    if (text.size() > ReplayLink::kMostText) {
        error = "the link's replay " + LargerThan(ReplayLink::kMostText);
    } else if (status == Z_BUF_ERROR) {
        error = "the link's replay is cut short";
    } else if (status != Z_STREAM_END || trailing) {
        error = "the link's replay is damaged";
    } else {
        return text;
    }
    return std::nullopt;
}

// The fragment's part after "r=", or nothing when the word carries none.
std::optional<std::string_view> Payload(std::string_view link) {
    // The key without its '#', so that a bare "r=..." is accepted as well as a whole link. The
    // view returned points into the caller's text and must not outlive it.
    const std::string_view key = ReplayLink::kFragment.substr(1);
    if (link.substr(0, key.size()) == key) {
        return link.substr(key.size());
    }
    const std::size_t hash = link.find('#');
    if (hash == std::string_view::npos || link.substr(hash + 1, key.size()) != key) {
        return std::nullopt;
    }
    return link.substr(hash + 1 + key.size());
}

}  // namespace

std::string ReplayLink::Make(std::string_view page, std::string_view text) {
    return std::string(page) + Fragment(text);
}

std::string ReplayLink::Fragment(std::string_view text, bool deflated) {
    return std::string(kFragment) + std::string(deflated ? kDeflated : kPlain) +
           Base64Url(deflated ? Deflate(text) : std::string(text));
}

// Says only that the word has the fragment; Read may still refuse what it carries.
bool ReplayLink::IsLink(std::string_view word) {
    return Payload(word).has_value();
}

std::optional<std::string> ReplayLink::Read(std::string_view link, std::string& error) {
    const std::optional<std::string_view> payload = Payload(link);
    if (!payload) {
        error = "the link carries no replay: it has no " + std::string(kFragment);
        return std::nullopt;
    }
    // Checked before decoding, so that an overlong link costs no work or memory.
    if (payload->size() > kMostFragment) {
        error = "the link is longer than any replay's, " + std::to_string(kMostFragment) + " characters";
        return std::nullopt;
    }
    // A payload shorter than the mark gives a shorter view, which matches neither form.
    const std::string_view form = payload->substr(0, kPlain.size());
    if (form != kDeflated && form != kPlain) {
        error = "the link's replay is neither deflated (z.) nor plain (p.)";
        return std::nullopt;
    }
    std::optional<std::string> bytes = FromBase64Url(payload->substr(form.size()), error);
    if (bytes && form == kDeflated) {
        return Inflate(*bytes, error);
    }
    // Only plain text needs this check, as Inflate enforces the same limit itself.
    if (bytes && bytes->size() > kMostText) {
        error = "the link's replay " + LargerThan(kMostText);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace octo
