/*
 * Keeps textures in a map that holds a reference to each, and loads picture files either on the
 * spot or through one worker thread. An asynchronous request files its callback under the key in
 * pending_ and queues the path; the worker reads and decodes, then posts to the main queue, where
 * complete() makes the texture and runs the callbacks. The mutex guards the job queue and stop
 * flag, while both maps are touched on the main thread alone.
 */
#include "engine/render/texture_store.h"

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/main_queue.h"

namespace eng {

TextureStore::TextureStore(Files& files, MainQueue& queue) : files_(files), queue_(queue) {}

// Harmless after an explicit shutdown(): the job queue is empty by then and the worker no longer
// joinable.
TextureStore::~TextureStore() {
    shutdown();
}

void TextureStore::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // Takes off only the jobs never started. With three queued and one decoding, 4 drops to 1,
        // and the worker takes off the last itself.
        inFlight_.fetch_sub(static_cast<int>(jobs_.size()));
        jobs_.clear();
    }
    wake_.notify_all();
    // Waits for the picture in hand, since the worker looks at stop_ only between jobs.
    if (worker_.joinable()) worker_.join();
    shutDown_ = true;
    // Completions already posted now find the weak pointer expired and return without touching the
    // store.
    alive_.reset();
    // Callbacks may hold objects of the engine: they go while it is whole.
    std::map<std::string, Pending> dropped;
    dropped.swap(pending_);
}

// Falls back to the path as given when no file is found, so a texture stored under a made-up key
// can still be found by it.
std::string TextureStore::keyFor(const std::string& path, std::string* full) const {
    std::string f = files_.fullPathFor(path);
    if (full) *full = f;
    return f.empty() ? path : f;
}

Texture* TextureStore::addImage(const std::string& path) {
    std::string full;
    std::string key = keyFor(path, &full);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (full.empty()) {
        ENG_LOGW("texture", "picture %s not found", path.c_str());
        return nullptr;
    }
    auto bytes = Files::readFile(full);
    if (!bytes) {
        ENG_LOGW("texture", "picture %s could not be read", full.c_str());
        return nullptr;
    }
    Image image;
    // Counted before the attempt, so failed decodes are included.
    decodes_.fetch_add(1);
    if (!image.initWithBytes(*bytes, full)) return nullptr;
    Texture* t = Texture::createWithImage(image);
    if (!t) return nullptr;
    t->setPath(key);
    textures_[key] = t;
    return t;
}

Texture* TextureStore::addImage(const Image& image, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    Texture* t = Texture::createWithImage(image);
    if (!t) {
        ENG_LOGW("texture", "no texture made for %s", key.c_str());
        return nullptr;
    }
    t->setPath(key);
    textures_[key] = t;
    return t;
}

void TextureStore::addImageAsync(const std::string& path, Callback callback) {
    std::string full;
    std::string key = keyFor(path, &full);
    std::weak_ptr<int> alive = alive_;
    // Checked before textures_: if a synchronous add stored the picture meanwhile, a new callback
    // still queues behind the earlier ones.
    if (auto it = pending_.find(key); it != pending_.end()) {
        it->second.callbacks.push_back(std::move(callback));
        return;
    }
    if (auto it = textures_.find(key); it != textures_.end()) {
        // The lambda's own reference keeps the texture alive if it is removed from the store
        // before the queue runs.
        RefPtr<Texture> t = it->second;
        queue_.post([alive, t, cb = std::move(callback)] {
            if (alive.expired()) return;
            if (cb) cb(t.get());
        });
        return;
    }
    pending_[key].callbacks.push_back(std::move(callback));
    if (full.empty() || shutDown_) {
        if (full.empty()) ENG_LOGW("texture", "picture %s not found", path.c_str());
        queue_.post([this, alive, key] {
            if (alive.expired()) return;
            complete(key, std::nullopt);
        });
        return;
    }
    startWorker();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The full path equals the key here, so the worker can hand it to complete() as the key of
        // pending_.
        jobs_.push_back(full);
        // Raised under the lock, before the worker can take the job and lower it.
        inFlight_.fetch_add(1);
    }
    wake_.notify_one();
}

void TextureStore::startWorker() {
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { workerLoop(); });
}

void TextureStore::workerLoop() {
    std::weak_ptr<int> alive;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        alive = alive_;
    }
    for (;;) {
        std::string full;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers spurious wake-ups and a notify sent before the wait began.
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            full = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Stays empty when reading or decoding fails, which complete() turns into a null texture.
        std::optional<Image> result;
        if (auto bytes = Files::readFile(full)) {
            Image image;
            decodes_.fetch_add(1);
            if (image.initWithBytes(*bytes, full)) result = std::move(image);
        } else {
            ENG_LOGW("texture", "picture %s could not be read", full.c_str());
        }
        // The texture itself is made on the main thread: workers never make a Ref.
        auto shared = std::make_shared<std::optional<Image>>(std::move(result));
        // Capturing a shared pointer lets the lambda be copied without copying the decoded
        // picture.
        queue_.post([this, alive, full, shared] {
            if (alive.expired()) return;
            complete(full, std::move(*shared));
        });
        // Lowered after the post, so a count of zero means the completions are already in the main
        // queue.
        inFlight_.fetch_sub(1);
    }
}

void TextureStore::complete(const std::string& key, std::optional<Image> image) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return;
    std::vector<Callback> callbacks = std::move(it->second.callbacks);
    // The entry goes before any callback runs, so a callback may request the same path again
    // without disturbing the loop below.
    pending_.erase(it);
    // Holds the texture through the whole loop, even if a callback removes it from the store.
    RefPtr<Texture> texture;
    if (auto t = textures_.find(key); t != textures_.end()) {
        texture = t->second;  // added synchronously meanwhile
    } else if (image && image->isValid()) {
        texture = Texture::createWithImage(*image);
        if (texture) {
            texture->setPath(key);
            textures_[key] = texture;
        }
    }
    if (!texture) ENG_LOGW("texture", "asynchronous load of %s failed", key.c_str());
    for (auto& cb : callbacks)
        if (cb) cb(texture.get());
}

Texture* TextureStore::get(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    std::string full = files_.fullPathFor(key);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second.get();
}

std::string TextureStore::keyOf(const Texture* texture) const {
    // A linear search, as the map is ordered by key and not by texture.
    for (const auto& [key, t] : textures_)
        if (t.get() == texture) return key;
    return {};
}

bool TextureStore::remove(const std::string& key) {
    if (textures_.erase(key)) return true;
    std::string full = files_.fullPathFor(key);
    return !full.empty() && textures_.erase(full) > 0;
}

bool TextureStore::remove(const Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return true;
        }
    }
    return false;
}

size_t TextureStore::removeUnused() {
    size_t n = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the store's own reference, so erasing the entry frees the texture.
        if (it->second->refCount() == 1) {
            it = textures_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

// Textures held elsewhere live on, and loads still pending will store theirs when they complete.
void TextureStore::removeAll() {
    textures_.clear();
}

size_t TextureStore::pendingCount() const {
    size_t n = 0;
    // Counts callbacks, not paths: one path requested three times and another once give 4.
    for (const auto& [key, p] : pending_) n += p.callbacks.size();
    return n;
}

}  // namespace eng
