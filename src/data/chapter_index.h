#pragma once
// The chapters of the level descriptions: for each described level its
// "chapter" and "type" columns, and per chapter the ascending list of its
// base level ids (ids below 10000; level / 10000 is the difficulty, and a
// level of difficulty d is base id + d * 10000). The queries answer level
// ids; the content store turns them into descriptions.
#include <map>
#include <vector>

namespace zib {

class ChapterIndex {
public:
    // Files a description's columns under id unless the id is filed (the
    // first stays). In either case a chapter above 0 with an id of 9999 or
    // below lists the id in that chapter, kept ascending (a repeated row is
    // listed twice, as the table holds it). True when the id was new.
    bool add(int id, int chapter, int type);

    bool contains(int id) const { return levels_.count(id) != 0; }
    // 0 when the level is not described.
    int levelType(int id) const;
    int chapterOf(int id) const;

    // Null when the chapter has no list.
    const std::vector<int>* levelIds(int chapter) const;
    // The entry after level % 10000 in the chapter's list, at level's
    // difficulty; 0 when the level is last or not listed, or there is no list.
    int nextChapterLevel(int chapter, int level) const;
    // The index-th entry (from 1), or 0.
    int levelIdByChapterIndex(int chapter, int index) const;
    // The level whose description follows level: 1001 for level <= 0; 0
    // when level is not described; else the next level of its chapter, or
    // the first of the next chapter (as listed, difficulty 0), or, past the
    // last chapter, level itself above difficulty 1 and otherwise the first
    // level of the next difficulty (difficulty * 10000 + 11001). The answer
    // may name a level that has no description.
    int nextLevelId(int level) const;
    // The chapter's highest id, -1 when its list is empty or missing.
    int lastBaseLevelId(int chapter) const;

private:
    struct Columns {
        int chapter = 0;
        int type = 0;
    };
    std::map<int, Columns> levels_;
    std::map<int, std::vector<int>> chapters_;
};

}  // namespace zib
