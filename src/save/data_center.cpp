/*
 * Keeps the open archive as parsed JSON documents in docCache and writes changed ones back to a
 * key-value store file. initDB opens the file and loads the account documents; initSelectedChar
 * must follow it to load those of a hero. Changes are made in the cache and marked in dirtyMap,
 * and flush stores the marked documents in one transaction. updateData first collects what the bag
 * manager and the listeners hold, then flushes. closeDB saves before letting go, while
 * discardArchive drops the cache without writing.
 */
#include "save/data_center.h"

#include "items/bagua_mgr.h"

#include "platform/talking_data_ga_proxy.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "items/bag_mgr.h"
#include "meta/fishing_manager.h"
#include "meta/guide_manager.h"
#include "meta/mail_manager.h"
#include "platform/platform_interface.h"
#include "save/json_text.h"
#include "save/local_storage.h"
#include "save/save_context.h"
#include "save/user_key.h"
#include "util/event_ui.h"

namespace zib {

namespace {

constexpr const char* kTag = "save";

// Account ids become part of file names: only those the login accepts.
bool isSafeAccountId(const std::string& id) {
    return PlatformInterface::isValidAccountId(id);
}

// Null while no engine runs; callers test for that and skip their preference work.
eng::Preferences* preferences() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? &engine->preferences() : nullptr;
}

}  // namespace

DataCenter* DataCenter::instance() {
    static DataCenter center;
    return &center;
}

DataCenter::DataCenter() {
    SaveContext::dataCenter = this;
}

DataCenter::~DataCenter() {
    // A static destructor: the crypto library under the store may already
    // have run its own exit clean-up, so nothing is written or closed here.
    // The game's shutdown closes the store long before.
    if (isOpen)
        ENG_LOGE(kTag, "the process ends with %s still open; %zu changed documents are lost",
                 openPath_.c_str(), dirtyMap.size());
    SaveContext::dataCenter = nullptr;
}

// --- Archive files -----------------------------------------------------------

std::string DataCenter::getJobPreById(int job) {
    switch (job) {
        case 0:
            return "ZS_";
        case 1:
            return "CK_";
        case 2:
            return "YX_";
        default:
            return "";
    }
}

std::string DataCenter::getWritableDBPath() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return "";
    std::string writable = engine->files().writablePath();
    // The databases folder sits beside the files folder: "/data/game/files/" becomes
    // "/data/game/databases/". A path without "/files" gets the folder inside it, so
    // "/home/u/save/" becomes "/home/u/save/databases/".
    size_t cut = writable.find("/files");
    if (cut != std::string::npos) return writable.substr(0, cut) + "/databases/";
    while (!writable.empty() && writable.back() == '/') writable.pop_back();
    return writable + "/databases/";
}

// With several accounts the id leads the name, so archive 3 of account "42" is "42", then DB_NAME,
// then "3.db". Without them the name depends on the number alone.
std::string DataCenter::getDBName(int archive) {
    std::string name;
    if (SaveContext::multyAccount) name = SaveContext::accountId;
    return name + DB_NAME + std::to_string(archive) + ".db";
}

// --- Opening and closing -------------------------------------------------------

