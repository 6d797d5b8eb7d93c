/*
 * Checks PrefsStore in three stages: typed reads and writes, the dirty flag and saves over a
 * memory storage, and loads and saves of a real prefs.json in a scratch folder. A store loads its
 * storage while it is constructed, so the file tests first put a file in place, then build a
 * store, change and save it, and often build a second store to see what reached the disk. Problems
 * surface as log lines, so a LogCapture must exist before the store whose loading it watches. The
 * global allocation operators are replaced for the whole test program, to let one test count
 * allocations. RecordedFiles wraps the real file calls to note their order and to fail a chosen
 * one.
 */
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/prefs/FilePrefsStorage.h"
#include "platform/prefs/PrefsStorage.h"
#include "support/ScratchFolder.h"
#include "support/SpecialFile.h"

// Counts heap allocations while a test asks for it, to hold the store to its promise that frame-time reads
// do not allocate.
namespace {
// Switched on just around the reads being measured. Both variables are atomic because operator new
// can be called from different threads.
std::atomic<bool> countingAllocations{false};
std::atomic<int> allocationCount{0};
}  // namespace

// Kept out of line: when GCC inlines a replaced pair it warns that free() meets memory from operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough, as the counter guards no other data.
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocationCount.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would look like exhausted memory here, while new must give
    // a real pointer even for size 0; hence at least one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    // Plain new reports failure by throwing and must not return null.
    throw std::bad_alloc();
}
// Must stay paired with the malloc above: the library's own delete could not be relied on to take
// that memory.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
// The sized form is called where the compiler knows the size; free has no need of it.
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The library's temporary buffers come from the nothrow form: it must pair with the delete above.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Reports failure by returning null instead of throwing. Allocations made through this form
    // are not counted.
    return std::malloc(size == 0 ? 1 : size);
}
// Called when a constructor throws inside a nothrow new expression.
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace octo {
namespace {

namespace fs = std::filesystem;

// Longer than any short-string buffer, so building a std::string from it would have to allocate.
constexpr std::string_view kLongKey = "settings.audio.music_volume_for_the_main_menu";

// Gives the bytes untranslated. A file that cannot be opened reads as an empty string, so a test
// that must tell the two apart has to check that the file is there.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. It creates the file but not its folder.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names parameterised cases after their table row.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& test) {
    // GoogleTest accepts letters, digits and underscores here and wants each name once per table,
    // so the rows' names must keep to that.
    return test.param.name;
}

// Directory order is unspecified; the set sorts the names, so a test can compare the exact content
// of a folder. Subfolders are named but not entered.
std::set<std::string> FileNames(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A store over memory that the test can still look into.
struct MemoryStore {
    // Relies on storage being declared before store: members are initialised in that order, so
    // owned.get() runs before the move empties owned.
    explicit MemoryStore(std::unique_ptr<MemoryPrefsStorage> owned = std::make_unique<MemoryPrefsStorage>())
        : storage(owned.get()), store(std::move(owned)) {}
    // Not owned: the store below owns the storage, and this pointer is good for as long as the
    // store is.
    MemoryPrefsStorage* storage;
    PrefsStore store;
};

// ---------------------------------------------------------------------------------------------------------
// Typed entries

TEST(PrefsTypedTest, MissingKeysGiveTheDefaultGiven) {
    PrefsStore store = PrefsStore::InMemory();
    EXPECT_EQ(store.GetInt("a", 7), 7);
    EXPECT_EQ(store.GetFloat("a", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("a", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("a"));
}

TEST(PrefsTypedTest, ReadsBackEachTypeUnderItsKey) {
    PrefsStore store = PrefsStore::InMemory();
    store.SetInt("level", -42);
    store.SetFloat("volume", 0.75f);
    store.SetString("name", "octo");
    EXPECT_EQ(store.GetInt("level", 1), -42);
    EXPECT_EQ(store.GetFloat("volume", 1), 0.75f);
    EXPECT_EQ(store.GetString("name", "x"), "octo");
    EXPECT_TRUE(store.HasKey("level"));
    // The start of an existing key is not a match.
    EXPECT_FALSE(store.HasKey("lev"));
}

TEST(PrefsTypedTest, ReadingAsAnotherTypeGivesTheDefault) {
    PrefsStore store = PrefsStore::InMemory();
    store.SetInt("i", 5);
    store.SetFloat("f", 5.5f);
    store.SetString("s", "5");
    // The types are kept strictly apart: even the int 5 is not widened to 5.0 when read as a
    // float.
    EXPECT_EQ(store.GetFloat("i", -1), -1);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1), -1);
}

TEST(PrefsTypedTest, SettingAnotherTypeReplacesTheValueEverywhere) {
    MemoryStore memory;
    PrefsStore& store = memory.store;
    store.SetInt("k", 3);
    store.SetFloat("k", 1.5f);
    store.SetString("k", "now a string");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetFloat("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "now a string");

    ASSERT_TRUE(store.Save());
    auto saved = nlohmann::json::parse(*memory.storage->Text());
    // The two earlier values must have left their groups. A key left in two groups would be
    // reported as damage at the next load.
    EXPECT_TRUE(saved["ints"].empty());
    EXPECT_TRUE(saved["floats"].empty());
    EXPECT_EQ(saved["strings"]["k"], "now a string");
}

TEST(PrefsTypedTest, DeletedKeyIsGone) {
    PrefsStore store = PrefsStore::InMemory();
    store.SetInt("k", 3);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", 9), 9);
}

TEST(PrefsTypedTest, ReadsDoNotAllocate) {
    PrefsStore store = PrefsStore::InMemory();
    // Setting may allocate, so both values are stored before the counting starts.
    store.SetInt(kLongKey, 1);
    store.SetString("short", "tiny");
    allocationCount = 0;
    countingAllocations = true;
    // The key holds the int 1, and reading it as a float gives the default 2, which makes the
    // total of 3 checked below.
    int total = store.GetInt(kLongKey) + static_cast<int>(store.GetFloat(kLongKey, 2));
    bool found = store.HasKey(kLongKey) && !store.HasKey("settings.audio.missing_key_that_is_long");
    // GetString returns a string of its own, so "tiny" has to be short enough for the string's
    // internal buffer; a long text would allocate for the copy.
    std::string text = store.GetString("short");
    // Counting ends before the checks, since the test library may allocate while it evaluates
    // them.
    countingAllocations = false;
    EXPECT_EQ(allocationCount.load(), 0);
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(found);
    EXPECT_EQ(text, "tiny");
}

// JSON has no way to write NaN or an infinity. A number saved in spite of that would come back as
// a bad entry, so the store turns it away when it is set.
class PrefsNonFiniteFloatTest : public testing::TestWithParam<float> {};

TEST_P(PrefsNonFiniteFloatTest, IsRefusedAndTheFileStaysLoadable) {
    LogCapture capture;
    MemoryStore memory;
    memory.store.SetFloat("f", 1.25f);
    // Saving first leaves the store clean, so the flag checked below shows whether the refused
    // value changed anything.
    ASSERT_TRUE(memory.store.Save());
    memory.store.SetFloat("f", GetParam());
    EXPECT_EQ(memory.store.GetFloat("f"), 1.25f);
    EXPECT_FALSE(memory.store.IsDirty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"f\""));
}

INSTANTIATE_TEST_SUITE_P(Values, PrefsNonFiniteFloatTest,
                         testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity()));

// ---------------------------------------------------------------------------------------------------------
// Dirty state and saving, in memory

TEST(PrefsSaveTest, SaveWithoutChangesWritesNothing) {
    // The text lacks two of the groups that a save writes. Finding it unchanged at the end
    // therefore shows that it was not even rewritten with equal values.
    MemoryStore memory(std::make_unique<MemoryPrefsStorage>(R"({"ints":{"a":1}})"));
    EXPECT_FALSE(memory.store.IsDirty());
    EXPECT_TRUE(memory.store.Save());
    EXPECT_EQ(memory.storage->WriteCount(), 0);
    EXPECT_EQ(*memory.storage->Text(), R"({"ints":{"a":1}})");
}

TEST(PrefsSaveTest, SaveWritesOnceAndCleans) {
    MemoryStore memory;
    memory.store.SetInt("a", 1);
    EXPECT_TRUE(memory.store.IsDirty());
    EXPECT_TRUE(memory.store.Save());
    EXPECT_FALSE(memory.store.IsDirty());
    // With nothing to write, Save still reports success.
    EXPECT_TRUE(memory.store.Save());
    EXPECT_EQ(memory.storage->WriteCount(), 1);
}

TEST(PrefsSaveTest, SavedTextLoadsIntoANewStore) {
    MemoryStore memory;
    memory.store.SetInt("i", 1);
    memory.store.SetFloat("f", 0.5f);
    memory.store.SetString("s", "x");
    ASSERT_TRUE(memory.store.Save());
    // Checked with ASSERT because the next line dereferences the text.
    ASSERT_TRUE(memory.storage->Text().has_value());

    PrefsStore reloaded(std::make_unique<MemoryPrefsStorage>(*memory.storage->Text()));
    EXPECT_EQ(reloaded.GetInt("i"), 1);
    EXPECT_EQ(reloaded.GetFloat("f"), 0.5f);
    EXPECT_EQ(reloaded.GetString("s"), "x");
}

TEST(PrefsSaveTest, WrittenTextHasTheThreeGroups) {
    MemoryStore memory;
    memory.store.SetInt("i", 1);
    ASSERT_TRUE(memory.store.Save());
    auto saved = nlohmann::json::parse(*memory.storage->Text());
    // Groups without entries are written too, as empty objects.
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"ints":{"i":1},"floats":{},"strings":{}})"));
}

