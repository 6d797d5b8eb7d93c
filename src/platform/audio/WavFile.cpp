/*
 * Turns the bytes of a RIFF/WAVE file into an AudioClip, and a clip back into such bytes. ParseWav
 * lets FindChunks locate the fmt and data chunks, has ReadFormat check the first, and passes the
 * second to DecodeSamples once its length fits the format. The helpers return a fault as a phrase
 * without a subject, or nullopt when there is none, and LoadWavFile puts the path in front. For
 * writing, EncodeWav builds the whole file in memory before SaveWavFile opens one on disk.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/RegularFile.h"

namespace octo {
namespace {

constexpr std::uint32_t kMaxSampleRate = 384000;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every WAVE sub-format GUID; the first two bytes carry the format tag.
constexpr std::array<std::uint8_t, 14> kGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian on every machine; the caller must have checked that at + 1 is inside the span.
// Bytes 0x44 0xAC give 0xAC44, or 44100.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Compares exactly four bytes, so both sides must have that many; "fmt " needs its trailing space.
bool IdIs(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view id) {
    return std::memcmp(bytes.data() + at, id.data(), 4) == 0;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    std::size_t blockAlign = 0;
};

// The extensible header names its real format in a GUID; only PCM is ours.
std::optional<std::string> CheckExtensible(std::span<const std::uint8_t> fmt) {
    // The GUID fills bytes 24 to 39, hence 40 in all; the field at 16 counts the bytes after
    // itself, 22 for the full extension.
    if (fmt.size() < 40 || U16(fmt, 16) < 22) {
        return "has an extensible format header that is too short";
    }
    if (U16(fmt, 24) != kFormatPcm || std::memcmp(fmt.data() + 26, kGuidTail.data(), kGuidTail.size()) != 0) {
        return "is not PCM (extensible sub-format)";
    }
    return std::nullopt;
}

std::optional<std::string> ReadFormat(std::span<const std::uint8_t> fmt, Format& format) {
    if (fmt.size() < 16) {
        return "has a fmt chunk that is too short";
    }
    const std::uint16_t tag = U16(fmt, 0);
    if (tag == kFormatExtensible) {
        if (std::optional<std::string> fault = CheckExtensible(fmt)) {
            return fault;
        }
    } else if (tag != kFormatPcm) {
        return "is not PCM (format tag " + std::to_string(tag) + ")";
    }
    const std::uint16_t channels = U16(fmt, 2);
    const std::uint32_t rate = U32(fmt, 4);
    const std::uint16_t blockAlign = U16(fmt, 12);
    const std::uint16_t bits = U16(fmt, 14);
    if (bits != 16) {
        return "has " + std::to_string(bits) + "-bit samples; only 16-bit samples are read";
    }
    if (channels != 1 && channels != 2) {
        return "has " + std::to_string(channels) + " channels; only mono and stereo are read";
    }
    if (rate == 0 || rate > kMaxSampleRate) {
        return "has a sample rate of " + std::to_string(rate) + " Hz";
    }
    // Past this check blockAlign is 2 for mono or 4 for stereo, never zero, so ParseWav can divide
    // by it.
    if (blockAlign != channels * 2) {
        return "has a block align of " + std::to_string(blockAlign) + " for " + std::to_string(channels) +
               " channels of 16 bits";
    }
    // Set only once every check has passed, so a fault leaves the caller's format as it was; the
    // rate limit keeps the cast in range.
    format = {channels, static_cast<int>(rate), blockAlign};
    return std::nullopt;
}

struct Chunks {
    std::optional<std::span<const std::uint8_t>> fmt;
    std::optional<std::span<const std::uint8_t>> data;
};

// Walks the chunks inside the RIFF body. A RIFF size beyond the file means the file was cut short, which the
// chunk that runs past the end then reports; bytes after the RIFF body are not part of it.
std::optional<std::string> FindChunks(std::span<const std::uint8_t> bytes, Chunks& chunks) {
    // The RIFF size leaves out the first 8 bytes, so a 48-byte file states 40.
    const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{8} + U32(bytes, 4));
    std::size_t at = 12;
    if (end < at) {
        return "has a RIFF size too small for its own header";
    }
    // The subtractions are unsigned, so at must not exceed end here. Fewer than 8 bytes left
    // cannot hold a chunk header and are ignored.
    while (end - at >= 8) {
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > end - body) {
            return "has a chunk that runs past the end of the file";
        }
        const bool isFmt = IdIs(bytes, at, "fmt ");
        if (isFmt || IdIs(bytes, at, "data")) {
            std::optional<std::span<const std::uint8_t>>& slot = isFmt ? chunks.fmt : chunks.data;
            // An empty chunk fills its slot too, so a second one still counts as a duplicate.
            if (slot.has_value()) {
                return isFmt ? "has two fmt chunks" : "has two data chunks";
            }
            slot = bytes.subspan(body, size);
        }
        // Chunks start on even offsets; a pad byte past the end simply ends the walk.
        at = body + size + (size & 1);
        // A 5-byte chunk at 12 has its body at 20 and puts the next at 26; if the file ends at 25,
        // end - at would wrap to a huge number.
        if (at > end) {
            break;
        }
    }
    if (!chunks.fmt) {
        return "has no fmt chunk";
    }
    if (!chunks.data) {
        return "has no data chunk";
    }
    return std::nullopt;
}

std::vector<std::int16_t> DecodeSamples(std::span<const std::uint8_t> data) {
    // Stereo samples stay interleaved, left and right in turn, as the file holds them.
    std::vector<std::int16_t> samples(data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(U16(data, 2 * i));
    }
    return samples;
}

WavResult Fail(std::string error) {
    return {nullptr, std::move(error)};
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutId(std::vector<std::uint8_t>& out, std::string_view id) {
    for (char c : id) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

WavResult ParseWav(std::string name, std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12) {
        return Fail("is too short to be a WAV file");
    }
    if (!IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE")) {
        return Fail("is not a RIFF/WAVE file");
    }
    Chunks chunks;
    if (std::optional<std::string> fault = FindChunks(bytes, chunks)) {
        return Fail(*fault);
    }
    Format format;
    // Both chunks hold a value here, since FindChunks reports a fault when either is absent.
    if (std::optional<std::string> fault = ReadFormat(*chunks.fmt, format)) {
        return Fail(*fault);
    }
    if (chunks.data->empty()) {
        return Fail("holds no samples");
    }
    // A stereo frame is 4 bytes, so 6 bytes of data are refused although they make three whole
    // samples.
    if (chunks.data->size() % format.blockAlign != 0) {
        return Fail("has sample data that is not a whole number of frames");
    }
    return {std::make_shared<const AudioClip>(std::move(name), format.channels, format.sampleRate,
                                              DecodeSamples(*chunks.data)),
            {}};
}

WavResult LoadWavFile(const std::filesystem::path& file) {
    const RegularFile read = ReadRegularFile(file, kAssetFileLimit);
    WavResult result = read ? ParseWav(file.stem().string(), read.Bytes()) : Fail(read.problem);
    if (!result) {
        result.error = file.string() + ": " + result.error;
    }
    return result;
}

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const auto channels = static_cast<std::uint32_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    // The 44-byte header less its first 8 bytes, plus the samples: 100 mono samples take 200
    // bytes, giving 236.
    PutU32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutId(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t sample : clip.Samples()) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

bool SaveWavFile(const AudioClip& clip, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    // Closed by hand because buffered bytes may be written only now, and FileCloser would drop a
    // failure. Closing comes before the test of written, so a short write still closes the file.
    return std::fclose(out.release()) == 0 && written;
}

}  // namespace octo
