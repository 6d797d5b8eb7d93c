// The preferences file, as the store loads it at start and writes it back on a save.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace octo {
namespace {

constexpr const char* kProbeKey = "fuzz-probe-";

// A store on a text, and the storage that holds it.
struct Loaded {
    explicit Loaded(std::string text) {
        auto memory = std::make_unique<MemoryPrefsStorage>(std::move(text));
        storage = memory.get();
        store = std::make_unique<PrefsStore>(std::move(memory));
    }

    MemoryPrefsStorage* storage;
    std::unique_ptr<PrefsStore> store;
};

}  // namespace
}  // namespace octo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    LogCapture log;
    Loaded first{std::string(fuzz::Text(data, size))};
    const std::string entries = first.store->Serialize();
    // Damage costs only what is damaged, and the text as it was is kept aside.
    fuzz::Require(
        first.storage->AsideTexts().empty() || first.storage->AsideTexts().back() == fuzz::Text(data, size),
        "a damaged text is kept aside as it was");
    // A change taken back still makes the next save write every entry.
    if (!first.store->HasKey(kProbeKey)) {
        first.store->SetInt(kProbeKey, 1);
        first.store->DeleteKey(kProbeKey);
        fuzz::Require(first.store->Save(), "a store in memory saves");
        fuzz::Require(first.storage->Text() == entries, "a save writes what the store holds");
    }
    Loaded second{entries};
    fuzz::Require(second.storage->AsideTexts().empty(), "a saved text is never damaged");
    fuzz::Require(second.store->Serialize() == entries, "a saved store reads back the same");
    return 0;
}
