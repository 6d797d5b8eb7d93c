#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/WavFile.h"
#include "platform/core/WorldService.h"
#include "platform/system/BackgroundWork.h"

namespace octo {

class World;

// The phone's native audio plug-in, for real: sound files read from the packaged streaming assets on worker
// threads, and a pool of streams that play them through the world's mixer with a volume per channel.
//
// File ids and stream ids are drawn from one counter, so an id of one kind never names the other: a volume
// change addressed with a file id changes no stream. A play, volume change or unload of an id that names
// nothing loaded or playing does nothing and reports nothing, as the game expects of a plug-in.
//
// Threads: Load returns at once; a worker thread (in the browser, a later task of the page's event loop)
// reads the file and calls the completion from there.
// The worker touches only its own job record, published with atomics; the frame thread takes the result in
// at the next frame or call. Everything else runs on the frame thread.
class NativeAudio : public WorldService {
public:
    static constexpr int kNoId = -1;
    static constexpr int kDefaultStreams = 16;
    // Called from the worker thread with the file id, or kNoId when the file could not be read.
    using LoadCallback = std::function<void(int fileId)>;
    // How a worker reads a file; called on the worker thread.
    using FileReader = std::function<WavResult(const std::filesystem::path& file)>;

    explicit NativeAudio(World& world, std::filesystem::path streamingAssets = DefaultStreamingAssets());
    ~NativeAudio() override;
    NativeAudio(const NativeAudio&) = delete;
    NativeAudio& operator=(const NativeAudio&) = delete;

    // The folder the build packs the game's streamed files into.
    static std::filesystem::path DefaultStreamingAssets();
    const std::filesystem::path& StreamingAssets() const { return streamingAssets_; }
    void SetStreamingAssets(std::filesystem::path folder) { streamingAssets_ = std::move(folder); }
    // LoadWavFile unless replaced, for the loads started from then on. A sound file must be a regular file,
    // whose read never waits for anything, so a test that must see a load still running (an unload
    // during it, a completion after its owner is gone) holds the read in a reader of its own.
    void SetFileReader(FileReader reader) { reader_ = std::move(reader); }

    // Ends every stream and keeps at most that many playing at once from now on.
    void MakePool(int maxStreams);
    // A path relative to the streaming assets ("Audios/pick.wav"); one that leaves that folder fails.
    int Load(const std::string& relativePath, LoadCallback onLoaded);
    // Returns the stream id, or kNoId when the file is not loaded. A right volume below 0 takes the left
    // one. With every stream busy, the one started longest ago gives way.
    int Play(int fileId, float leftVolume, float rightVolume);
    void SetVolume(int streamId, float leftVolume, float rightVolume);
    // Ends the file's streams. False when the id names no file loaded or loading.
    bool Unload(int fileId);

    // Blocks until every load so far has been read and its completion has returned; for tests and tools
    // that need a repeatable order, never for the game's frames.
    void WaitForLoads();
    bool IsLoaded(int fileId);
    bool IsStreamPlaying(int streamId) const;
    int PlayingStreamCount() const;
    int LoadedFileCount();

    void BeginFrame() override { Collect(); }
    // A headless run waits at the end of every frame for the loads it started, so that when a sound
    // becomes playable never depends on how fast the worker threads are.
    void EndFrame() override {
        if (waitEachFrame_) {
            WaitForLoads();
        }
    }
    void SetWaitEachFrame(bool wait) { waitEachFrame_ = wait; }

private:
    // Shared between the frame thread and one worker.
    struct LoadJob {
        std::filesystem::path root;
        std::filesystem::path relative;
        FileReader reader;
        WavResult result;
        // Set once result is written; the frame thread reads result only after seeing it.
        std::atomic<bool> read{false};
        // Set once the completion has returned, so joining the worker cannot wait on it.
        std::atomic<bool> finished{false};
    };
    enum class FileState { Loading, Loaded };
    struct File {
        int id = kNoId;
        FileState state = FileState::Loading;
        AudioClipRef clip;
        std::shared_ptr<LoadJob> job;
    };
    struct Worker {
        BackgroundWork work;
        std::shared_ptr<LoadJob> job;
    };
    struct Stream {
        int id = kNoId;
        int fileId = kNoId;
        VoiceId voice = 0;
        std::uint64_t startOrder = 0;
    };

    static void RunJob(LoadJob& job, int fileId, const LoadCallback& onLoaded);
    void Collect();
    void TakeFinishedLoads();
    void JoinFinishedWorkers();
    File* FindFile(int fileId);
    Stream* FindStream(int streamId);
    Stream& FreeOrOldestStream();
    bool StreamAlive(const Stream& stream) const;
    void EndStream(Stream& stream);

    World* world_;
    std::filesystem::path streamingAssets_;
    FileReader reader_ = LoadWavFile;
    std::vector<File> files_;
    std::vector<Worker> workers_;
    std::vector<Stream> streams_;
    int nextId_ = 1;
    std::uint64_t nextStartOrder_ = 1;
    bool waitEachFrame_ = false;
};

}  // namespace octo
