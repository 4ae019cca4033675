#pragma once
// The engine's textures by key. Synchronous adds decode on the calling
// (main) thread; asynchronous ones decode on the one texture-loader worker
// and complete on the main thread through the engine's main queue, always on
// a later frame, with null on failure. The worker is joined when the store
// is shut down (engine destruction). Everything but the worker's own side is
// main-thread only.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ref_containers.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace eng {

class Files;
class MainQueue;

class TextureStore {
public:
    using Callback = std::function<void(Texture*)>;

    TextureStore(Files& files, MainQueue& queue);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The texture of a picture file, keyed by its full path; the stored one
    // when present. Null (one log line) for a missing or undecodable file.
    // The store owns what it returns.
    Texture* addImage(const std::string& path);
    // A texture of an already decoded picture under the key; with the key
    // already present the stored texture is kept and returned. Null for an
    // invalid image.
    Texture* addImage(const Image& image, const std::string& key);
    // Decodes on the worker; the callback runs on the main thread on a later
    // frame (never inside this call) with the stored texture, or null on
    // failure. Requests for one path share one decode, and their callbacks
    // run in request order.
    void addImageAsync(const std::string& path, Callback callback);

    // The key itself, then its full path; null when absent.
    Texture* get(const std::string& key) const;
    // The key under which a texture is stored; empty when it is not.
    std::string keyOf(const Texture* texture) const;
    // By key or full path; false when absent.
    bool remove(const std::string& key);
    bool remove(const Texture* texture);
    // Removes the textures held only by the store; returns how many.
    size_t removeUnused();
    void removeAll();
    size_t size() const { return textures_.size(); }

    // Asynchronous requests whose callbacks have not run yet.
    size_t pendingCount() const;
    // Whether pictures are queued for the worker or being decoded there;
    // their completions reach the main queue when this turns false.
    bool workerBusy() const { return inFlight_.load() > 0; }
    // Pictures decoded so far, synchronously or on the worker.
    uint64_t decodeCount() const { return decodes_.load(); }

    // Joins the worker and drops the callbacks of unfinished requests
    // (without calling them); later async requests fail at once. Called by
    // the engine before it takes anything else down.
    void shutdown();

private:
    struct Pending {
        std::vector<Callback> callbacks;
    };
    void startWorker();
    void workerLoop();
    void complete(const std::string& key, std::optional<Image> image);
    std::string keyFor(const std::string& path, std::string* full) const;

    Files& files_;
    MainQueue& queue_;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, Pending> pending_;
    // Posted completions hold this weakly: once the store is gone they do
    // nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::atomic<uint64_t> decodes_{0};
    // Jobs handed to the worker whose completion is not yet posted.
    std::atomic<int> inFlight_{0};
    bool shutDown_ = false;

    // Worker side (guarded by mutex_).
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> jobs_;  // full paths to read and decode
    bool stop_ = false;
};

}  // namespace eng
