/*
 * Supplies the root class's neutral defaults: copying carries only the reserved word, the hooks do
 * nothing and Do answers 0.
 */
#include "object.h"

CVyObject::CVyObject() : m_dwObjectReserved(0)
{
}

CVyObject::CVyObject(const CVyObject& src) : m_dwObjectReserved(src.m_dwObjectReserved)
{
}

CVyObject& CVyObject::operator=(const CVyObject& src)
{
    m_dwObjectReserved = src.m_dwObjectReserved;
    return *this;
}

CVyObject::~CVyObject()
{
}

void CVyObject::AssertValid() const
{
}

void CVyObject::InitDataMember()
{
}

int CVyObject::Do(int, void*)
{
    return 0;
}
