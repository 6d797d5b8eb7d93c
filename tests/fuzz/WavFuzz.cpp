// A sound file of the streaming assets, as the audio reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "platform/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    const WavResult read = ParseWav("fuzz", std::span<const std::uint8_t>(data, size));
    if (!read) {
        fuzz::Require(!read.error.empty(), "a refused file says why");
        return 0;
    }
    // The clip is reached only after a refusal has returned above. What is compared is the decoded
    // clip, not the bytes of the two files.
    const std::vector<std::uint8_t> written = EncodeWav(*read.clip);
    const WavResult again = ParseWav("fuzz", written);
    // Testing the result first keeps a refused second read from reaching its clip. The
    // four-iterator form of equal also fails when the sample counts differ.
    fuzz::Require(again && again.clip->Channels() == read.clip->Channels() &&
                      again.clip->SampleRate() == read.clip->SampleRate() &&
                      std::equal(again.clip->Samples().begin(), again.clip->Samples().end(),
                                 read.clip->Samples().begin(), read.clip->Samples().end()),
                  "a clip that was read is written and read back the same");
    return 0;
}