bool DataCenter::initDB(int archive, bool reset) {
    // Stays 0 on success; each failing return below sets the reason the caller can read.
    openError_ = 0;
    // The previous archive has to be stored first, since store and cache hold one archive at a
    // time. If that fails it remains open and usable, and the new one is not touched.
    if (!closeDB()) {
        ENG_LOGW(kTag, "archive %d not opened: the open archive could not store its changes",
                 archive);
        openError_ = CLOSE_FAILED;
        return false;
    }

    const std::string dir = getWritableDBPath();
    if (dir.empty()) {
        ENG_LOGW(kTag, "archive %d: no engine, so no databases folder", archive);
        openError_ = NO_FOLDER;
        return false;
    }
    if (SaveContext::multyAccount && !isSafeAccountId(SaveContext::accountId)) {
        ENG_LOGW(kTag, "archive %d: the account id is not a valid file name part; not opened",
                 archive);
        openError_ = OPEN_FAILED;
        return false;
    }
    std::error_code ec;
    // The error code keeps a failure from throwing. Nothing reads it: the opening below shows
    // whether the folder can be used.
    std::filesystem::create_directories(dir, ec);

    const std::string path = dir + getDBName(archive);
    localStorageInit(path);
    if (localStorageState() != kStoreOpen) {
        ENG_LOGW(kTag, "archive %d (%s) cannot be opened; not entered", archive, path.c_str());
        // The state is read before localStorageFree, while it still describes this attempt.
        openError_ = localStorageState() == kStoreTableFailed ? TABLE_FAILED : OPEN_FAILED;
        localStorageFree();
        return false;
    }
    // These have to be set before the documents load: while isOpen is 0, getDB finds nothing and
    // setDirty ignores marks. With isReset on, getDB reports each document as absent, so defaults
    // replace the stored contents at the flush below.
    openPath_ = path;
    isReset = reset;
    isOpen = 1;
    eng::Preferences* prefs = preferences();
    // 1 means a hero was fully set up in this archive before, so a document found empty now is
    // reported by loadDocument. 0 means empty documents are expected.
    dbInitState = prefs ? prefs->getInt(wrapUserkey("DBINIT", true, true), 0) : 0;

    for (const char* key : ACCOUNT_DOCS) {
        if (!loadDocument(key)) {
            ENG_LOGW(kTag, "archive %d: \"%s\" cannot be read; the archive is closed unchanged",
                     archive, key);
            // Discarded rather than closed: closeDB would flush the defaults already built for
            // earlier keys.
            discardArchive();
            openError_ = READ_FAILED;
            return false;
        }
    }
    // A new archive writes every document here; a stored one writes at least
    // one, so a file that can be read but not written (read-only, a full
    // disk) is found now, before any play whose saves it would lose.
    setDirty(G_BASE, true);
    // Silences the store-failure listeners during entry, because the caller learns of the failure
    // from the return value and openError_.
    entering_ = true;
    bool stored = flush(false);
    entering_ = false;
    isReset = false;
    if (!stored) {
        ENG_LOGW(kTag, "archive %d (%s) cannot be written; not entered", archive, path.c_str());
        discardArchive();
        openError_ = WRITE_FAILED;
        return false;
    }
    return true;
}

// Loads one hero's documents into the archive initDB opened. An unreadable or unwritable document
// closes the whole archive, not just the hero, so the caller has to start again from initDB.
bool DataCenter::initSelectedChar(int job, bool reset) {
    if (!isOpen) {
        ENG_LOGW(kTag, "hero %d selected with no archive open", job);
        openError_ = OPEN_FAILED;
        return false;
    }
    curJob = job;
    // Set before any loading, because getCharCacheDoc and setCharBase build their keys from it.
    // Job 1 gives "CK_" followed by the suffix.
    jobPrefix = getJobPreById(job);
    isReset = reset;

    std::vector<std::string> keys;
    keys.push_back(jobPrefix + CHAR_BASE);
    // Bag keys carry no hero prefix, so all heroes of the archive share these documents.
    for (const char* bag : G_BAG_LIST) keys.emplace_back(bag);
    for (const char* suffix : {CHAR_SKILL, CHAR_EQUIP, CHAR_MAGIC, CHAR_LUNHUI, CHAR_NPC_BUFFS}) {
        keys.push_back(jobPrefix + suffix);
    }
    for (const std::string& key : keys) {
        if (!loadDocument(key)) {
            ENG_LOGW(kTag, "hero %d: \"%s\" cannot be read; the archive is closed unchanged", job,
                     key.c_str());
            discardArchive();
            openError_ = READ_FAILED;
            return false;
        }
    }
    entering_ = true;
    // Writes only what loading marked, such as defaults just built. With nothing marked, it
    // succeeds without touching the store.
    bool stored = flush(false);
    entering_ = false;
    isReset = false;
    if (!stored) {
        ENG_LOGW(kTag, "hero %d: the documents cannot be stored; the archive is closed", job);
        discardArchive();
        openError_ = WRITE_FAILED;
        return false;
    }
    // Set only after the hero's documents are stored. Setting it earlier would make an interrupted
    // first entry look like an archive that lost its documents.
    if (eng::Preferences* prefs = preferences())
        prefs->setInt(wrapUserkey("DBINIT", true, true), 1);
    dbInitState = 1;
    return true;
}

