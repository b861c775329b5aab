// Internal: the one walk of the module registry that every resource lookup makes. Only the
// library's own sources include this header.
#ifndef VYCLASS_CORE_INTERNAL_MODULEWALK_H
#define VYCLASS_CORE_INTERNAL_MODULEWALK_H

#include "../module.h"

namespace vymodule {

// The first result of find(hInst) that is not null or zero, over the registered modules in order
// (the library's own first); the walk ends at a module without an instance, as GetNextInst's does.
// It follows the nodes itself and leaves the registry's cursor where a host put it, so a host's own
// walk survives a lookup made in between.
template <class F> auto FindInModules(F find) -> decltype(find(HINSTANCE()))
{
    for (LINKLIST_NODE* pNode = CVyModuleMan::m_MB.m_pHead; pNode; pNode = pNode->pNext) {
        const MODULE_BAG* const* ppBag = static_cast<const MODULE_BAG* const*>(pNode->pData);
        HINSTANCE hInst = ppBag && *ppBag ? (*ppBag)->hInst : nullptr;
        if (!hInst)
            break;
        auto found = find(hInst);
        if (found)
            return found;
    }
    return decltype(find(HINSTANCE()))();
}

}

#endif
