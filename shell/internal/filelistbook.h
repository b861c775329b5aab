// Inside the library only: what the file list keeps beside the control, shared by its rows, its
// detail worker and its commands.
#ifndef VYCLASS_SHELL_INTERNAL_FILELISTBOOK_H
#define VYCLASS_SHELL_INTERNAL_FILELISTBOOK_H

#include "../filelistview.h"
#include "viewrecords.h"

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vyshell {

// A row's name as the book knows it: the case of a file name does not tell files apart.
inline std::wstring NameKey(const wchar_t* name)
{
    std::wstring key(name ? name : L"");
    if (!key.empty())
        ::CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

// Redrawing off while many rows change: Wine repaints for every row otherwise.
class RedrawOff {
public:
    explicit RedrawOff(HWND hWnd) : m_hWnd(hWnd) { ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0); }
    ~RedrawOff()
    {
        ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    HWND m_hWnd;
};

}

// What the view knows of its rows beside the control. Wine answers a type name or an icon asked by
// absolute list in time that grows with the size of the folder; a type name is the same for every
// file of one extension, so each is asked once (the worker asks too, hence the lock). The rest
// belongs to the window's thread: every live record, owned here, with its name, so that a change
// notice finds its row without asking the shell for every row's name, and the records still without
// details in the order the worker is to fill them, each with the row it was last seen at.
struct CVyFileListView::RowBook {
    struct Entry {
        vyshell::OwnedListRecord record;
        std::wstring key;
    };

    RowBook() : next(0) { ::InitializeCriticalSection(&lock); }
    ~RowBook() { ::DeleteCriticalSection(&lock); }
    RowBook(const RowBook&) = delete;
    RowBook& operator=(const RowBook&) = delete;

    CRITICAL_SECTION lock;
    std::map<std::wstring, std::wstring> typeNames;
    std::unordered_map<FLITEMDATA*, Entry> entries;
    std::unordered_map<std::wstring, FLITEMDATA*> byKey;
    std::unordered_set<FLITEMDATA*> waiting;
    std::vector<std::pair<FLITEMDATA*, int>> queue;
    size_t next;
};

// Everything RefreshItem writes into one row, gathered off the window's thread.
struct CVyFileListView::RowDetails {
    int row;
    FLITEMDATA* record;
    LVITEMW image;
    CVyString name;
    CVyString type;
    CVyString size;
    CVyString date;
};

// Rows the worker fills with one message each way: the window's thread reads their records, the
// worker asks the shell, the window's thread writes the details.
struct CVyFileListView::DetailBatch {
    DetailBatch() : current(0), asked(0) {}

    std::vector<FLITEMDATA*> records;
    std::vector<int> at;            // the row of each record when it was read
    size_t current;                 // the record the worker is asking the shell about
    std::vector<RowDetails> rows;
    volatile LONG asked;            // the step the worker waits for, 0 while it works on the batch
};

// Every change of rows or records the worker may be reading goes inside one of these: the worker
// stops first and, when it was running (and resume is set), goes on afterwards with the rows still
// waiting.
class CVyFileListView::WorkerPause {
public:
    explicit WorkerPause(CVyFileListView& view, bool resume = true)
        : m_view(view), m_bResume(resume && view.IsWorkerRunning())
    {
        m_view.EndWorker();
    }
    ~WorkerPause()
    {
        if (m_bResume)
            m_view.ResumeWorker();
    }
    WorkerPause(const WorkerPause&) = delete;
    WorkerPause& operator=(const WorkerPause&) = delete;

private:
    CVyFileListView& m_view;
    bool m_bResume;
};

#endif