bool DataCenter::closeDB() {
    if (isOpen) {
        // Changes since the last commit point are saved, not dropped: marks
        // left by a failed flush get one more try, then the archive stays
        // open rather than lose them.
        updateData(-1);
        if (!dirtyMap.empty() && !flush(false)) {
            ENG_LOGE(kTag, "closing %s: %zu changed documents cannot be stored; it stays open",
                     openPath_.c_str(), dirtyMap.size());
            // Leaves before anything is cleared, so managers, cache and store still match and the
            // close can be tried again.
            return false;
        }
        // What the managers hold belongs to the archive being closed.
        GuideManager::instance()->clear();
        MailManager::getInstance()->clear();
        FishingMananger::instance()->clear();
        // From a copy: a listener may remove itself while it runs.
        const auto listeners = listeners_;
        // Listeners run before discardArchive, so the cached documents can still be read in
        // onClosed.
        for (const auto& [owner, listener] : listeners)
            if (listener.onClosed) listener.onClosed();
    }
    // The bagua bag and board belong to the archive being closed.
    BaguaMgr::destroyInstance();
    discardArchive();
    return true;
}

// One listener per owner: adding again replaces the earlier one and moves it to the end of the
// calling order.
void DataCenter::addListener(const void* owner, Listener listener) {
    removeListener(owner);
    listeners_.emplace_back(owner, std::move(listener));
}

void DataCenter::removeListener(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
}

// Tells the listeners once per run of failures. The next commit that succeeds, or dropping the
// archive, arms it again.
void DataCenter::reportStoreFailure() {
    if (entering_ || storeFailureTold_) return;
    // Set before the calls, so a listener whose own flush fails does not start a second round.
    storeFailureTold_ = true;
    const auto listeners = listeners_;
    for (const auto& [owner, listener] : listeners)
        if (listener.onStoreFailed) listener.onStoreFailed();
}

// Writes nothing, so callers that want the changes kept must flush first. curJob and jobPrefix
// keep their values; hero lookups then return null because the cache is empty. Document pointers
// obtained earlier are invalid afterwards.
void DataCenter::discardArchive() {
    localStorageFree();
    storeFailureTold_ = false;
    docCache.clear();
    dirtyMap.clear();
    // Cached documents point into this pool for names and texts, so it may be emptied only
    // together with docCache.
    keyPool.clear();
    openPath_.clear();
    isOpen = 0;
    isReset = false;
    // A counted tower battle that was never stored stays marked: the next
    // opening counts it.
    towerCountUnstored_ = false;
}

bool DataCenter::deleteDB(int archive) {
    if (SaveContext::multyAccount && !isSafeAccountId(SaveContext::accountId)) {
        ENG_LOGW(kTag, "archive %d not deleted: the account id is not a valid file name part",
                 archive);
        return false;
    }
    const std::string path = getWritableDBPath() + getDBName(archive);
    // The store has to let go of the file before it is removed, and the cache must not be flushed
    // into it later.
    if (archive == SaveContext::curSave_ || path == openPath_) {
        // The archive is going away: nothing of it is worth writing.
        discardArchive();
    }
    // A new archive under this number has not been set up yet.
    if (eng::Preferences* prefs = preferences()) {
        // The name is built by hand because the archive need not be the current one: account "42"
        // and archive 3 give "42DBINIT3".
        std::string key = SaveContext::multyAccount ? SaveContext::accountId : std::string();
        prefs->remove(key + "DBINIT" + std::to_string(archive));
    }
    bool ok = true;
    // The journal goes too, so none is left beside a new archive of the same name. A file that
    // does not exist is no error for remove, so deleting an absent archive returns true.
    for (const std::string& file : {path, path + "-journal"}) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (ec) {
            ENG_LOGW(kTag, "removing %s failed: %s", file.c_str(), ec.message().c_str());
            ok = false;
        }
    }
    return ok;
}