// A newer game may add a group of its own: this one keeps it, as it was, when it saves.
TEST(PrefsSaveTest, AGroupThisGameDoesNotKnowIsWrittenBackAsItWasRead) {
    // Holds two unknown members of different shape, an object and a bare number, so the store may
    // not assume that everything at the top level is a group.
    MemoryStore memory(
        std::make_unique<MemoryPrefsStorage>(R"({"ints":{"a":1},"cloud":{"token":"x","at":[1,2]},"v":3})"));
    EXPECT_EQ(memory.store.GetInt("a", 0), 1);
    memory.store.SetInt("b", 2);
    ASSERT_TRUE(memory.store.Save());
    auto saved = nlohmann::json::parse(*memory.storage->Text());
    // The comparison is between parsed values, so the order of the members in the written text is
    // free.
    EXPECT_EQ(
        saved,
        nlohmann::json::parse(
            R"({"ints":{"a":1,"b":2},"floats":{},"strings":{},"cloud":{"token":"x","at":[1,2]},"v":3})"));
}

// One call on a store that holds the int "i" = 1, the float "f" = 0 and the string "s" = "x", all
// saved, and whether that call should make it dirty.
struct ChangeCase {
    const char* name;
    std::function<void(PrefsStore&)> change;
    bool marksDirty;
    // GoogleTest finds this by its name and prints the row's name in place of the raw bytes of the
    // struct.
    friend void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.name; }
};

class PrefsChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(PrefsChangeTest, MarksDirtyOnlyWhenSomethingChanged) {
    MemoryStore memory;
    memory.store.SetInt("i", 1);
    memory.store.SetFloat("f", 0.0f);
    memory.store.SetString("s", "x");
    // The setup itself makes the store dirty; only after this save does the flag speak for the
    // call under test.
    ASSERT_TRUE(memory.store.Save());
    GetParam().change(memory.store);
    EXPECT_EQ(memory.store.IsDirty(), GetParam().marksDirty);
}

// NegativeZero is the subtle row: -0.0f == 0.0f is true, so a store comparing with == would lose
// the change. SameNumberOtherType counts as a change because the key moves from the ints to the
// floats. NewKey stores 0, which is also what a missing key might read as, and still has to be
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsChangeTest,
    testing::Values(ChangeCase{"NewKey", [](PrefsStore& s) { s.SetInt("new", 0); }, true},
                    ChangeCase{"OtherInt", [](PrefsStore& s) { s.SetInt("i", 2); }, true},
                    ChangeCase{"OtherFloat", [](PrefsStore& s) { s.SetFloat("f", 0.25f); }, true},
                    ChangeCase{"NegativeZero", [](PrefsStore& s) { s.SetFloat("f", -0.0f); }, true},
                    ChangeCase{"OtherString", [](PrefsStore& s) { s.SetString("s", "y"); }, true},
                    ChangeCase{"SameNumberOtherType", [](PrefsStore& s) { s.SetFloat("i", 1.0f); }, true},
                    ChangeCase{"DeleteExisting", [](PrefsStore& s) { s.DeleteKey("s"); }, true},
                    ChangeCase{"SameInt", [](PrefsStore& s) { s.SetInt("i", 1); }, false},
                    ChangeCase{"SameFloat", [](PrefsStore& s) { s.SetFloat("f", 0.0f); }, false},
                    ChangeCase{"SameString", [](PrefsStore& s) { s.SetString("s", "x"); }, false},
                    ChangeCase{"DeleteMissing", [](PrefsStore& s) { s.DeleteKey("none"); }, false},
                    ChangeCase{"Reads", [](PrefsStore& s) { (void)(s.GetInt("i") + s.HasKey("x")); }, false}),
    CaseName<ChangeCase>);

// A failure run lasts from the first failed save to the next one that succeeds. The store can be
// saved often, so repeating the message for each attempt would flood the log.
TEST(PrefsSaveTest, FailedWriteKeepsChangesDirtyAndLogsOncePerFailureRun) {
    LogCapture capture;
    MemoryStore memory;
    memory.storage->SetWritesFail(true);
    memory.store.SetInt("a", 1);

    EXPECT_FALSE(memory.store.Save());
    EXPECT_TRUE(memory.store.IsDirty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, memory.storage->Location()));
    EXPECT_FALSE(memory.store.Save());
    // Two saves have failed by now, but the second one added no line.
    EXPECT_EQ(capture.Lines().size(), 1u);

    memory.storage->SetWritesFail(false);
    EXPECT_TRUE(memory.store.Save());
    EXPECT_FALSE(memory.store.IsDirty());
    // The value set before the failures was still waiting in the store and went out with the first
    // save that worked.
    EXPECT_EQ(nlohmann::json::parse(*memory.storage->Text())["ints"]["a"], 1);

    memory.storage->SetWritesFail(true);
    memory.store.SetInt("a", 2);
    EXPECT_FALSE(memory.store.Save());
    // The save that worked ended the first run, so this failure is reported anew and brings the
    // lines to two.
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(PrefsSaveTest, StringsThatAreNotUtf8StillSave) {
    MemoryStore memory;
    // The byte 0xFF cannot occur in UTF-8, and the JSON library throws on such text unless told
    // how to handle it.
    memory.store.SetString("s", "bad \xff byte");
    ASSERT_TRUE(memory.store.Save());
    PrefsStore reloaded(std::make_unique<MemoryPrefsStorage>(*memory.storage->Text()));
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. One bad byte became one
    // replacement, and the text around it is intact.
    EXPECT_EQ(reloaded.GetString("s"), "bad \xEF\xBF\xBD byte");
}

