// CVyFileListView's sort: folders first, then the sort column, then the shell's name order. Each row
// is read once for a sort and ranked; the control then compares ranks.
#include "filelistview.h"

#include "internal/filelistbook.h"

#include <algorithm>
#include <numeric>

namespace {

const int kSortColumnLimit = 99;
const int kTypeChars = 80;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

template <typename T> int Order(const T& a, const T& b)
{
    return (a > b) - (a < b);
}

// Bytes whose order is the locale's case-blind order of the name.
std::string NameSortKey(const std::wstring& name)
{
    int length = name.empty() ? 0
                              : ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, name.c_str(),
                                               static_cast<int>(name.size()), nullptr, 0);
    if (length <= 0)
        return std::string();
    std::string key(static_cast<size_t>(length), '\0');
    ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, name.c_str(), static_cast<int>(name.size()),
                   reinterpret_cast<wchar_t*>(&key[0]), length);
    return key;
}

}

int CVyFileListView::CompareFunc(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    const LV_SORT_PARAM* sort = reinterpret_cast<const LV_SORT_PARAM*>(sortParam);
    FLITEMDATA* a = reinterpret_cast<FLITEMDATA*>(data1);
    FLITEMDATA* b = reinterpret_cast<FLITEMDATA*>(data2);
    if (!sort || !a || !b || sort->nColumn > kSortColumnLimit)
        return 0;
    // Folders first, whichever the direction.
    if (IsFolder(a) != IsFolder(b))
        return IsFolder(a) ? -1 : 1;
    if (sort == &m_sortParam && !m_pBook->rank.empty()) {
        auto ra = m_pBook->rank.find(a);
        auto rb = m_pBook->rank.find(b);
        if (ra != m_pBook->rank.end() && rb != m_pBook->rank.end())
            return Order(ra->second, rb->second);
    }
    int order = 0;
    WIN32_FIND_DATAW fa, fb;
    if (sort->nColumn == m_nSizeCol) {
        if (GetWFDFromIDList(m_folderData.pFolder, a->pidlRel, a->dwAttributes, &fa) &&
            GetWFDFromIDList(m_folderData.pFolder, b->pidlRel, b->dwAttributes, &fb)) {
            ULONGLONG sa = (static_cast<ULONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
            ULONGLONG sb = (static_cast<ULONGLONG>(fb.nFileSizeHigh) << 32) | fb.nFileSizeLow;
            order = Order(sa, sb);
        }
    } else if (sort->nColumn == m_nTypeCol) {
        wchar_t ta[kTypeChars], tb[kTypeChars];
        GetTypeName(a, ta);
        GetTypeName(b, tb);
        order = Sign(::lstrcmpW(ta, tb));
    } else if (sort->nColumn == m_nDateCol) {
        if (GetWFDFromIDList(m_folderData.pFolder, a->pidlRel, a->dwAttributes, &fa) &&
            GetWFDFromIDList(m_folderData.pFolder, b->pidlRel, b->dwAttributes, &fb))
            order = ::CompareFileTime(&fb.ftLastWriteTime, &fa.ftLastWriteTime);
    }
    if (!order)
        order = Sign(CVyPidl::CompareIDs(m_folderData.pFolder, a->pidlRel, b->pidlRel));
    return sort->bDescending ? -order : order;
}

// Asked for each comparison, the shell's answers were most of a sort's time. The ranks give the
// order CompareFunc gives; where that cannot be shown (a row without find data in a size or date
// sort, names whose order the shell does not confirm) nothing is ranked and each comparison asks.
void CVyFileListView::RankForSort()
{
    m_pBook->rank.clear();
    m_pBook->ranked.clear();
    if (!m_folderData.pFolder || m_sortParam.nColumn > kSortColumnLimit || m_pBook->entries.empty())
        return;
    std::vector<SortKey> keys;
    keys.reserve(m_pBook->entries.size());
    for (const auto& entry : m_pBook->entries) {
        keys.push_back(SortKey());
        if (!ReadSortKey(entry.first, entry.second.key, keys.back()))
            return;
    }
    if (!RankNames(keys))
        return;
    if (m_sortParam.nColumn == m_nTypeCol && m_nSizeCol != m_nTypeCol)
        RankTypes(keys);
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t i, size_t j) { return KeyOrder(keys[i], keys[j]) < 0; });
    m_pBook->rank.reserve(keys.size());
    m_pBook->ranked.reserve(keys.size());
    for (size_t i = 0; i < order.size(); ++i) {
        m_pBook->rank[keys[order[i]].record] = i;
        m_pBook->ranked.push_back(keys[order[i]].record);
    }
}