// Renames an archive's files instead of deleting them, which frees the number while keeping the
// contents.
bool DataCenter::setAsideDB(int archive) {
    if (SaveContext::multyAccount && !isSafeAccountId(SaveContext::accountId)) {
        ENG_LOGW(kTag, "archive %d not set aside: the account id is not a valid file name part",
                 archive);
        return false;
    }
    const std::string path = getWritableDBPath() + getDBName(archive);
    std::error_code ec;
    const bool hasFile = std::filesystem::exists(path, ec);
    const bool hasJournal = std::filesystem::exists(path + "-journal", ec);
    // Nothing to move counts as success, and then neither the open archive nor its preference mark
    // is touched.
    if (!hasFile && !hasJournal) return true;
    if (archive == SaveContext::curSave_ || path == openPath_) discardArchive();
    if (eng::Preferences* prefs = preferences()) {
        std::string key = SaveContext::multyAccount ? SaveContext::accountId : std::string();
        prefs->remove(key + "DBINIT" + std::to_string(archive));
    }
    // A free name for the file and its journal alike, so they stay a pair.
    std::string aside = path + ".aside";
    // If ".aside" is taken by a file or a journal, ".aside2" is tried, then ".aside3", until both
    // names are free.
    for (int n = 2;
         std::filesystem::exists(aside, ec) || std::filesystem::exists(aside + "-journal", ec); ++n)
        aside = path + ".aside" + std::to_string(n);
    bool ok = true;
    // A failed rename does not stop the other one; the result is true only if each existing file
    // was moved.
    for (const char* suffix : {"", "-journal"}) {
        const std::string from = path + suffix;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, aside + suffix, ec);
        if (ec) {
            ENG_LOGW(kTag, "setting %s aside failed: %s", from.c_str(), ec.message().c_str());
            ok = false;
        }
    }
    if (ok)
        ENG_LOGW(kTag, "archive %d: a file no archive owns was kept as %s", archive, aside.c_str());
    return ok;
}

// The last save before the process ends. Unlike closeDB it lets go of the archive even when
// storing fails, and it neither calls onClosed nor clears the managers.
void DataCenter::shutdown() {
    // A tower battle still marked as running is counted first, so its result is part of what gets
    // stored.
    if (lunHuiCacheFlag) countTowerBattle();
    updateData(-1);
    if (!dirtyMap.empty() && !flush(false))
        ENG_LOGE(kTag, "leaving with %zu changed documents of %s that cannot be stored",
                 dirtyMap.size(), openPath_.c_str());
    discardArchive();
}

// --- Cache ---------------------------------------------------------------------

SaveDoc* DataCenter::getCacheDoc(const std::string& key) {
    auto it = docCache.find(key);
    return it == docCache.end() ? nullptr : it->second.get();
}

SaveDoc* DataCenter::getCharCacheDoc(const std::string& suffix) {
    return getCacheDoc(jobPrefix + suffix);
}

// The latest mark for a key wins. A false mark is written only by flush(true); a successful
// flush(false) drops it without writing.
void DataCenter::setDirty(const std::string& key, bool mark) {
    if (!isOpen) return;
    dirtyMap[key] = mark;
}

