// Root class of most library classes.
#ifndef VYCLASS_CORE_OBJECT_H
#define VYCLASS_CORE_OBJECT_H

#include "vydefs.h"

class VYCLASS_API CVyObject {
public:
    CVyObject();
    CVyObject(const CVyObject& src);
    CVyObject& operator=(const CVyObject& src);

    // Overridable, in slot order (hosts derive from these classes: never reorder).
    virtual ~CVyObject();
    virtual void AssertValid() const;
    virtual void InitDataMember();
    virtual int Do(int nCode, void* pData);

    DWORD m_dwObjectReserved;   // copied, never interpreted
};

#endif
