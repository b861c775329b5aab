// Inside the library only: the records of file list rows and file tree items, each freed with what
// it owns by one deleter, so that no path frees a record's parts by hand.
#ifndef VYCLASS_SHELL_INTERNAL_VIEWRECORDS_H
#define VYCLASS_SHELL_INTERNAL_VIEWRECORDS_H

#include "../filelistview.h"
#include "../filetreeview.h"

#include <memory>

namespace vyshell {

// A row's record owns its one-item list.
struct ListRecordFree {
    void operator()(FLITEMDATA* record) const
    {
        if (!record)
            return;
        ::CoTaskMemFree(record->pidlRel);
        ::CoTaskMemFree(record);
    }
};

// An item's record owns one reference to its folder object and both its lists.
struct TreeRecordFree {
    void operator()(FTITEMDATA* record) const
    {
        if (!record)
            return;
        if (record->pFolder)
            record->pFolder->Release();
        ::CoTaskMemFree(record->pidlAbs);
        ::CoTaskMemFree(record->pidlRel);
        ::CoTaskMemFree(record);
    }
};

typedef std::unique_ptr<FLITEMDATA, ListRecordFree> OwnedListRecord;
typedef std::unique_ptr<FTITEMDATA, TreeRecordFree> OwnedTreeRecord;

// A cleared record from the shell allocator, or null.
template <typename TRecord>
TRecord* NewRecord()
{
    TRecord* record = static_cast<TRecord*>(::CoTaskMemAlloc(sizeof(TRecord)));
    if (record)
        record->Clear();
    return record;
}

}

#endif