// ---------------------------------------------------------------------------------------------------------
// Files

class PrefsFileTest : public testing::Test {
protected:
    // The name the storage gives its file. Tests use it to put something in place before a store
    // is built.
    fs::path Prefs() const { return directory_ / "prefs.json"; }

    // Must stay declared before directory_, which takes its path from it while the fixture is
    // built.
    test::ScratchFolder folder_{"prefs"};
    const fs::path directory_ = folder_.Path();
};

TEST_F(PrefsFileTest, MemoryStoreNeverTouchesTheDisk) {
    fs::path previous = fs::current_path();
    // A store that wrote to a relative path would leave its file in the current folder, so an
    // empty scratch folder is made the current one.
    fs::current_path(directory_);
    {
        PrefsStore store = PrefsStore::InMemory();
        store.SetInt("a", 1);
        EXPECT_TRUE(store.Save());
    }
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(previous);
    EXPECT_TRUE(FileNames(directory_).empty());
}

TEST_F(PrefsFileTest, MissingFileIsAnEmptyStoreWithoutErrors) {
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(capture.Lines().empty());
    // Loading alone does not create the file; that waits for a save.
    EXPECT_TRUE(FileNames(directory_).empty());
}

TEST_F(PrefsFileTest, RoundTripsIntsFloatsAndStringsExactly) {
    // Includes both ends of the int range, where a detour through a float would lose digits.
    const std::vector<int> ints = {0, -1, 1, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    // Values that a shortened decimal form would spoil: 0.1f and a third have no exact short form,
    // 16777217 is 2^24 + 1 and already rounds to 16777216 as a float, and the last rows are the
    // largest, the lowest, the smallest normal and the smallest denormal float.
    const std::vector<float> floats = {0.1f,
                                       1.0f / 3.0f,
                                       -0.0f,
                                       16777217.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min()};
    // Covers what JSON has to escape, characters of two, three and four bytes in UTF-8, and an
    // embedded nul. That last string is given its length of 10 because a C string would end after
    // "nul".
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "say \"hi\"",
                                              "back\\slash",
                                              "line\nbreak\ttab",
                                              "caf\u00e9 \u2713 \U0001F3AE",
                                              std::string("nul\0inside", 10)};
    {
        PrefsStore store = PrefsStore::InDirectory(directory_);
        for (size_t i = 0; i < ints.size(); ++i) {
            store.SetInt("int" + std::to_string(i), ints[i]);
        }
        for (size_t i = 0; i < floats.size(); ++i) {
            store.SetFloat("float" + std::to_string(i), floats[i]);
        }
        for (size_t i = 0; i < strings.size(); ++i) {
            // The text is part of the key as well, so keys pass through the same escaping. The
            // number at the end keeps the keys apart and gives the empty string a key that is not
            // empty.
            store.SetString(strings[i] + "#" + std::to_string(i), strings[i]);
        }
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reloaded = PrefsStore::InDirectory(directory_);
    for (size_t i = 0; i < ints.size(); ++i) {
        // No row holds 12345, so an entry lost on the way shows up as this default.
        EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 12345), ints[i]) << i;
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        float value = reloaded.GetFloat("float" + std::to_string(i), 12345.0f);
        // Compares bits because == would accept 0.0f where -0.0f was stored.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(reloaded.GetString(strings[i] + "#" + std::to_string(i), "missing"), strings[i]) << i;
    }
}

TEST_F(PrefsFileTest, LaterSaveReplacesTheFile) {
    PrefsStore store = PrefsStore::InDirectory(directory_);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    store.SetInt("a", 3);
    store.DeleteKey("b");
    ASSERT_TRUE(store.Save());

    PrefsStore reloaded = PrefsStore::InDirectory(directory_);
    EXPECT_EQ(reloaded.GetInt("a"), 3);
    // A save writes the store's whole state and does not merge it into the old file, or the
    // deleted key would have come back.
    EXPECT_FALSE(reloaded.HasKey("b"));
}

TEST_F(PrefsFileTest, SaveLeavesOnlyTheFileBehind) {
    PrefsStore store = PrefsStore::InDirectory(directory_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    // The temporary file used for writing has been renamed away both times.
    EXPECT_EQ(FileNames(directory_), std::set<std::string>{"prefs.json"});
}

TEST_F(PrefsFileTest, SaveCreatesADataDirectoryThatDoesNotExistYet) {
    LogCapture capture;
    // Two levels are missing, so creating just the last folder would not be enough.
    fs::path nested = directory_ / "not" / "yet";
    PrefsStore store = PrefsStore::InDirectory(nested);
    store.SetString("s", "v");
    ASSERT_TRUE(store.Save());
    // A folder that is not there yet is a normal first start and is not worth a log line.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(FileNames(nested), std::set<std::string>{"prefs.json"});
    EXPECT_EQ(PrefsStore::InDirectory(nested).GetString("s"), "v");
}

TEST_F(PrefsFileTest, DirectoryThatCannotBeCreatedFailsTheSaveWithAnError) {
    // A regular file stands where a parent folder is needed, so the folders below it cannot be
    // created.
    WriteBytes(directory_ / "blocker", "a file where the data directory should be");
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_ / "blocker" / "data");
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    // The message gives the full path of the file that was to be written, though nothing exists
    // there.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (directory_ / "blocker" / "data" / "prefs.json").string()));
}

TEST_F(PrefsFileTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string old = R"({"ints":{"a":1}})";
    WriteBytes(Prefs(), old);
    // A folder that is not empty holds the temporary name: it can neither be removed by a plain
    // remove nor opened for writing, so the save fails before it gets to prefs.json.
    fs::create_directories(directory_ / "prefs.json.tmp" / "occupied");
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, Prefs().string()));
    EXPECT_EQ(ReadBytes(Prefs()), old);
}

TEST_F(PrefsFileTest, APipeLeftUnderTheTemporaryNameDoesNotHoldTheSave) {
    // Opening a pipe for writing waits until somebody reads from it, which here would be for good.
    // The save gets past it by removing what has the temporary name before it opens the file.
    ASSERT_EQ(::mkfifo((directory_ / "prefs.json.tmp").c_str(), 0600), 0);
    PrefsStore store = PrefsStore::InDirectory(directory_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore::InDirectory(directory_).GetInt("a"), 1);
    // The pipe is gone too: a fresh file took its place and was then renamed.
    EXPECT_EQ(FileNames(directory_), std::set<std::string>{"prefs.json"});
}

// The copies of damaged files kept in the directory, oldest first.
std::vector<fs::path> CopiesIn(const fs::path& directory) {
    // Gets its order from the sorted file names, so it relies on the names of later copies sorting
    // after those of earlier ones.
    std::vector<fs::path> copies;
    for (const std::string& name : FileNames(directory)) {
        // The dash matters: a file named just "prefs.json.damaged" is not counted as one of these
        // copies.
        if (name.starts_with("prefs.json.damaged-")) {
            copies.push_back(directory / name);
        }
    }
    return copies;
}

// A text with the entries the damaged-entry table keeps and a newer game's group of arrays nested
// `levels` deep.
std::string NestedGroup(int levels) {
    // With 2 levels the last member reads "newer":[[]], followed by the closing brace.
    return R"({"ints":{"hiscore-":500},"strings":{"keep":"kept"},"newer":)" + std::string(levels, '[') +
           std::string(levels, ']') + "}";
}

