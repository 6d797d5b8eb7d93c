/*
 * Checks reading, encoding and saving of 16-bit PCM WAV data, mostly on files built byte by byte
 * in memory. WavParts holds the header fields and sample bytes; a table row may change those
 * fields before Build or damage the finished bytes after it, and the result goes to ParseWav.
 * DamagedWav rows expect no clip and a particular reason, ReadableWav rows the same four samples.
 * The remaining tests round-trip clips, cut or corrupt encoded ones, and go through LoadWavFile
 * and SaveWavFile in a temporary folder.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioTestKit.h"
#include "platform/core/RegularFile.h"
#include "support/SpecialFile.h"

namespace octo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first, whatever the machine's own byte order. Higher bits are
// dropped, so PutU32 can pass either half of its value.
void PutU16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(Bytes& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// The stored length leaves out the pad byte: a three-byte body has length 3 yet takes four bytes,
// which keeps the next chunk at an even offset.
void PutChunk(Bytes& out, const std::string& id, const Bytes& body) {
    out.insert(out.end(), id.begin(), id.end());
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) {
        out.push_back(0);
    }
}

// Overwrites four bytes in place and leaves the file's length alone, so a size field can lie about
// what follows. There is no bounds check: at + 4 must not exceed bytes.size().
void SetU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    Bytes encoded;
    PutU32(encoded, value);
    std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The fields of a WAV file, to be bent one at a time into the damage a case needs.
struct WavParts {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    // After the 16 bytes every format has.
    Bytes fmtExtra;
    // Keeps only this many bytes of the fmt body when set.
    std::size_t fmtKeep = SIZE_MAX;
    // Four little-endian 16-bit samples, 1 to 4. The readable cases all keep these bytes, which is
    // why one set of expectations serves mono and stereo.
    Bytes data = {1, 0, 2, 0, 3, 0, 4, 0};
    bool withFmt = true;
    bool withData = true;
    bool twoData = false;
    // Chunks before fmt, whole.
    Bytes leading;

    // With the defaults the RIFF body is 4 + 24 + 16 = 44 bytes and the file 52. Nothing checks
    // that the fields agree, so a case that changes channels or bits must adjust blockAlign
    // itself, unless the mismatch is what it tests.
    Bytes Build() const {
        Bytes fmt;
        PutU16(fmt, format);
        PutU16(fmt, channels);
        PutU32(fmt, rate);
        PutU32(fmt, rate * blockAlign);
        PutU16(fmt, blockAlign);
        PutU16(fmt, bits);
        fmt.insert(fmt.end(), fmtExtra.begin(), fmtExtra.end());
        // The smaller size wins, so this can only shorten: SIZE_MAX keeps the body whole, while 14
        // drops the two bytes of bits.
        fmt.resize(std::min(fmt.size(), fmtKeep));
        Bytes body = {'W', 'A', 'V', 'E'};
        body.insert(body.end(), leading.begin(), leading.end());
        if (withFmt) {
            PutChunk(body, "fmt ", fmt);
        }
        if (withData) {
            PutChunk(body, "data", data);
        }
        if (twoData) {
            PutChunk(body, "data", data);
        }
        Bytes file;
        PutChunk(file, "RIFF", body);
        return file;
    }
};

// The extensible header's tail: valid bits, channel mask and a sub-format GUID carrying the tag.
Bytes ExtensibleTail(std::uint16_t subFormat) {
    Bytes tail;
    // Counts the bytes after this field: 2 + 4 + 2 + 14 = 22. With the 16 common bytes the fmt
    // body comes to 40.
    PutU16(tail, 22);
    PutU16(tail, 16);
    PutU32(tail, 4);
    PutU16(tail, subFormat);
    const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    tail.insert(tail.end(), guidTail.begin(), guidTail.end());
    return tail;
}

// Offsets in the file WavParts builds by default.
constexpr std::size_t kRiffSizeAt = 4;
constexpr std::size_t kFmtSizeAt = 16;
// The fmt body runs from 20 to 36 and the data id takes 4 more. This holds only without leading
// chunks and with a 16-byte fmt body, so the rows that use these offsets leave WavParts alone.
constexpr std::size_t kDataSizeAt = 40;

// A row sets change or damage and leaves the other null. The expected text is a part of the error,
// not the whole of it.
struct DamageCase {
    std::string name;
    std::function<void(WavParts&)> change;
    std::function<void(Bytes&)> damage;
    std::string expected;
};

class DamagedWav : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedWav, IsReportedWithItsReasonAndGivesNoClip) {
    WavParts parts;
    if (GetParam().change) {
        GetParam().change(parts);
    }
    Bytes bytes = parts.Build();
    if (GetParam().damage) {
        GetParam().damage(bytes);
    }
    const WavResult result = ParseWav("damaged", bytes);
    EXPECT_EQ(result.clip, nullptr);
    EXPECT_NE(result.error.find(GetParam().expected), std::string::npos) << result.error;
}

// Sizes near the 32-bit limit catch careless arithmetic: 20 + 0xFFFFFFF0 wraps to 4 in 32 bits and
// would pass a bounds check. CutShort leaves 5 of the 8 data bytes promised, and a RIFF size of 2
// cannot even hold WAVE.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedWav,
    testing::Values(
        DamageCase{"Empty", nullptr, [](Bytes& b) { b.clear(); }, "too short"},
        DamageCase{"NotRiff", nullptr, [](Bytes& b) { b[0] = 'X'; }, "not a RIFF/WAVE"},
        DamageCase{"NotWave", nullptr, [](Bytes& b) { b[8] = 'A'; }, "not a RIFF/WAVE"},
        DamageCase{"RiffSizeBelowItsHeader", nullptr, [](Bytes& b) { SetU32(b, kRiffSizeAt, 2); },
                   "too small"},
        DamageCase{"CutShort", nullptr, [](Bytes& b) { b.erase(b.end() - 3, b.end()); }, "runs past the end"},
        DamageCase{"DataSizeBeyondTheFile", nullptr, [](Bytes& b) { SetU32(b, kDataSizeAt, 0xFFFFFFFF); },
                   "runs past the end"},
        DamageCase{"FmtSizeBeyondTheFile", nullptr, [](Bytes& b) { SetU32(b, kFmtSizeAt, 0xFFFFFFF0); },
                   "runs past the end"},
        DamageCase{"NoFmt", [](WavParts& p) { p.withFmt = false; }, nullptr, "no fmt chunk"},
        DamageCase{"NoData", [](WavParts& p) { p.withData = false; }, nullptr, "no data chunk"},
        DamageCase{"TwoData", [](WavParts& p) { p.twoData = true; }, nullptr, "two data chunks"},
        DamageCase{"FmtTooShort", [](WavParts& p) { p.fmtKeep = 14; }, nullptr, "too short"},
        DamageCase{"FloatSamples", [](WavParts& p) { p.format = 3; }, nullptr, "not PCM (format tag 3)"},
        DamageCase{"ExtensibleFloat",
                   [](WavParts& p) {
                       p.format = 0xFFFE;
                       p.fmtExtra = ExtensibleTail(3);
                   },
                   nullptr, "not PCM (extensible"},
        DamageCase{"ExtensibleCut",
                   [](WavParts& p) {
                       p.format = 0xFFFE;
                       // Only a two-byte extension size of 0, so the body is 18 bytes and has no
                       // sub-format to read. The same bytes under format 1 are accepted in
                       // FmtWithEmptyExtension.
                       p.fmtExtra = {0, 0};
                   },
                   nullptr, "extensible format header that is too short"},
        DamageCase{"EightBit",
                   [](WavParts& p) {
                       p.bits = 8;
                       // One channel of 8 bits takes one byte, so the block align agrees and only
                       // the bit depth is left to object to.
                       p.blockAlign = 1;
                   },
                   nullptr, "8-bit"},
        DamageCase{"ZeroChannels", [](WavParts& p) { p.channels = 0; }, nullptr, "0 channels"},
        DamageCase{"SixChannels",
                   [](WavParts& p) {
                       p.channels = 6;
                       p.blockAlign = 12;
                   },
                   nullptr, "6 channels"},
        DamageCase{"ZeroRate", [](WavParts& p) { p.rate = 0; }, nullptr, "sample rate of 0 Hz"},
        DamageCase{"RateOutOfReach", [](WavParts& p) { p.rate = 1000000; }, nullptr,
                   "sample rate of 1000000"},
        DamageCase{"BlockAlignOff", [](WavParts& p) { p.blockAlign = 4; }, nullptr, "block align of 4"},
        DamageCase{"NoSamples", [](WavParts& p) { p.data.clear(); }, nullptr, "holds no samples"},
        DamageCase{"PartOfAFrame",
                   [](WavParts& p) {
                       p.channels = 2;
                       p.blockAlign = 4;
                       // Six bytes at 4 bytes a frame make one and a half frames.
                       p.data = {1, 0, 2, 0, 3, 0};
                   },
                   nullptr, "whole number of frames"}),
    test::CaseName());

struct GoodCase {
    std::string name;
    std::function<void(WavParts&)> change;
    std::function<void(Bytes&)> damage;
    int channels;
    std::int64_t frames;
};

class ReadableWav : public testing::TestWithParam<GoodCase> {};

TEST_P(ReadableWav, GivesTheSamplesInOrder) {
    WavParts parts;
    if (GetParam().change) {
        GetParam().change(parts);
    }
    Bytes bytes = parts.Build();
    if (GetParam().damage) {
        GetParam().damage(bytes);
    }
    const WavResult result = ParseWav("good", bytes);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->Channels(), GetParam().channels);
    EXPECT_EQ(result.clip->FrameCount(), GetParam().frames);
    EXPECT_EQ(result.clip->SampleRate(), 48000);
    EXPECT_EQ(result.clip->Samples()[0], 1);
    // Samples are interleaved, so in the stereo row index 3 is the second channel of the second
    // frame.
    EXPECT_EQ(result.clip->Samples()[3], 4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadableWav,
    testing::Values(GoodCase{"Mono", nullptr, nullptr, 1, 4},
                    GoodCase{"Stereo",
                             [](WavParts& p) {
                                 p.channels = 2;
                                 p.blockAlign = 4;
                             },
                             nullptr, 2, 2},
                    // A chunk of odd size is followed by a pad byte, which must be skipped.
                    GoodCase{"OddChunkFirst",
                             [](WavParts& p) {
                                 // Takes 4 + 4 + 3 bytes and one pad. A reader that forgot the pad
                                 // would look for fmt one byte too early.
                                 PutChunk(p.leading, "LIST", {'a', 'b', 'c'});
                             },
                             nullptr, 1, 4},
                    GoodCase{"ExtensiblePcm",
                             [](WavParts& p) {
                                 p.format = 0xFFFE;
                                 p.fmtExtra = ExtensibleTail(1);
                             },
                             nullptr, 1, 4},
                    GoodCase{"FmtWithEmptyExtension",
                             [](WavParts& p) {
                                 p.fmtExtra = {0, 0};
                             },
                             nullptr, 1, 4},
                    GoodCase{"BytesAfterTheRiffBody", nullptr,
                             [](Bytes& b) {
                                 // Added after Build, so the RIFF length still says 44 while the
                                 // file has 55 bytes; the surplus must not become samples or an
                                 // error.
                                 b.insert(b.end(), {9, 9, 9});
                             },
                             1, 4}),
    test::CaseName());

TEST(WavFile, AnEncodedClipReadsBackTheSame) {
    const AudioClipRef clip = test::MakeClip("stereo", 300, 22050, 2);
    const WavResult result = ParseWav("stereo", EncodeWav(*clip));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->Channels(), 2);
    EXPECT_EQ(result.clip->SampleRate(), 22050);
    EXPECT_TRUE(std::ranges::equal(result.clip->Samples(), clip->Samples()));
}

// The data chunk comes last, so every shorter file is cut inside it, and none may be read past its end.
TEST(WavFile, EveryCutOfAFileIsAFailure) {
    const Bytes whole = EncodeWav(*test::MakeClip("cut", 16));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Each prefix is copied into a vector of its own, so the bytes beyond the cut are not
        // there to be read. Size 0 is tried, the full size is not.
        const WavResult result =
            ParseWav("cut", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_FALSE(result) << size << " bytes";
        EXPECT_FALSE(result.error.empty()) << size << " bytes";
    }
}

// Whatever a damaged header says, the reader gives a clip that fits the file or a reason, never both.
TEST(WavFile, ABrokenHeaderByteGivesAClipOrAReason) {
    const Bytes whole = EncodeWav(*test::MakeClip("noise", 16));
    for (std::size_t at = 0; at < 44; ++at) {
        for (std::uint8_t value :
             {std::uint8_t{0x00}, std::uint8_t{0x01}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            Bytes bytes = whole;
            bytes[at] = value;
            const WavResult result = ParseWav("noise", bytes);
            EXPECT_NE(result.clip == nullptr, result.error.empty()) << "byte " << at << " = " << int{value};
            if (result) {
                // Two bytes a sample, after a 44-byte header: a corrupted size must not yield more
                // samples than the file can hold.
                EXPECT_LE(result.clip->Samples().size() * 2, bytes.size() - 44) << "byte " << at;
            }
        }
    }
}

TEST(WavFile, AFileIsNamedAfterItsStemAndAFailureNamesThePath) {
    test::TempFolder folder;
    const auto file = folder.WriteWav("Audios/pick.wav", *test::MakeClip("ignored", 10));
    const WavResult read = LoadWavFile(file);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.clip->Name(), "pick");

    const WavResult missing = LoadWavFile(folder.Path() / "Audios/none.wav");
    EXPECT_FALSE(missing);
    // rfind with position 0 matches only at the start, so the message must begin with this text
    // while its ending is left open.
    EXPECT_EQ(missing.error.rfind((folder.Path() / "Audios/none.wav").string() + ": cannot be opened", 0), 0u)
        << missing.error;
}

class SpecialWavFile : public testing::TestWithParam<test::SpecialFileCase> {};

// The clip table reads its sounds while the game starts: a pipe there held the start for good.
TEST_P(SpecialWavFile, IsAFailureNamingThePath) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "pick.wav";
    test::MakeSpecialFile(GetParam().kind, file, kAssetFileLimit);
    const WavResult read = LoadWavFile(file);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error, file.string() + ": " + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialWavFile,
                         testing::ValuesIn(test::SpecialFileCases("is larger than 64 MiB")),
                         test::CaseName());

TEST(WavFile, ASavedClipLoadsBack) {
    test::TempFolder folder;
    const AudioClipRef clip = test::MakeClip("saved", 123);
    ASSERT_TRUE(SaveWavFile(*clip, folder.Path() / "saved.wav"));
    const WavResult read = LoadWavFile(folder.Path() / "saved.wav");
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(std::ranges::equal(read.clip->Samples(), clip->Samples()));
    // Saving does not create missing folders: it reports false.
    EXPECT_FALSE(SaveWavFile(*clip, folder.Path() / "no-such-folder" / "saved.wav"));
}

}  // namespace
}  // namespace octo
