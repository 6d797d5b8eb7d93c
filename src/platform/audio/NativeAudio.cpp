/*
 * Loads sound files on background workers and plays them as native voices of the world's mixer, a
 * pool of stream slots limiting how many sound at once. Load registers a file and starts a worker;
 * RunJob reads, publishes the result and calls back; Collect, run from BeginFrame and from several
 * calls, moves results into files_ and discards finished workers. Play then puts a loaded clip
 * into a slot. A slot is not told when its voice ends, so StreamAlive asks the mixer.
 */
#include "platform/audio/NativeAudio.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

// The build names the folder it packs streamed files into; without that, the folder beside the working
// directory, as a game started from its install folder finds it.
#ifndef OCTO_STREAMING_ASSETS_DIR
#define OCTO_STREAMING_ASSETS_DIR "StreamingAssets"
#endif

namespace octo {
namespace {

// Packaged files are named by the game's content; a name that climbs out of the folder is refused rather
// than read from wherever it points.
bool StaysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.has_root_path()) {
        return false;
    }
    // Any .. part is refused, so a/../b.wav fails too although it would end up inside.
    return std::none_of(relative.begin(), relative.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

StereoGain ChannelGains(float leftVolume, float rightVolume) {
    return {leftVolume, rightVolume < 0 ? leftVolume : rightVolume};
}

}  // namespace

NativeAudio::NativeAudio(World& world, std::filesystem::path streamingAssets)
    : world_(&world), streamingAssets_(std::move(streamingAssets)), streams_(kDefaultStreams) {}

NativeAudio::~NativeAudio() {
    for (Worker& worker : workers_) {
        worker.work.Finish();
    }
}

std::filesystem::path NativeAudio::DefaultStreamingAssets() {
    return OCTO_STREAMING_ASSETS_DIR;
}

void NativeAudio::MakePool(int maxStreams) {
    // Resetting a slot loses its voice id, so the voices are stopped first; otherwise they would
    // play on out of reach of SetVolume and Unload.
    for (Stream& stream : streams_) {
        EndStream(stream);
    }
    streams_.assign(static_cast<std::size_t>(std::max(maxStreams, 1)), Stream{});
}

int NativeAudio::Load(const std::string& relativePath, LoadCallback onLoaded) {
    const int fileId = nextId_++;
    auto job = std::make_shared<LoadJob>();
    // The job gets its own copies of folder and reader, so setting others later leaves this load
    // alone and the worker reads no member of this object.
    job->root = streamingAssets_;
    job->relative = relativePath;
    job->reader = reader_;
    files_.push_back({fileId, FileState::Loading, nullptr, job});
    // The worker shares ownership of the job, so it stays valid if Unload drops the file entry
    // meanwhile. The callback may run before Load has returned the id.
    workers_.push_back(
        {BackgroundWork([job, fileId, callback = std::move(onLoaded)] { RunJob(*job, fileId, callback); }),
         job});
    return fileId;
}

void NativeAudio::RunJob(LoadJob& job, int fileId, const LoadCallback& onLoaded) {
    job.result =
        StaysInside(job.relative)
            ? job.reader(job.root / job.relative)
            : WavResult{nullptr, job.relative.string() + ": is not a path inside the streaming assets"};
    // Decided before publishing: from then on the frame thread may take the result.
    const bool loaded = static_cast<bool>(job.result);
    // Pairs with the acquire in TakeFinishedLoads, which makes the written result visible there.
    // It comes before the callback so that a Play made in answer to it finds the file loaded.
    job.read.store(true, std::memory_order_release);
    if (onLoaded) {
        onLoaded(loaded ? fileId : kNoId);
    }
    job.finished.store(true, std::memory_order_release);
}

int NativeAudio::Play(int fileId, float leftVolume, float rightVolume) {
    // Takes in a load that finished since the frame began, so it can be played at once.
    Collect();
    const File* file = FindFile(fileId);
    if (file == nullptr || file->state != FileState::Loaded) {
        return kNoId;
    }
    Stream& stream = FreeOrOldestStream();
    // The slot may be the oldest one still sounding, whose voice must stop before its id is
    // overwritten.
    EndStream(stream);
    stream.id = nextId_++;
    stream.fileId = fileId;
    stream.startOrder = nextStartOrder_++;
    stream.voice = world_->Service<AudioMixer>().Start(
        {VoiceKind::Native, file->clip, nullptr, 1, ChannelGains(leftVolume, rightVolume), world_->Now(), 0});
    return stream.id;
}

void NativeAudio::SetVolume(int streamId, float leftVolume, float rightVolume) {
    if (Stream* stream = FindStream(streamId)) {
        world_->Service<AudioMixer>().SetGain(stream->voice, ChannelGains(leftVolume, rightVolume));
    }
}

bool NativeAudio::Unload(int fileId) {
    Collect();
    if (FindFile(fileId) == nullptr) {
        return false;
    }
    for (Stream& stream : streams_) {
        if (stream.fileId == fileId) {
            EndStream(stream);
        }
    }
    // A load still running is merely forgotten: the worker finishes and calls back, but its result
    // reaches no file.
    std::erase_if(files_, [fileId](const File& file) { return file.id == fileId; });
    return true;
}

void NativeAudio::WaitForLoads() {
    for (Worker& worker : workers_) {
        worker.work.Finish();
    }
    workers_.clear();
    // Results are taken from the jobs the files hold, so clearing the workers first loses none.
    Collect();
}

bool NativeAudio::IsLoaded(int fileId) {
    Collect();
    const File* file = FindFile(fileId);
    return file != nullptr && file->state == FileState::Loaded;
}

bool NativeAudio::IsStreamPlaying(int streamId) const {
    return std::any_of(streams_.begin(), streams_.end(),
                       [&](const Stream& s) { return s.id == streamId && StreamAlive(s); });
}

int NativeAudio::PlayingStreamCount() const {
    return static_cast<int>(
        std::count_if(streams_.begin(), streams_.end(), [this](const Stream& s) { return StreamAlive(s); }));
}

int NativeAudio::LoadedFileCount() {
    Collect();
    return static_cast<int>(std::count_if(files_.begin(), files_.end(),
                                          [](const File& file) { return file.state == FileState::Loaded; }));
}

void NativeAudio::Collect() {
    TakeFinishedLoads();
    JoinFinishedWorkers();
}

void NativeAudio::TakeFinishedLoads() {
    for (File& file : files_) {
        if (file.state == FileState::Loading && file.job->read.load(std::memory_order_acquire)) {
            file.clip = file.job->result.clip;
            // Set for a failed read as well; the missing clip tells the two apart and the entry is
            // erased below.
            file.state = FileState::Loaded;
            if (file.clip == nullptr) {
                Log::Error("native audio: " + file.job->result.error);
            }
            file.job.reset();
        }
    }
    // A file that could not be read is known no longer: its id plays nothing, as an unknown one.
    std::erase_if(files_,
                  [](const File& file) { return file.state == FileState::Loaded && file.clip == nullptr; });
}

void NativeAudio::JoinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.job->finished.load(std::memory_order_acquire)) {
            return false;
        }
        worker.work.Finish();
        return true;
    });
}