// A folder where the file should be, say one the player made, fails the rename: the folder stays as it
// was, and the new text is nowhere, not even under the temporary name.
TEST_F(PrefsFileTest, FailedRenameLeavesWhatHasTheNameAndNoTemporaryFile) {
    PrefsStore store = PrefsStore::InDirectory(directory_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    fs::remove(Prefs());
    // Appears after the store has loaded and saved, so it is the rename that meets the folder, not
    // the loading. Having something in it also keeps it from being removed as an empty folder.
    fs::create_directories(Prefs() / "occupied");
    LogCapture capture;
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not rename the new file over " + Prefs().string()));
    // The new text had been written in full by then, so the temporary file has to be cleared away
    // after the failed rename.
    EXPECT_EQ(FileNames(directory_), std::set<std::string>{"prefs.json"});
    EXPECT_EQ(FileNames(Prefs()), std::set<std::string>{"occupied"});

    fs::remove_all(Prefs());
    // The store stayed dirty, so the same store saves its change as soon as the name is free,
    // without being set again.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore::InDirectory(directory_).GetInt("a"), 2);
}

// The error that the recorder hands out; a test looks for its message in the log to see that the
// cause is passed on.
const std::error_code kDiskFull = std::make_error_code(std::errc::no_space_on_device);

// The real file calls, each written down as it is made, as in "sync prefs.json.tmp". The one named in
// `failing` fails as on a full disk without reaching the disk, except that a failing close still
// releases the file, as fclose does.
class RecordedFiles {
public:
    RecordedFiles() = default;
    // The calls it hands out write into this one.
    RecordedFiles(const RecordedFiles&) = delete;
    // The functions from Operations hold the address of this object, so a copy would go on writing
    // into the original.
    RecordedFiles& operator=(const RecordedFiles&) = delete;

    // Starts from the default operations and replaces them one by one. The functions capture this
    // object, so it must outlive the storage they are given to; the tests declare it before the
    // store for that reason.
    PrefsFileOperations Operations() {
        PrefsFileOperations files;
        files.open = [this](const fs::path& path, std::error_code& error) {
            calls.push_back("open " + path.filename().string());
            std::FILE* file = real_.open(path, error);
            if (file != nullptr) {
                // Later calls are given just the FILE pointer, so the name is remembered here for
                // their lines. A failed open is left out, which keeps the count of open files
                // right.
                names_[file] = path.filename().string();
            }
            return file;
        };
        files.write = [this](std::FILE* file, std::string_view text) {
            // The failing call is written down but does not touch the file; the same pattern
            // serves the sync below.
            return Call("write", names_.at(file)) ? kDiskFull : real_.write(file, text);
        };
        files.sync = [this](std::FILE* file) {
            return Call("sync", names_.at(file)) ? kDiskFull : real_.sync(file);
        };
        files.close = [this](std::FILE* file) {
            const bool fails = Call("close", names_.at(file));
            // Forgotten before the real close, because the C library may hand the same pointer out
            // again for the next file opened.
            names_.erase(file);
            // Closed even when the call is to fail, or the test itself would leak the file it
            // checks for.
            const std::error_code closed = real_.close(file);
            return fails ? kDiskFull : closed;
        };
        files.rename = [this](const fs::path& from, const fs::path& to) {
            // Both names go into the line, since it is the target that tells a damaged copy from
            // the file itself.
            const bool fails = Call("rename", from.filename().string() + " " + to.filename().string());
            return fails ? kDiskFull : real_.rename(from, to);
        };
        files.syncFolder = [this](const fs::path& folder) {
            // Written down directly and not through Call: it has no result to fail with, and a
            // `failing` of "sync" therefore hits the file's sync alone.
            calls.push_back("sync the folder");
            syncedFolders.push_back(folder);
            real_.syncFolder(folder);
        };
        // Has no failing form either, so the clearing up after another failed call still works.
        files.remove = [this](const fs::path& path) {
            calls.push_back("remove " + path.filename().string());
            real_.remove(path);
        };
        return files;
    }

    // Files opened and not closed yet: each one holds a descriptor until the game ends.
    std::size_t OpenFiles() const { return names_.size(); }

    // Compared with the bare name of a call, such as "rename", without the file names. While it is
    // empty, no call fails.
    std::string failing;
    // One list for all files, so the order between two files, such as a copy and prefs.json, can
    // be checked as well.
    std::vector<std::string> calls;
    // Kept apart from the calls, whose line for this step does not say which folder it was.
    std::vector<fs::path> syncedFolders;

private:
    // Writes the call down; true when it is the one to fail.
    bool Call(const std::string& name, const std::string& files) {
        // Written before the outcome is known, so a call that fails is in the list too.
        calls.push_back(name + " " + files);
        return name == failing;
    }

    // Default-constructed, which gives the operations that work on the disk.
    const PrefsFileOperations real_;
    // Holds an entry from a successful open to the close of that file.
    std::map<std::FILE*, std::string> names_;
};

// The calls that put a text on the disk under `target`, through a temporary file named after `file`.
std::vector<std::string> Replacing(const std::string& target, const std::string& file = "prefs.json") {
    // The temporary name comes from the file and not from the target, so a damaged copy is also
    // written through prefs.json.tmp before it gets its own name.
    const std::string temp = file + ".tmp";
    return {"remove " + temp, "open " + temp,  "write " + temp,
            "sync " + temp,   "close " + temp, "rename " + temp + " " + target,
            "sync the folder"};
}

// The bytes are on the disk before the name is: after a power cut, prefs.json and each copy of a damaged
// one hold the old text or the new, never an empty file; and the name is there before the save returns.
TEST_F(PrefsFileTest, EachFileIsSyncedAndClosedBeforeItTakesItsName) {
    // Not JSON at all, so loading has to write a copy and the test sees two files replaced, not
    // one.
    WriteBytes(Prefs(), "damaged");
    RecordedFiles files;
    LogCapture quiet;
    PrefsStore store(std::make_unique<FilePrefsStorage>(directory_, files.Operations()));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());

    const std::vector<fs::path> copies = CopiesIn(directory_);
    ASSERT_EQ(copies.size(), 1u);
    // The copy's name is chosen by the store, so it is read from the folder. Its calls come first
    // because the copy is made during construction, before the save.
    std::vector<std::string> expected = Replacing(copies[0].filename().string());
    const std::vector<std::string> saving = Replacing("prefs.json");
    expected.insert(expected.end(), saving.begin(), saving.end());
    // Comparing the whole list also shows that nothing else was opened, removed or renamed in
    // between.
    EXPECT_EQ(files.calls, expected);
    EXPECT_EQ(ReadBytes(copies[0]), "damaged");
    EXPECT_EQ(PrefsStore::InDirectory(directory_).GetInt("a"), 1);
}

