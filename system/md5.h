// 16-byte MD5 digest value: computing, combining, comparing and hexadecimal text.
#ifndef VYCLASS_SYSTEM_MD5_H
#define VYCLASS_SYSTEM_MD5_H

#include "../core/vydefs.h"

class VYCLASS_API CVyMD5 {
public:
    CVyMD5();                               // 16 zero bytes
    CVyMD5(const DWORD words[4]);           // the 16 bytes of the words, in memory order
    CVyMD5(const char* text);               // 32 hexadecimal digits, as ToString writes them
    CVyMD5(const CVyMD5& other);
    CVyMD5& operator=(const CVyMD5& other);

    // Computing
    void GenerateMD5(const void* data, DWORD length);

    // Combining and comparing
    CVyMD5 operator+(CVyMD5 other) const;   // bytewise exclusive-or
    bool operator==(CVyMD5 other) const;

    // 32 upper-case digits in an area shared by every CVyMD5, valid until the next ToString
    char* ToString() const;

    BYTE m_byDigest[16];                    // in the order MD5 emits them
};

#endif
