/*
 * Keeps two maps in step: columns for each full level id, and ascending base ids for each chapter.
 * Moving to the next level strips the difficulty, searches the chapter list, and puts the
 * difficulty back. Zero means no answer and drives the fallbacks in nextLevelId.
 */
#include "data/chapter_index.h"

#include <algorithm>

namespace zib {

bool ChapterIndex::add(int id, int chapter, int type) {
    if (chapter > 0 && id <= 9999) {
        std::vector<int>& list = chapters_[chapter];
        // Inserting at the upper bound keeps the list sorted whatever order rows arrive in.
        list.insert(std::upper_bound(list.begin(), list.end(), id), id);
    }
    return levels_.emplace(id, Columns{chapter, type}).second;
}

int ChapterIndex::levelType(int id) const {
    auto it = levels_.find(id);
    return it == levels_.end() ? 0 : it->second.type;
}

int ChapterIndex::chapterOf(int id) const {
    auto it = levels_.find(id);
    return it == levels_.end() ? 0 : it->second.chapter;
}

const std::vector<int>* ChapterIndex::levelIds(int chapter) const {
    auto it = chapters_.find(chapter);
    return it == chapters_.end() ? nullptr : &it->second;
}

int ChapterIndex::nextChapterLevel(int chapter, int level) const {
    const std::vector<int>* list = levelIds(chapter);
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), level % 10000);
    if (it == list->end() || std::next(it) == list->end()) return 0;
    // For level 21003 the search uses 1003; if 1004 follows, the result is 20000 + 1004 = 21004.
    return level / 10000 * 10000 + *std::next(it);
}

int ChapterIndex::levelIdByChapterIndex(int chapter, int index) const {
    const std::vector<int>* list = levelIds(chapter);
    if (!list || index < 1 || index > static_cast<int>(list->size())) return 0;
    return (*list)[index - 1];
}

int ChapterIndex::nextLevelId(int level) const {
    if (level <= 0) return 1001;
    if (!contains(level)) return 0;
    const int chapter = chapterOf(level);
    int next = nextChapterLevel(chapter, level);
    if (next == 0) next = levelIdByChapterIndex(chapter + 1, 1);
    if (next == 0) {
        const int difficulty = level / 10000;
        // With no later chapter, 1040 leads to 11001 and 11040 to 21001, while 21040 stays where
        // it is.
        next = difficulty > 1 ? level : difficulty * 10000 + 11001;
    }
    return next;
}

int ChapterIndex::lastBaseLevelId(int chapter) const {
    const std::vector<int>* list = levelIds(chapter);
    if (!list || list->empty()) return -1;
    return list->back();
}

}  // namespace zib