// A linked file is replaced as prefs.json is, beside it, and its own folder is synced.
TEST_F(PrefsFileTest, ALinkedFileIsReplacedBesideItAndItsFolderIsSynced) {
    const fs::path elsewhere = directory_ / "elsewhere";
    fs::create_directories(elsewhere);
    WriteBytes(elsewhere / "mine.json", "{}");
    // A relative link counts from the folder the link is in, so this leads to elsewhere/mine.json.
    fs::create_symlink("elsewhere/mine.json", Prefs());
    RecordedFiles files;
    PrefsStore store(std::make_unique<FilePrefsStorage>(directory_, files.Operations()));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());

    // The temporary file is named after the linked file and stands next to it: a rename works
    // within one file system, and the link may lead to another.
    EXPECT_EQ(files.calls, Replacing("mine.json", "mine.json"));
    // Canonical because the storage follows links to find the real file, and the scratch folder's
    // own path may contain some.
    EXPECT_EQ(files.syncedFolders, std::vector<fs::path>{fs::canonical(elsewhere)});
    EXPECT_EQ(FileNames(elsewhere), std::set<std::string>{"mine.json"});
}

// The call to fail, in the form that RecordedFiles compares it with.
struct FailingCallCase {
    const char* name;
    std::string call;
    friend void PrintTo(const FailingCallCase& row, std::ostream* out) { *out << row.name; }
};

// Covers the steps after the open whose failure is reported back, and asks the same of each: no
// change to the old file and nothing left behind.
class PrefsFailingCallTest : public PrefsFileTest, public testing::WithParamInterface<FailingCallCase> {};

TEST_P(PrefsFailingCallTest, FailsTheSaveAndLeavesOnlyTheOldFile) {
    const std::string old = R"({"ints":{"a":1}})";
    WriteBytes(Prefs(), old);
    RecordedFiles files;
    files.failing = GetParam().call;
    LogCapture capture;
    PrefsStore store(std::make_unique<FilePrefsStorage>(directory_, files.Operations()));
    store.SetInt("a", 2);

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, Prefs().string()));
    // Both the file and the system's reason have to be in the log.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, kDiskFull.message()));
    const auto renames = std::count_if(files.calls.begin(), files.calls.end(),
                                       [](const std::string& call) { return call.starts_with("rename "); });
    // A failed write, sync or close must stop the save before the rename, or an incomplete text
    // would take the name of the good file. In the Rename row the one attempt is there because
    // failed calls are recorded too.
    EXPECT_EQ(renames, GetParam().call == "rename" ? 1 : 0);
    // The file has to be closed on the way out of a failed write or sync as well.
    EXPECT_EQ(files.OpenFiles(), 0u);
    EXPECT_EQ(ReadBytes(Prefs()), old);
    // The temporary file is gone after each of these failures.
    EXPECT_EQ(FileNames(directory_), std::set<std::string>{"prefs.json"});

    // Once the disk works again, the next save writes the changes kept.
    files.failing.clear();
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore::InDirectory(directory_).GetInt("a"), 2);
}

INSTANTIATE_TEST_SUITE_P(Calls, PrefsFailingCallTest,
                         testing::Values(FailingCallCase{"Write", "write"}, FailingCallCase{"Sync", "sync"},
                                         FailingCallCase{"Close", "close"},
                                         FailingCallCase{"Rename", "rename"}),
                         CaseName<FailingCallCase>);

// A text from which nothing can be used, either because it does not parse or because its root is
// not an object.
struct DamagedCase {
    const char* name;
    std::string content;
    friend void PrintTo(const DamagedCase& row, std::ostream* out) { *out << row.name; }
};

// The counterpart of the damaged-entry table below: here the store starts empty, there it keeps
// what is good.
class PrefsDamagedFileTest : public PrefsFileTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamagedFileTest, IsKeptAsACopyAndDefaultsAreUsed) {
    const std::string& content = GetParam().content;
    WriteBytes(Prefs(), content);
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);

    // Several rows do contain an "a" of 1, but a text damaged as a whole gives up none of its
    // entries.
    EXPECT_FALSE(store.HasKey("a"));
    const std::vector<fs::path> copies = CopiesIn(directory_);
    // Just building the store has made the copy; no save was needed.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), content);
    // These four checks together want the log to say which file was damaged, that a copy was kept
    // and where, and what the game goes on with.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, Prefs().string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "kept a copy"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, copies[0].string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "defaults"));

    // The next save replaces the damaged file; the copy stays.
    ASSERT_TRUE(store.Save());
    // Drops the lines of the first load, so that the empty log below speaks for the second one
    // alone.
    capture.Clear();
    PrefsStore reloaded = PrefsStore::InDirectory(directory_);
    // Nothing was set before the save, and still the file now loads without complaint: a store
    // that met damage writes itself out even without a change.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(ReadBytes(copies[0]), content);
    EXPECT_EQ(CopiesIn(directory_), copies);
}

// Three kinds of damage: texts that break off, go on after the end or are no JSON at all; sound
// JSON whose root is an array, a number or null; and a number beyond a double outside of any
// group. The row of binary bytes contains a nul and so gives its length of 4.
INSTANTIATE_TEST_SUITE_P(Contents, PrefsDamagedFileTest,
                         testing::Values(DamagedCase{"Garbage", "this is not json"}, DamagedCase{"Empty", ""},
                                         DamagedCase{"BinaryBytes", std::string("\xff\xfe\x00{", 4)},
                                         DamagedCase{"Truncated", R"({"ints":{"a":1},"strings":{"s":"ab)"},
                                         DamagedCase{"TrailingGarbage", R"({"ints":{"a":1}} x)"},
                                         DamagedCase{"ArrayRoot", R"([{"ints":{"a":1}}])"},
                                         DamagedCase{"NumberRoot", "42"}, DamagedCase{"NullRoot", "null"},
                                         DamagedCase{"NumberOutOfRangeRoot", "1e400"},
                                         DamagedCase{"ArrayRootOutOfRange", R"([{"ints":{"a":1e400}}])"}),
                         CaseName<DamagedCase>);

// One bad entry costs that entry only: the high score and the rest stay.
struct DamagedEntryCase {
    // Each row has to hold the int "hiscore-" of 500 and the string "keep", and its damage must
    // sit under "bad" or in something the test does not read.
    const char* name;
    std::string content;
    // Words of the error line that names what was left out.
    std::string said;
    friend void PrintTo(const DamagedEntryCase& row, std::ostream* out) { *out << row.name; }
};

// The copy of the whole file is still wanted, because the next save drops the damaged part for
// good.
class PrefsDamagedEntryTest : public PrefsFileTest, public testing::WithParamInterface<DamagedEntryCase> {};

