// The stored text of one tray piece, as the tray reads it back and checks it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "rules/BlockPattern.h"

namespace octo {
namespace {

// Each fixed transform and the one that undoes it.
using Transform = void (BlockPattern::*)();
constexpr std::pair<Transform, Transform> kTransforms[] = {
    {&BlockPattern::HorizontalFlip, &BlockPattern::HorizontalFlip},
    {&BlockPattern::VerticalFlip, &BlockPattern::VerticalFlip},
    {&BlockPattern::Rotate180, &BlockPattern::Rotate180},
    {&BlockPattern::Rotate90, &BlockPattern::Rotate270},
};

// The transforms keep a well-formed pattern well-formed and a drawable one drawable.
void CheckTransforms(const BlockPattern& pattern) {
    const bool drawable = !pattern.FindDrawableFault();
    for (const auto& [transform, inverse] : kTransforms) {
        BlockPattern turned = pattern;
        (turned.*transform)();
        fuzz::Require(!turned.FindFault(), "a transform keeps a pattern well-formed");
        fuzz::Require(!drawable || !turned.FindDrawableFault(), "a transform keeps a shape drawable");
        (turned.*inverse)();
        fuzz::Require(turned == pattern, "a transform is undone by its inverse");
    }
}

}  // namespace
}  // namespace octo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    LogCapture log;
    const std::optional<BlockPattern> pattern = BlockPattern::Parse(fuzz::Text(data, size));
    if (!pattern) {
        fuzz::Require(log.Contains(LogLevel::Error, "BlockPattern.Parse: "), "a refused text is logged");
        return 0;
    }
    fuzz::Require(!pattern->FindFault(), "a pattern that reads is well-formed");
    fuzz::Require(BlockPattern::Parse(pattern->ToString()) == pattern,
                  "a pattern reads back as it is written");
    // The check of a saved tray piece meets whatever reads.
    pattern->FindStoredFault({8, 8});
    CheckTransforms(*pattern);
    return 0;
}