// 0 when the record cannot be ordered as CompareFunc orders it without asking the shell each time.
int CVyFileListView::ReadSortKey(FLITEMDATA* record, const std::wstring& name, SortKey& key)
{
    key.record = record;
    key.folder = IsFolder(record);
    key.size = 0;
    key.time = FILETIME();
    key.typeRank = 0;
    key.nameRank = 0;
    key.name = NameSortKey(name);
    if (name.empty() || key.name.empty())
        return 0;
    const int column = m_sortParam.nColumn;
    if (column == m_nSizeCol || (column != m_nTypeCol && column == m_nDateCol)) {
        WIN32_FIND_DATAW found;
        if (!GetWFDFromIDList(m_folderData.pFolder, record->pidlRel, record->dwAttributes, &found))
            return 0;
        key.size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        key.time = found.ftLastWriteTime;
    } else if (column == m_nTypeCol) {
        wchar_t type[kTypeChars];
        TypeNameOf(record, name.c_str(), type);
        key.type = type;
    }
    return 1;
}

// The names in their own order within folders and within files, confirmed pair by pair by the
// shell: 0 when it disagrees anywhere.
int CVyFileListView::RankNames(std::vector<SortKey>& keys)
{
    std::vector<size_t> byName(keys.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [&](size_t i, size_t j) {
        if (keys[i].folder != keys[j].folder)
            return keys[i].folder > keys[j].folder;
        return keys[i].name < keys[j].name;
    });
    for (size_t i = 0; i + 1 < byName.size(); ++i) {
        const SortKey& a = keys[byName[i]];
        const SortKey& b = keys[byName[i + 1]];
        int failed = 0;
        if (a.folder == b.folder &&
            (CVyPidl::CompareIDs(m_folderData.pFolder, a.record->pidlRel, b.record->pidlRel, &failed) >= 0 || failed))
            return 0;
    }
    for (size_t i = 0; i < byName.size(); ++i)
        keys[byName[i]].nameRank = i;
    return 1;
}

// Type names equal to lstrcmpW share a rank.
void CVyFileListView::RankTypes(std::vector<SortKey>& keys)
{
    std::vector<std::wstring> types;
    for (const SortKey& key : keys)
        types.push_back(key.type);
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    std::stable_sort(types.begin(), types.end(),
                     [](const std::wstring& a, const std::wstring& b) { return ::lstrcmpW(a.c_str(), b.c_str()) < 0; });
    std::unordered_map<std::wstring, size_t> rankOf;
    size_t rank = 0;
    for (size_t i = 0; i < types.size(); ++i) {
        if (i && ::lstrcmpW(types[i - 1].c_str(), types[i].c_str()))
            ++rank;
        rankOf[types[i]] = rank;
    }
    for (SortKey& key : keys)
        key.typeRank = rankOf[key.type];
}

// CompareFunc's order over keys read once.
int CVyFileListView::KeyOrder(const SortKey& a, const SortKey& b)
{
    if (a.folder != b.folder)
        return a.folder ? -1 : 1;
    const int column = m_sortParam.nColumn;
    int order = 0;
    if (column == m_nSizeCol)
        order = Order(a.size, b.size);
    else if (column == m_nTypeCol)
        order = Order(a.typeRank, b.typeRank);
    else if (column == m_nDateCol)
        order = ::CompareFileTime(&b.time, &a.time);
    if (!order)
        order = Order(a.nameRank, b.nameRank);
    return m_sortParam.bDescending ? -order : order;
}