TEST_P(PrefsDamagedEntryTest, IsLeftOutAndTheOtherEntriesAreKept) {
    const DamagedEntryCase& c = GetParam();
    WriteBytes(Prefs(), c.content);
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);

    EXPECT_EQ(store.GetInt("hiscore-"), 500);
    EXPECT_EQ(store.GetString("keep"), "kept");
    // Holds for a key given twice as well: neither the first value nor the second is kept.
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.said));
    const std::vector<fs::path> copies = CopiesIn(directory_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), c.content);

    ASSERT_TRUE(store.Save());
    PrefsStore reloaded = PrefsStore::InDirectory(directory_);
    EXPECT_EQ(reloaded.GetInt("hiscore-"), 500);
    EXPECT_EQ(reloaded.GetString("keep"), "kept");
    // The second load made no further copy, so the saved file no longer has the damage.
    EXPECT_EQ(CopiesIn(directory_), copies);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsDamagedEntryTest,
    testing::Values(
        DamagedEntryCase{"BoolForAnInt", R"({"ints":{"hiscore-":500,"bad":true},"strings":{"keep":"kept"}})",
                         R"("ints" has a bad value for "bad")"},
        DamagedEntryCase{"StringForAnInt", R"({"ints":{"bad":"x","hiscore-":500},"strings":{"keep":"kept"}})",
                         R"("ints" has a bad value for "bad")"},
        DamagedEntryCase{"FractionForAnInt",
                         R"({"ints":{"hiscore-":500,"bad":1.5},"strings":{"keep":"kept"}})", "\"bad\""},
        DamagedEntryCase{"IntAboveRange",
                         R"({"ints":{"hiscore-":500,"bad":2147483648},"strings":{"keep":"kept"}})",
                         "\"bad\""},
        DamagedEntryCase{"IntBelowRange",
                         R"({"ints":{"hiscore-":500,"bad":-2147483649},"strings":{"keep":"kept"}})",
                         "\"bad\""},
        DamagedEntryCase{"IntHugeUnsigned",
                         R"({"ints":{"hiscore-":500,"bad":18446744073709551615},"strings":{"keep":"kept"}})",
                         "\"bad\""},
        DamagedEntryCase{"FloatIsString",
                         R"({"ints":{"hiscore-":500},"floats":{"bad":"1.5"},"strings":{"keep":"kept"}})",
                         R"("floats" has a bad value for "bad")"},
        DamagedEntryCase{"FloatIsNull",
                         R"({"ints":{"hiscore-":500},"floats":{"bad":null},"strings":{"keep":"kept"}})",
                         "\"bad\""},
        DamagedEntryCase{"FloatBeyondFloatRange",
                         R"({"ints":{"hiscore-":500},"floats":{"bad":1e300},"strings":{"keep":"kept"}})",
                         "\"bad\""},
        DamagedEntryCase{"StringIsNumber", R"({"ints":{"hiscore-":500},"strings":{"bad":5,"keep":"kept"}})",
                         R"("strings" has a bad value for "bad")"},
        DamagedEntryCase{"StringIsObject", R"({"ints":{"hiscore-":500},"strings":{"keep":"kept","bad":{}}})",
                         "\"bad\""},
        DamagedEntryCase{"GroupIsArray",
                         R"({"ints":{"hiscore-":500},"floats":[1,2],"strings":{"keep":"kept"}})",
                         R"("floats" is not an object)"},
        DamagedEntryCase{"GroupIsNumber", R"({"ints":{"hiscore-":500},"floats":3,"strings":{"keep":"kept"}})",
                         R"("floats" is not an object)"},
        // The parser alone refuses the whole text for each of these.
        DamagedEntryCase{"IntOverflowsDouble",
                         R"({"ints":{"hiscore-":500,"lose-count-":3,"bad":1e400},"strings":{"keep":"kept"}})",
                         R"("ints" has a number out of range for "bad"; left it out)"},
        DamagedEntryCase{"IntOverflowsDoubleBelow",
                         R"({"ints":{"bad":-1e400,"hiscore-":500},"strings":{"keep":"kept"}})",
                         R"("ints" has a number out of range for "bad")"},
        DamagedEntryCase{"FloatOverflowsDoubleBelow",
                         R"({"ints":{"hiscore-":500},"floats":{"bad":-1e400},"strings":{"keep":"kept"}})",
                         R"("floats" has a number out of range for "bad")"},
        DamagedEntryCase{"StringOverflowsDoubleBelow",
                         R"({"ints":{"hiscore-":500},"strings":{"keep":"kept","bad":-1e400}})",
                         R"("strings" has a number out of range for "bad")"},
        DamagedEntryCase{
            "IntOfMoreDigitsThanADouble",
            R"({"ints":{"hiscore-":500,"bad":)" + std::string(400, '9') + R"(},"strings":{"keep":"kept"}})",
            R"("ints" has a number out of range for "bad")"},
        DamagedEntryCase{"NumberOutOfRangeInAnArray",
                         R"({"ints":{"hiscore-":500},"strings":{"keep":"kept","bad":[1,-1e400]}})",
                         R"("strings" has a number out of range for "bad")"},
        DamagedEntryCase{"GroupOutOfRange",
                         R"({"ints":{"hiscore-":500},"floats":1e400,"strings":{"keep":"kept"}})",
                         R"(the file has a number out of range for "floats")"},
        DamagedEntryCase{
            "NumberOutOfRangeInANewerGroup",
            R"({"ints":{"hiscore-":500},"later":{"deeper":{"bad":1e400}},"strings":{"keep":"kept"}})",
            R"("later"."deeper" has a number out of range for "bad")"},
        DamagedEntryCase{"LoneHighSurrogate",
                         R"({"ints":{"hiscore-":500},"strings":{"bad":"a\ud800","keep":"kept"}})",
                         R"("strings" has a string that cannot be read for "bad"; left it out)"},
        DamagedEntryCase{"LoneLowSurrogate",
                         R"({"ints":{"hiscore-":500},"strings":{"keep":"kept","bad":"\udc00"}})",
                         R"("strings" has a string that cannot be read)"},
        DamagedEntryCase{"HighSurrogateBeforeAnotherHigh",
                         R"({"ints":{"hiscore-":500},"strings":{"keep":"kept","bad":"\ud83d\ud83d"}})",
                         R"("strings" has a string that cannot be read)"},
        DamagedEntryCase{"LoneSurrogateInAnInt",
                         R"({"ints":{"hiscore-":500,"bad":"\ud800"},"strings":{"keep":"kept"}})",
                         R"("ints" has a string that cannot be read for "bad")"},
        DamagedEntryCase{"LoneSurrogateInAKey",
                         R"({"ints":{"hiscore-":500,"b\ud800":1},"strings":{"keep":"kept"}})",
                         R"("ints" has a key that cannot be read for "b\ud800")"},
        DamagedEntryCase{"ByteThatIsNotUtf8",
                         "{\"ints\":{\"hiscore-\":500},\"strings\":{\"keep\":\"kept\",\"bad\":\"\xff\"}}",
                         R"("strings" has a string that cannot be read for "bad")"},
        DamagedEntryCase{"KeyTwiceInAGroup",
                         R"({"ints":{"bad":1,"hiscore-":500,"bad":2},"strings":{"keep":"kept"}})",
                         R"("ints" has a second value for "bad"; left it out)"},
        DamagedEntryCase{"KeyTwiceInANewerGroup",
                         R"({"ints":{"hiscore-":500},"later":{"bad":1,"bad":2},"strings":{"keep":"kept"}})",
                         R"("later" has a second value for "bad")"}),
    CaseName<DamagedEntryCase>);

// A key in more than one group keeps one value: the first of an int, a float and a string, so that the
// best, an int, survives a copy of it in another group.
struct TwoGroupsCase {
    // The kept member names the group whose value wins. The check runs on the loaded store and
    // again on the reloaded one.
    const char* name;
    std::string content;
    std::string kept;
    std::function<void(const PrefsStore&)> check;
    friend void PrintTo(const TwoGroupsCase& row, std::ostream* out) { *out << row.name; }
};

// The file parses and each value fits its group; the damage is just that one key answers to two
// types, while a store holds one value per key.
class PrefsKeyInTwoGroupsTest : public PrefsFileTest, public testing::WithParamInterface<TwoGroupsCase> {};

TEST_P(PrefsKeyInTwoGroupsTest, KeepsOneValueAndACopyOfTheFile) {
    const TwoGroupsCase& c = GetParam();
    WriteBytes(Prefs(), c.content);
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    c.check(store);
    EXPECT_EQ(store.GetString("keep"), "kept");
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error, "\"hiscore-\" is in more than one group; kept the one in \"" + c.kept + "\""));
    const std::vector<fs::path> copies = CopiesIn(directory_);
    ASSERT_EQ(copies.size(), 1u);
    // The values that lost are in the copy alone, so it has to be the file as it was.
    EXPECT_EQ(ReadBytes(copies[0]), c.content);

    ASSERT_TRUE(store.Save());
    capture.Clear();
    PrefsStore reloaded = PrefsStore::InDirectory(directory_);
    // A silent second load shows that the save wrote the key into one group.
    EXPECT_TRUE(capture.Lines().empty());
    c.check(reloaded);
}

