// Root class of most library classes.
#ifndef VYCLASS_CORE_OBJECT_H
#define VYCLASS_CORE_OBJECT_H

#include "vydefs.h"

// Root class of most library classes: a reserved word and three overridable slots.
class VYCLASS_API CVyObject {
public:
    CVyObject();
    CVyObject(const CVyObject& src);             // copies the reserved word
    CVyObject& operator=(const CVyObject& src);  // copies the reserved word; returns *this

    // Overridable, in slot order (hosts derive from these classes: never reorder).
    virtual ~CVyObject();                        // first slot; the base releases nothing
    virtual void AssertValid() const;  // checks the object's invariants; the base checks nothing
    virtual void InitDataMember();  // resets the data members to their defaults; the base has none
    // generic command entry (producers get VY_PRODUCER_*); the base answers 0
    virtual int Do(int nCode, void* pData);

    DWORD m_dwObjectReserved;   // copied, never interpreted
};

#endif