// Returns true when nothing is left to store. On failure the marks stay, so the next flush tries
// the same documents again.
bool DataCenter::flush(bool force) {
    if (dirtyMap.empty()) return true;
    if (!isOpen) {
        dirtyMap.clear();
        return true;
    }
    // These point at the keys inside dirtyMap, which must not lose entries until the writing loop
    // has ended.
    std::vector<const std::string*> keys;
    for (const auto& [key, mark] : dirtyMap) {
        // A key with no cached document has nothing to write and is skipped; its mark goes with
        // the others.
        if ((mark || force) && docCache.count(key)) keys.push_back(&key);
    }
    if (!keys.empty()) {
        // One transaction: a crash or a failed write leaves every document
        // as it was before this flush.
        if (!localStorageBegin()) {
            ENG_LOGW(kTag, "flush failed to begin; nothing stored, the marks stay");
            reportStoreFailure();
            return false;
        }
        for (const std::string* key : keys) {
            if (!flushDB(*key)) {
                localStorageRollback();
                ENG_LOGW(kTag, "flush failed at \"%s\"; nothing stored, the marks stay",
                         key->c_str());
                reportStoreFailure();
                return false;
            }
        }
        if (!localStorageCommit()) {
            ENG_LOGW(kTag, "flush failed to commit; the marks stay");
            reportStoreFailure();
            return false;
        }
        // The store writes again: a later failure is told anew.
        storeFailureTold_ = false;
    }
    // Reached only after a commit or when no document needed writing, so no unsaved mark is lost
    // here.
    dirtyMap.clear();
    if (towerCountUnstored_) {
        // The counted tower battle is in the file now; its mark goes, under
        // the key of the archive it was counted in.
        towerCountUnstored_ = false;
        lunHuiCacheFlag = false;
        if (eng::Preferences* prefs = preferences()) {
            prefs->setInt(towerMarkKey_, 0);
            prefs->flush();
        }
    }
    return true;
}

// Writes one document without a transaction of its own; flush supplies that. A document missing
// from the cache counts as stored, so false means a closed archive or a failed write.
bool DataCenter::flushDB(const std::string& key) {
    if (!isOpen) return false;
    SaveDoc* doc = getCacheDoc(key);
    if (!doc) return true;
    return setDB(key, serializeJsonStr(*doc));
}

// Types -1 and 1 collect the equipment and magic slots as well and pass true to the bag update;
// other types refresh the bags with false. Listeners get each type and decide for themselves.
void DataCenter::updateData(int type) {
    if (!isOpen) return;
    // A bag manager that has not loaded its bags yet holds nothing to write:
    // its empty lists would replace the stored ones.
    if (BagMgr* bags = SaveContext::bagMgr; bags && bags->isInited()) {
        const bool all = type == -1 || type == 1;
        updateCharBagSlots(all);
        if (all) {
            updateCharEquipSlots(bags->equipRecords());
            updateCharMagicSlots(bags->magicRecords());
        }
    }
    // Iterates over a copy, so a listener can add or remove entries during the calls.
    const auto listeners = listeners_;
    for (const auto& [owner, listener] : listeners)
        if (listener.onUpdate) listener.onUpdate(type);
    // The result is not passed on. A failure reaches the listeners through reportStoreFailure and
    // leaves the marks, which is what closeDB and shutdown look at afterwards.
    flush(false);
}

// Sets one member of a cached document, marks the document and tells the UI. It reaches the file
// only at the next flush.
void DataCenter::setCache(const std::string& docKey, const std::string& name,
                          const eng::Value& value) {
    SaveDoc* doc = getCacheDoc(docKey);
    if (!doc || !doc->IsObject()) {
        ENG_LOGW(kTag, "setCache(\"%s\", \"%s\"): the document is not loaded", docKey.c_str(),
                 name.c_str());
        return;
    }
    auto& alloc = doc->GetAllocator();
    // StringRef borrows the name for the lookup without copying it; the caller's string outlives
    // the search.
    auto member = doc->FindMember(rapidjson::StringRef(name.data(), name.size()));
    if (member != doc->MemberEnd()) {
        rapidjson::Value& target = member->value;
        switch (value.type()) {
            case eng::Value::Type::Int:
                target.SetInt64(value.asInt64());
                break;
            case eng::Value::Type::Bool:
                target.SetBool(value.asBool());
                break;
            case eng::Value::Type::String:
                // Passing the allocator makes the document copy the text, so it does not depend on
                // the caller's value.
                target.SetString(value.str().data(),
                                 static_cast<rapidjson::SizeType>(value.str().size()), alloc);
                break;
            case eng::Value::Type::Float:
            case eng::Value::Type::Double:
                target.SetDouble(value.asDouble());
                break;
            default:
                break;
        }
    } else {
        switch (value.type()) {
            case eng::Value::Type::Int:
                // A new member keeps a reference to its name, not a copy, so the name has to come
                // from the pool. The caller's string may be gone long before the document is.
                doc->AddMember(pooled(name),
                               rapidjson::Value(static_cast<int64_t>(value.asInt64())), alloc);
                break;
            case eng::Value::Type::Bool:
                doc->AddMember(pooled(name), rapidjson::Value(value.asBool()), alloc);
                break;
            case eng::Value::Type::String:
                doc->AddMember(pooled(name), pooled(value.str()), alloc);
                break;
            case eng::Value::Type::Float:
            case eng::Value::Type::Double:
                doc->AddMember(pooled(name), rapidjson::Value(value.asDouble()), alloc);
                break;
            default:
                break;
        }
    }
    // Also reached when the value equals the old one or its type is not handled above, so each
    // call on a loaded document marks it and sends an event.
    setDirty(docKey, true);
    dispatchUIEvent(name, value);
}