// StringBeforeInt turns the order in the file around: the type decides, not which value comes
// first. AllThree shows the int winning over both others.
INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsKeyInTwoGroupsTest,
    testing::Values(
        TwoGroupsCase{"IntAndString",
                      R"({"ints":{"hiscore-":5000},"strings":{"hiscore-":"x","keep":"kept"}})", "ints",
                      [](const PrefsStore& s) { EXPECT_EQ(s.GetInt("hiscore-"), 5000); }},
        TwoGroupsCase{"StringBeforeInt",
                      R"({"strings":{"keep":"kept","hiscore-":"x"},"ints":{"hiscore-":5000}})", "ints",
                      [](const PrefsStore& s) { EXPECT_EQ(s.GetInt("hiscore-"), 5000); }},
        TwoGroupsCase{"FloatAndString",
                      R"({"floats":{"hiscore-":2.5},"strings":{"hiscore-":"x","keep":"kept"}})", "floats",
                      [](const PrefsStore& s) { EXPECT_EQ(s.GetFloat("hiscore-"), 2.5f); }},
        TwoGroupsCase{
            "AllThree",
            R"({"ints":{"hiscore-":5000},"floats":{"hiscore-":2.5},"strings":{"hiscore-":"x","keep":"kept"}})",
            "ints", [](const PrefsStore& s) { EXPECT_EQ(s.GetInt("hiscore-"), 5000); }}),
    CaseName<TwoGroupsCase>);

TEST_F(PrefsFileTest, EachDamagedFileIsKeptUnderItsOwnNameAndOnlyTheMostRecentStay) {
    // Lacks the dash and number of today's copies. It is there to show that the clearing of old
    // copies passes it by.
    WriteBytes(directory_ / "prefs.json.damaged", "a copy from an older game");
    LogCapture quiet;
    std::vector<std::string> damages;
    // Seven damaged files against a limit of five copies, so damages 0 and 1 have to go and 2 to 6
    // stay.
    for (int i = 0; i < 7; ++i) {
        damages.push_back("damage " + std::to_string(i));
        WriteBytes(Prefs(), damages.back());
        PrefsStore store = PrefsStore::InDirectory(directory_);
        ASSERT_TRUE(store.Save());
    }
    std::vector<std::string> kept;
    for (const fs::path& copy : CopiesIn(directory_)) {
        kept.push_back(ReadBytes(copy));
    }
    // Compares the order too, so the names of the copies must sort by age even when the files are
    // made in quick succession.
    EXPECT_EQ(kept, std::vector<std::string>(damages.end() - 5, damages.end()));
    EXPECT_EQ(ReadBytes(directory_ / "prefs.json.damaged"), "a copy from an older game");
}

TEST_F(PrefsFileTest, DamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    // Blocks the temporary name. Copies are written through it as well, so this keeps the damaged
    // file from being put aside.
    fs::create_directories(directory_ / "prefs.json.tmp" / "occupied");
    const std::string damaged = R"({"ints":{"hiscore-":500,"bad":true}})";
    WriteBytes(Prefs(), damaged);
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    // The good entry is used even though no copy could be made.
    EXPECT_EQ(store.GetInt("hiscore-"), 500);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, Prefs().string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be kept aside"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "kept a copy"));

    store.SetInt("a", 1);
    // Writing now would destroy the only place where the damaged entry still exists, so the save
    // is refused and the game goes on with the values in memory.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(ReadBytes(Prefs()), damaged);
    EXPECT_EQ(FileNames(directory_), (std::set<std::string>{"prefs.json", "prefs.json.tmp"}));
}

TEST_F(PrefsFileTest, UnreadableFileIsLeftAloneAndDefaultsAreUsed) {
    // Here the folder is in place before the store loads, so the store knows from the start that
    // the name is not its own to write.
    fs::create_directories(Prefs() / "occupied");
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, Prefs().string()));
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(fs::is_directory(Prefs() / "occupied"));
    // The save gave up before making a temporary file.
    EXPECT_EQ(FileNames(directory_), std::set<std::string>{"prefs.json"});
}

class PrefsSpecialFileTest : public PrefsFileTest,
                             public testing::WithParamInterface<test::SpecialFileCase> {};

