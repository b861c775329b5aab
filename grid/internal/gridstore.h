// The grid's cell store: its text records in key order, found by row and column.
#ifndef VYCLASS_GRID_GRIDSTORE_H
#define VYCLASS_GRID_GRIDSTORE_H

#include "../../core/vydefs.h"

#include <vector>

// Records read "RRRRR-CCC|MT|text" (key, mark, type letter, text). They sit in short sorted runs so
// that a write costs a search and a small move however many cells the grid holds.
class CVyGridStore {
public:
    CVyGridStore();
    ~CVyGridStore();
    CVyGridStore(const CVyGridStore&) = delete;
    CVyGridStore& operator=(const CVyGridStore&) = delete;

    int Count() const;
    // The cell's record, owned by the store and valid until the next change; null without one.
    wchar_t* Find(int nRow, int nCol) const;
    // The record with the highest key, or null.
    const wchar_t* Last() const;
    // Stores a copy in the cell's place, replacing its record; false (the old record kept) when
    // memory runs out.
    bool Put(int nRow, int nCol, const wchar_t* pszRecord);
    bool Remove(int nRow, int nCol);
    void Clear();

private:
    struct Entry {
        unsigned nKey;
        wchar_t* pszRecord;
    };
    typedef std::vector<Entry> Run;

    static bool KeyBelow(const Entry& e, unsigned nKey);
    size_t RunFor(unsigned nKey) const;
    bool Insert(size_t nRun, size_t nAt, const Entry& e);

    std::vector<Run> m_runs;
    int m_nCount;
};

#endif