void DataCenter::setGlobalBase(const std::string& name, const eng::Value& value) {
    setCache(G_BASE, name, value);
}

void DataCenter::setCharBase(const std::string& name, const eng::Value& value) {
    setCache(jobPrefix + CHAR_BASE, name, value);
}

void DataCenter::dispatchUIEvent(const std::string& name, const eng::Value& value) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    EventUI event(EventUI::DATA);
    // The event carries the value and this coarse type but not the name: "cash" arrives as
    // DATA_MONEY, "level" as DATA_OTHER.
    const bool wallet = name == "money" || name == "energy" || name == "cash";
    event.setDataType(wallet ? EventUI::DATA_MONEY : EventUI::DATA_OTHER);
    event.setValue(value);
    // Synchronous: listeners hear it before setCache returns.
    engine->eventHub().dispatch(event);
}

// Empties a cached document down to an optional empty array and a member named after the document
// with value 1. It sets no mark, so the caller must call setDirty for the reset to be stored.
// Pointers to members of the old contents are invalid afterwards.
SaveDoc* DataCenter::getResetDocument(const std::string& docKey, const std::string& arrayName) {
    SaveDoc* doc = getCacheDoc(docKey);
    if (!doc) return nullptr;
    SaveDoc fresh;
    fresh.SetObject();
    if (!arrayName.empty()) {
        fresh.AddMember(pooled(arrayName), rapidjson::Value(rapidjson::kArrayType),
                        fresh.GetAllocator());
    }
    fresh.AddMember(pooled(docKey), rapidjson::Value(1), fresh.GetAllocator());
    // The cached object keeps its address, so borrowed document pointers stay
    // valid; the old contents and their memory go with `fresh`.
    doc->Swap(fresh);
    return doc;
}

// Returns a reference that holds until discardArchive empties the pool. Equal texts share one
// entry.
const std::string& DataCenter::wrapDBKey(const std::string& text) {
    return *keyPool.insert(text).first;
}

// Makes a string value that only points at the pooled text, so it needs no allocator and can go
// into any cached document.
rapidjson::Value DataCenter::pooled(const std::string& text) {
    const std::string& kept = wrapDBKey(text);
    return rapidjson::Value(rapidjson::StringRef(kept.data(), kept.size()));
}

// Needs a selected hero, since the record lives in a document under the hero's prefix.
void DataCenter::countTowerBattle() {
    if (!isOpen || !getCharCacheDoc(CHAR_LUNHUI)) return;
    // Counted once: a flush that failed leaves the count in the cache.
    if (!towerCountUnstored_) {
        updateLunHuiRecorder();
        towerCountUnstored_ = true;
        // Kept from the moment of counting, because the flush that clears the mark may run when
        // wrapUserkey would give another key.
        towerMarkKey_ = wrapUserkey("lunHuiCacheFlag", true, true);
    }
    flush(false);
}

// Written out to the preferences at once, so the mark survives if the process ends before the
// battle is counted.
void DataCenter::updateLunHuiCacheFlag(bool flag) {
    lunHuiCacheFlag = flag;
    if (eng::Preferences* prefs = preferences()) {
        prefs->setInt(wrapUserkey("lunHuiCacheFlag", true, true), flag ? 1 : 0);
        prefs->flush();
    }
}