// Something other than a file of ours: the store starts from the defaults at once (a pipe held the start,
// /dev/zero was read until the memory ran out), and never saves over it, since it may be the player's.
TEST_P(PrefsSpecialFileTest, GivesTheDefaultsAndIsLeftAsItWas) {
    test::MakeSpecialFile(GetParam().kind, Prefs(), kTextFileLimit);
    // symlink_status looks at the entry itself and does not follow a link, so a link swapped for a
    // file would be noticed.
    const fs::file_status before = fs::symlink_status(Prefs());
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    EXPECT_FALSE(store.HasKey("a"));
    // The problem follows the path directly, so the text has to read as one sentence with it.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, Prefs().string() + " " + GetParam().problem));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "defaults"));

    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    // The store still works as a store in memory.
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(fs::symlink_status(Prefs()).type(), before.type());
    // A size is a fair check for this kind alone: one byte above the limit, as it was made.
    // Truncating the file would keep its type and go unnoticed above.
    if (GetParam().kind == test::SpecialFile::OneByteTooLarge) {
        EXPECT_EQ(fs::file_size(Prefs()), kTextFileLimit + 1);
    }
    EXPECT_EQ(FileNames(directory_), std::set<std::string>{"prefs.json"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsSpecialFileTest,
                         testing::ValuesIn(test::SpecialFileCases("is larger than 1 MiB")),
                         CaseName<test::SpecialFileCase>);

// prefs.json as a link the player made, to a file somewhere of theirs: each save writes that file and keeps
// the link.
struct LinkCase {
    // Two links may lead to the same file by different ways, so a row gives both the file and the
    // wording of the link.
    const char* name;
    // Where the file is, under the scratch folder, and what the link says.
    const char* target;
    // Makes whatever links are needed on the way and returns what prefs.json itself should say.
    std::function<fs::path(const fs::path& directory, const fs::path& target)> link;
    friend void PrintTo(const LinkCase& row, std::ostream* out) { *out << row.name; }
};

class PrefsLinkTest : public PrefsFileTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(PrefsLinkTest, SavesReplaceTheLinkedFileAndKeepTheLink) {
    const fs::path target = directory_ / GetParam().target;
    fs::create_directories(target.parent_path());
    WriteBytes(target, R"({"ints":{"hiscore-":500}})");
    // Runs after the target's folder exists but before the link to it is made, so a row can still
    // add links in between.
    const fs::path says = GetParam().link(directory_, target);
    fs::create_symlink(says, Prefs());

    PrefsStore store = PrefsStore::InDirectory(directory_);
    EXPECT_EQ(store.GetInt("hiscore-"), 500);
    store.SetInt("hiscore-", 900);
    ASSERT_TRUE(store.Save());
    // The second save shows that the first one left a link that still leads to the file; with the
    // link replaced, this change would miss the target.
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());

    EXPECT_TRUE(fs::is_symlink(Prefs()));
    // Compares the wording of the link, so one rewritten as an absolute path would fail even if it
    // led to the same file.
    EXPECT_EQ(fs::read_symlink(Prefs()), says);
    // Loads the bytes of the target through a memory storage, so the check does not depend on the
    // link being followed.
    PrefsStore linked(std::make_unique<MemoryPrefsStorage>(ReadBytes(target)));
    EXPECT_EQ(linked.GetInt("hiscore-"), 900);
    EXPECT_EQ(linked.GetInt("a"), 1);
    // No temporary file is left, neither beside the real file nor beside the link.
    EXPECT_EQ(FileNames(target.parent_path()).count(target.filename().string() + ".tmp"), 0u);
    EXPECT_EQ(FileNames(directory_).count("prefs.json.tmp"), 0u);
}

// The rows differ in how the path has to be resolved: from the link's own folder, as an absolute
// path, through a folder that is itself a link, and through a second link, where following just
// one step would replace "between" and not mine.json.
INSTANTIATE_TEST_SUITE_P(
    Links, PrefsLinkTest,
    testing::Values(
        LinkCase{"Relative", "mine.json",
                 [](const fs::path&, const fs::path&) { return fs::path("mine.json"); }},
        LinkCase{"Absolute", "mine.json", [](const fs::path&, const fs::path& target) { return target; }},
        LinkCase{"IntoAnotherFolder", "elsewhere/kept/prefs.json",
                 [](const fs::path&, const fs::path&) { return fs::path("elsewhere/kept/prefs.json"); }},
        LinkCase{"ThroughALinkedFolder", "real/prefs.json",
                 [](const fs::path& directory, const fs::path&) {
                     // "folder" leads to "real", so folder/prefs.json and the target
                     // real/prefs.json are one file.
                     fs::create_directory_symlink("real", directory / "folder");
                     return fs::path("folder/prefs.json");
                 }},
        LinkCase{"ToALink", "mine.json",
                 [](const fs::path& directory, const fs::path&) {
                     fs::create_symlink("mine.json", directory / "between");
                     return fs::path("between");
                 }}),
    CaseName<LinkCase>);

// A link that names nothing is replaced by the file at the first save, as any missing file is made.
TEST_F(PrefsFileTest, DanglingLinkIsReplacedByTheFile) {
    fs::create_symlink("gone.json", Prefs());
    PrefsStore store = PrefsStore::InDirectory(directory_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    // Without following links: a link to a newly made gone.json would pass a plain check for a
    // regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Prefs())));
    EXPECT_EQ(PrefsStore::InDirectory(directory_).GetInt("a"), 1);
    EXPECT_EQ(FileNames(directory_), std::set<std::string>{"prefs.json"});
}

// A link to a folder or a pipe is left alone, as the folder or the pipe itself would be.
class PrefsLinkToSpecialFileTest : public PrefsFileTest,
                                   public testing::WithParamInterface<test::SpecialFileCase> {};

TEST_P(PrefsLinkToSpecialFileTest, IsLeftAsItWas) {
    // Made under a name of its own, since prefs.json is to be the link that leads to it.
    test::MakeSpecialFile(GetParam().kind, directory_ / "special", kTextFileLimit);
    fs::create_symlink("special", Prefs());
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, Prefs().string() + " " + GetParam().problem));
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    // The link still says the same, and the listing below shows that neither a temporary file nor
    // a copy was made.
    EXPECT_EQ(fs::read_symlink(Prefs()), "special");
    EXPECT_EQ(FileNames(directory_), (std::set<std::string>{"prefs.json", "special"}));
}

// Two kinds that can be told from a regular file by type alone, whatever the size limit is.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsLinkToSpecialFileTest,
                         testing::Values(test::SpecialFileCase{"Pipe", test::SpecialFile::Pipe,
                                                               "is not a regular file"},
                                         test::SpecialFileCase{"Directory", test::SpecialFile::Directory,
                                                               "is not a regular file"}),
                         CaseName<test::SpecialFileCase>);

// A text that must load without a word in the log, and what the store should then hold.
struct AcceptedCase {
    const char* name;
    std::string content;
    std::function<void(const PrefsStore&)> check;
    friend void PrintTo(const AcceptedCase& row, std::ostream* out) { *out << row.name; }
};

// Keeps the damage checks from growing too strict: these texts are unusual but sound, and a copy
// or an error for one of them would be a false alarm.
class PrefsAcceptedFileTest : public PrefsFileTest, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(PrefsAcceptedFileTest, LoadsWithoutKeepingItAside) {
    WriteBytes(Prefs(), GetParam().content);
    LogCapture capture;
    PrefsStore store = PrefsStore::InDirectory(directory_);
    EXPECT_TRUE(capture.Lines().empty());
    // Loading leaves the file as it was, byte for byte, even where a save would lay it out
    // differently.
    EXPECT_EQ(ReadBytes(Prefs()), GetParam().content);
    EXPECT_TRUE(CopiesIn(directory_).empty());
    GetParam().check(store);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsAcceptedFileTest,
    testing::Values(
        AcceptedCase{"EmptyObject", "{}", [](const PrefsStore& s) { EXPECT_FALSE(s.HasKey("a")); }},
        AcceptedCase{"OnlySomeGroups", R"({"strings":{"a":"x"}})",
                     [](const PrefsStore& s) { EXPECT_EQ(s.GetString("a"), "x"); }},
        AcceptedCase{"UnknownTopLevelKey", R"({"ints":{"a":1},"bools":{"b":true}})",
                     [](const PrefsStore& s) {
                         EXPECT_EQ(s.GetInt("a"), 1);
                         // The entries of an unknown group are carried along but cannot be read as
                         // keys.
                         EXPECT_FALSE(s.HasKey("b"));
                     }},
        AcceptedCase{"WholeNumberAsFloat", R"({"floats":{"a":2}})",
                     [](const PrefsStore& s) { EXPECT_EQ(s.GetFloat("a"), 2.0f); }},
        AcceptedCase{"IntLimits", R"({"ints":{"a":-2147483648,"b":2147483647}})",
                     [](const PrefsStore& s) {
                         EXPECT_EQ(s.GetInt("a"), std::numeric_limits<int>::min());
                         EXPECT_EQ(s.GetInt("b"), std::numeric_limits<int>::max());
                     }},
        AcceptedCase{"SpacesAndNewlines", "\n  { \"ints\" : { \"a\" : 7 } }\n",
                     [](const PrefsStore& s) { EXPECT_EQ(s.GetInt("a"), 7); }},
        AcceptedCase{"EscapedSurrogatePair", R"({"strings":{"a":"\ud83d\ude00\u00e9"}})",
                     [](const PrefsStore& s) { EXPECT_EQ(s.GetString("a"), "\xF0\x9F\x98\x80\xC3\xA9"); }},
        AcceptedCase{"LargestDouble",
                     R"({"ints":{"hiscore-":500},"later":{"a":1.7976931348623157e308,"b":-1e-400}})",
                     [](const PrefsStore& s) { EXPECT_EQ(s.GetInt("hiscore-"), 500); }},
        AcceptedCase{"SameKeyInTwoObjects", R"({"ints":{"a":1},"later":{"a":{"a":2}}})",
                     [](const PrefsStore& s) { EXPECT_EQ(s.GetInt("a"), 1); }},
        AcceptedCase{"NewerGroupNested64Levels", NestedGroup(64),
                     [](const PrefsStore& s) { EXPECT_EQ(s.GetInt("hiscore-"), 500); }}),
    CaseName<AcceptedCase>);

}  // namespace
}  // namespace octo