// The pointer is good only until files_ next changes, so Collect has to run before the lookup.
NativeAudio::File* NativeAudio::FindFile(int fileId) {
    auto found =
        std::find_if(files_.begin(), files_.end(), [fileId](const File& file) { return file.id == fileId; });
    return found == files_.end() ? nullptr : &*found;
}

NativeAudio::Stream* NativeAudio::FindStream(int streamId) {
    auto found = std::find_if(streams_.begin(), streams_.end(),
                              [&](const Stream& s) { return s.id == streamId && StreamAlive(s); });
    return found == streams_.end() ? nullptr : &*found;
}

NativeAudio::Stream& NativeAudio::FreeOrOldestStream() {
    auto free =
        std::find_if(streams_.begin(), streams_.end(), [this](const Stream& s) { return !StreamAlive(s); });
    if (free != streams_.end()) {
        return *free;
    }
    // With start orders 4, 2 and 7 the slot with 2 is taken. MakePool keeps at least one slot, so
    // there is always a minimum.
    return *std::min_element(streams_.begin(), streams_.end(),
                             [](const Stream& a, const Stream& b) { return a.startOrder < b.startOrder; });
}

bool NativeAudio::StreamAlive(const Stream& stream) const {
    return stream.voice != 0 && world_->Service<AudioMixer>().IsAlive(stream.voice);
}

void NativeAudio::EndStream(Stream& stream) {
    if (stream.voice != 0) {
        world_->Service<AudioMixer>().Stop(stream.voice);
    }
    stream = Stream{};
}

}  // namespace octo
