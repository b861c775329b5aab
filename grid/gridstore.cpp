/*
 * Keeps the grid's cell records in key order as a list of sorted runs, so a lookup is two binary
 * searches, one for the run and one within it. Find, Put and Remove share that path through
 * RunFor. The store owns a heap copy of each record and frees it on replacement, removal or Clear.
 * No run is left empty, which RunFor and Last rely on when they call back().
 */
#include "internal/gridstore.h"

#include <algorithm>
#include <cwchar>
#include <new>

namespace {

const size_t kRunMax = 1024;    // a full run is split in two

// Rows stay below 2^15 and columns below 2^9, so the packed key sorts as row, then column.
unsigned PackKey(int nRow, int nCol)
{
    // Row 3, column 5 gives 3 * 512 + 5 = 1541; a column of 512 or more would run into the row
    // bits.
    return (static_cast<unsigned>(nRow) << 9) | static_cast<unsigned>(nCol);
}

wchar_t* CopyRecord(const wchar_t* pszRecord)
{
    size_t nLen = wcslen(pszRecord);
    wchar_t* pCopy = new (std::nothrow) wchar_t[nLen + 1];
    if (pCopy)
        wmemcpy(pCopy, pszRecord, nLen + 1);
    return pCopy;
}

}

bool CVyGridStore::KeyBelow(const Entry& e, unsigned nKey)
{
    return e.nKey < nKey;
}

CVyGridStore::CVyGridStore()
    : m_nCount(0)
{
}

CVyGridStore::~CVyGridStore()
{
    Clear();
}

int CVyGridStore::Count() const
{
    return m_nCount;
}

// The first run whose last key is not below the key; the last run when every key is below.
size_t CVyGridStore::RunFor(unsigned nKey) const
{
    auto it = std::lower_bound(m_runs.begin(), m_runs.end(), nKey,
                               [](const Run& run, unsigned k) { return run.back().nKey < k; });
    // A key past every run joins the last one: with runs ending at 900 and 2000, both 1541 and
    // 2500 give index 1.
    if (it == m_runs.end())
        return m_runs.empty() ? 0 : m_runs.size() - 1;
    return static_cast<size_t>(it - m_runs.begin());
}

wchar_t* CVyGridStore::Find(int nRow, int nCol) const
{
    if (m_runs.empty())
        return nullptr;
    unsigned nKey = PackKey(nRow, nCol);
    const Run& run = m_runs[RunFor(nKey)];
    auto it = std::lower_bound(run.begin(), run.end(), nKey, KeyBelow);
    // The store keeps ownership; replacing or removing the cell frees this pointer.
    return (it != run.end() && it->nKey == nKey) ? it->pszRecord : nullptr;
}

const wchar_t* CVyGridStore::Last() const
{
    return m_runs.empty() ? nullptr : m_runs.back().back().pszRecord;
}

bool CVyGridStore::Put(int nRow, int nCol, const wchar_t* pszRecord)
{
    // Copied before anything is freed, so running out of memory leaves the old record in place.
    wchar_t* pCopy = CopyRecord(pszRecord);
    if (!pCopy)
        return false;
    Entry e = { PackKey(nRow, nCol), pCopy };
    if (m_runs.empty()) {
        try {
            m_runs.push_back(Run(1, e));
        } catch (const std::bad_alloc&) {
            delete[] pCopy;
            return false;
        }
        ++m_nCount;
        return true;
    }
    size_t nRun = RunFor(e.nKey);
    Run& run = m_runs[nRun];
    auto it = std::lower_bound(run.begin(), run.end(), e.nKey, KeyBelow);
    if (it != run.end() && it->nKey == e.nKey) {
        delete[] it->pszRecord;
        it->pszRecord = pCopy;
        return true;
    }
    // On failure nothing was added, so the copy is still Put's to free.
    if (!Insert(nRun, static_cast<size_t>(it - run.begin()), e)) {
        delete[] pCopy;
        return false;
    }
    ++m_nCount;
    return true;
}

// A failed split leaves a long run, which is still in order.
bool CVyGridStore::Insert(size_t nRun, size_t nAt, const Entry& e)
{
    Run& run = m_runs[nRun];
    try {
        run.insert(run.begin() + static_cast<std::ptrdiff_t>(nAt), e);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (run.size() < kRunMax)
        return true;
    try {
        // The 1024th entry splits the run into 512 and 512. The lower half is cut only once the
        // upper is stored, so a failure loses no entry.
        Run upper(run.begin() + kRunMax / 2, run.end());
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(nRun) + 1, std::move(upper));
        // Indexed anew, as the insertion may have moved the runs and left the reference dangling.
        m_runs[nRun].resize(kRunMax / 2);
    } catch (const std::bad_alloc&) {
    }
    return true;
}

bool CVyGridStore::Remove(int nRow, int nCol)
{
    if (m_runs.empty())
        return false;
    unsigned nKey = PackKey(nRow, nCol);
    size_t nRun = RunFor(nKey);
    Run& run = m_runs[nRun];
    auto it = std::lower_bound(run.begin(), run.end(), nKey, KeyBelow);
    if (it == run.end() || it->nKey != nKey)
        return false;
    delete[] it->pszRecord;
    run.erase(it);
    // An emptied run must go, or the next back() on it would be undefined.
    if (run.empty())
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(nRun));
    --m_nCount;
    return true;
}

void CVyGridStore::Clear()
{
    for (Run& run : m_runs) {
        // Entries hold raw pointers, so clearing the runs alone would leak the records.
        for (Entry& e : run)
            delete[] e.pszRecord;
    }
    m_runs.clear();
    m_nCount = 0;
}
