// 16-byte MD5 digest value: computing, combining, comparing and hexadecimal text.
#ifndef VYCLASS_SYSTEM_MD5_H
#define VYCLASS_SYSTEM_MD5_H

#include "../core/vydefs.h"

class VYCLASS_API CVyMD5 {  // A 16-byte MD5 digest: computed from data, or read from its hexadecimal text.
public:
    CVyMD5();                               // 16 zero bytes
    CVyMD5(const DWORD words[4]);           // the 16 bytes of the words, in memory order
    CVyMD5(const char* text);               // 32 hexadecimal digits, as ToString writes them
    CVyMD5(const CVyMD5& other);            // the same 16 bytes
    CVyMD5& operator=(const CVyMD5& other);  // copies the digest; returns *this

    // Computing
    void GenerateMD5(const void* data, DWORD length);

    // Combining and comparing
    CVyMD5 operator+(CVyMD5 other) const;   // bytewise exclusive-or
    bool operator==(CVyMD5 other) const;    // true when all 16 bytes are equal

    // 32 upper-case digits in an area shared by every CVyMD5, valid until the next ToString
    char* ToString() const;

    BYTE m_byDigest[16];                    // in the order MD5 emits them
};

#endif
