// Inside the library only: owning holders for what the shell hands out, so that every path out of a
// function gives it back exactly once.
#ifndef VYCLASS_SHELL_INTERNAL_SHELLHOLD_H
#define VYCLASS_SHELL_INTERNAL_SHELLHOLD_H

#include "../../core/vydefs.h"

#include <shlobj.h>

#include <vector>

namespace vyshell {

// One item id list from the shell allocator, freed when the holder goes.
class OwnedPidl {
public:
    OwnedPidl() : m_pList(nullptr) {}
    explicit OwnedPidl(ITEMIDLIST* list) : m_pList(list) {}
    ~OwnedPidl() { ::CoTaskMemFree(m_pList); }
    OwnedPidl(OwnedPidl&& other) noexcept : m_pList(other.Release()) {}
    OwnedPidl& operator=(OwnedPidl&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    OwnedPidl(const OwnedPidl&) = delete;
    OwnedPidl& operator=(const OwnedPidl&) = delete;

    ITEMIDLIST* Get() const { return m_pList; }
    explicit operator bool() const { return m_pList != nullptr; }
    // Hands the list on; the holder is empty afterwards.
    ITEMIDLIST* Release()
    {
        ITEMIDLIST* list = m_pList;
        m_pList = nullptr;
        return list;
    }
    void Reset(ITEMIDLIST* list = nullptr)
    {
        if (list == m_pList)
            return;
        ::CoTaskMemFree(m_pList);
        m_pList = list;
    }

private:
    ITEMIDLIST* m_pList;
};

// Lists gathered one by one, all freed when the holder goes.
class PidlList {
public:
    PidlList() {}
    ~PidlList()
    {
        for (ITEMIDLIST* list : m_items)
            ::CoTaskMemFree(list);
    }
    PidlList(const PidlList&) = delete;
    PidlList& operator=(const PidlList&) = delete;

    std::vector<ITEMIDLIST*>& Items() { return m_items; }

private:
    std::vector<ITEMIDLIST*> m_items;
};

// One reference to a COM object (a shell folder, an enumerator), released when the holder goes.
template <typename T>
class ComRef {
public:
    ComRef() : m_p(nullptr) {}
    explicit ComRef(T* taken) : m_p(taken) {}
    ~ComRef() { Reset(); }
    ComRef(ComRef&& other) noexcept : m_p(other.Release()) {}
    ComRef& operator=(ComRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_p = other.Release();
        }
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    // A reference of its own to an object another holds.
    static ComRef Share(T* shared)
    {
        if (shared)
            shared->AddRef();
        return ComRef(shared);
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For a call that hands out a reference: what the holder had goes first.
    T** Out()
    {
        Reset();
        return &m_p;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    T* Release()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    void Reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p;
};

typedef ComRef<IShellFolder> FolderRef;

}

#endif