std::string DataCenter::serializeJsonStr(const rapidjson::Value& doc) {
    return writeJsonText(doc);
}

// --- Reading and writing the store -----------------------------------------------

StoreRead DataCenter::getDB(const std::string& key, std::string* text) {
    // Cleared first, so an empty text after the call means there was nothing to use, whatever the
    // caller passed in.
    text->clear();
    if (isReset || !isOpen) return StoreRead::Absent;
    return localStorageReadItem(key, text);
}

bool DataCenter::setDB(const std::string& key, const std::string& text) {
    if (!isOpen) return false;
    return localStorageSetItem(key, text);
}

bool DataCenter::phaseJsonStr(const std::string& key, const std::string& text, std::string* why) {
    auto doc = std::make_unique<SaveDoc>();
    if (!parseJsonObject(text, doc.get(), why)) return false;
    // emplace does not replace: a document already cached under this key, such as a shared bag
    // when a second hero is selected, stays, and the text just parsed is dropped.
    docCache.emplace(key, std::move(doc));
    return true;
}

// Brings one document into the cache from its stored text or, when that is absent or does not
// parse, from defaults. False means that the store failed and the archive should not be entered.
bool DataCenter::loadDocument(const std::string& key) {
    std::string text;
    StoreRead read = getDB(key, &text);
    // A failed read must not pass for an absent document: defaults would be built and would
    // overwrite the stored one at the next flush.
    if (read == StoreRead::Error) return false;

    if (!text.empty()) {
        std::string why;
        if (phaseJsonStr(key, text, &why)) {
            adjustLoaded(key);
            return true;
        }
        // Kept aside before anything can overwrite it, then rebuilt.
        ENG_LOGW(kTag, "\"%s\" does not parse (%s); kept as \"%s.bad\" and rebuilt", key.c_str(),
                 why.c_str(), key.c_str());
        // Written straight away, outside flush's transaction. If the copy cannot be stored,
        // loading stops, because the rebuilt document would replace the only original.
        if (!setDB(key + ".bad", text)) return false;
        reportCheckDb("edoc", key, "jsonBad");
    } else if (dbInitState == 1) {
        // Moving to 2 limits this to one report per opening: with five documents missing, only the
        // first is sent.
        dbInitState = 2;
        reportCheckDb("ejson", key, "jsonNull");
    }

    // Defaults never replace a document that is already cached.
    if (docCache.count(key)) return true;
    auto doc = std::make_unique<SaveDoc>();
    doc->SetObject();
    buildDefaults(key, *doc);
    docCache.emplace(key, std::move(doc));
    adjustLoaded(key);
    // Marked so that the flush at the end of entering stores the defaults.
    setDirty(key, true);
    return true;
}

void DataCenter::adjustLoaded(const std::string& key) {
    // Only the trial records need adjusting. The document is in the cache by now, since
    // loadDocument calls this after adding it.
    if (key != G_TRIAL_REC) return;
    SaveDoc* doc = getCacheDoc(key);
    auto records = doc->FindMember("trialRecord");
    if (records == doc->MemberEnd() || !records->value.IsArray()) return;
    // Trial clears of a minute or less are not accepted as records.
    for (auto& record : records->value.GetArray()) {
        if (!record.IsObject()) continue;
        auto time = record.FindMember("trialTime");
        // A time of 60 becomes -1, while 60.5 stays. The change sets no mark, so the file keeps
        // the old number until something else marks the document, and the rule is applied again at
        // each load.
        if (time != record.MemberEnd() && time->value.IsNumber() &&
            time->value.GetDouble() <= 60.0) {
            time->value.SetInt(-1);
        }
    }
}

// Logs a document problem and sends it as an event: an empty document goes out with its key under
// "ejson" and "jsonNull" under "isFlush".
void DataCenter::reportCheckDb(const char* param, const std::string& key, const char* isFlush) {
    ENG_LOGW(kTag, "CHECK_DB_ %s=%s isFlush=%s", param, key.c_str(), isFlush);
    TalkingDataGAProxy::onTDEvent("CHECK_DB_", {{param, key}, {"isFlush", isFlush}});
}

}  // namespace zib
