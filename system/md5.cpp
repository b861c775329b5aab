/*
 * Computes MD5 digests and converts them to and from text. GenerateMD5 runs Start, Update and
 * Finish in that order on a context of its own, so each call digests one complete input and
 * nothing carries over to the next. Update cuts the input into 64-byte blocks for Transform, and
 * Finish feeds its padding and length through Update as well. The object holds just the 16 digest
 * bytes; the text that ToString returns lies in one area shared by all objects.
 */
#include "md5.h"

#include <cstdio>
#include <cstring>

namespace {

const int kTextArea = 64;           // ToString's shared area: 32 digits and room to spare
char g_szText[kTextArea];

// Working record of one computation: bit count (low word first), state A-D, pending block.
struct md5_context {
    DWORD total[2];
    DWORD state[4];
    // The number of valid bytes here is not stored: it is (total[0] >> 3) & 63.
    BYTE buffer[64];
};

// n must stay within 1 to 31, since a shift by 32 is undefined; the steps pass 4 to 23.
inline DWORD Rotl(DWORD x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Assembled byte by byte, so p needs no alignment and the host's byte order does not matter: 01 02
// 03 04 gives 0x04030201.
inline DWORD LoadLE(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

inline void StoreLE(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

// The four auxiliary functions. F uses the form without a NOT; G's two terms share no bits, so
// they may be added instead of or-ed, which lets them be computed side by side.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) (((x) & (z)) + ((y) & ~(z)))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
#define W(i) LoadLE(block + 4 * (i))
// The word and constant are added first: that sum does not wait for the previous step.
#define MD5_STEP(f, a, b, c, d, x, t, s) \
    (a) += (x) + (t); \
    (a) += f((b), (c), (d)); \
    (a) = Rotl((a), (s)) + (b)

// One 64-byte block, unrolled. The message words are read from the block where they are used:
// with x86's few registers kept for the state, each read folds into an addition.
void Transform(DWORD state[4], const BYTE* block)
{
    // The values never move between the variables; the argument order rotates instead. Successive
    // steps update a, d, c, b, so after each four the roles are back where they began.
    DWORD a = state[0], b = state[1], c = state[2], d = state[3];

    MD5_STEP(MD5_F, a, b, c, d, W(0), 0xd76aa478, 7);
    MD5_STEP(MD5_F, d, a, b, c, W(1), 0xe8c7b756, 12);
    MD5_STEP(MD5_F, c, d, a, b, W(2), 0x242070db, 17);
    MD5_STEP(MD5_F, b, c, d, a, W(3), 0xc1bdceee, 22);
    MD5_STEP(MD5_F, a, b, c, d, W(4), 0xf57c0faf, 7);
    MD5_STEP(MD5_F, d, a, b, c, W(5), 0x4787c62a, 12);
    MD5_STEP(MD5_F, c, d, a, b, W(6), 0xa8304613, 17);
    MD5_STEP(MD5_F, b, c, d, a, W(7), 0xfd469501, 22);
    MD5_STEP(MD5_F, a, b, c, d, W(8), 0x698098d8, 7);
    MD5_STEP(MD5_F, d, a, b, c, W(9), 0x8b44f7af, 12);
    MD5_STEP(MD5_F, c, d, a, b, W(10), 0xffff5bb1, 17);
    MD5_STEP(MD5_F, b, c, d, a, W(11), 0x895cd7be, 22);
    MD5_STEP(MD5_F, a, b, c, d, W(12), 0x6b901122, 7);
    MD5_STEP(MD5_F, d, a, b, c, W(13), 0xfd987193, 12);
    MD5_STEP(MD5_F, c, d, a, b, W(14), 0xa679438e, 17);
    MD5_STEP(MD5_F, b, c, d, a, W(15), 0x49b40821, 22);

    // From here the word index advances by 5 modulo 16: 1, 6, 11, 0.
    MD5_STEP(MD5_G, a, b, c, d, W(1), 0xf61e2562, 5);
    MD5_STEP(MD5_G, d, a, b, c, W(6), 0xc040b340, 9);
    MD5_STEP(MD5_G, c, d, a, b, W(11), 0x265e5a51, 14);
    MD5_STEP(MD5_G, b, c, d, a, W(0), 0xe9b6c7aa, 20);
    MD5_STEP(MD5_G, a, b, c, d, W(5), 0xd62f105d, 5);
    MD5_STEP(MD5_G, d, a, b, c, W(10), 0x02441453, 9);
    MD5_STEP(MD5_G, c, d, a, b, W(15), 0xd8a1e681, 14);
    MD5_STEP(MD5_G, b, c, d, a, W(4), 0xe7d3fbc8, 20);
    MD5_STEP(MD5_G, a, b, c, d, W(9), 0x21e1cde6, 5);
    MD5_STEP(MD5_G, d, a, b, c, W(14), 0xc33707d6, 9);
    MD5_STEP(MD5_G, c, d, a, b, W(3), 0xf4d50d87, 14);
    MD5_STEP(MD5_G, b, c, d, a, W(8), 0x455a14ed, 20);
    MD5_STEP(MD5_G, a, b, c, d, W(13), 0xa9e3e905, 5);
    MD5_STEP(MD5_G, d, a, b, c, W(2), 0xfcefa3f8, 9);
    MD5_STEP(MD5_G, c, d, a, b, W(7), 0x676f02d9, 14);
    MD5_STEP(MD5_G, b, c, d, a, W(12), 0x8d2a4c8a, 20);

    // The word index now advances by 3 modulo 16: 5, 8, 11, 14, 1.
    MD5_STEP(MD5_H, a, b, c, d, W(5), 0xfffa3942, 4);
    MD5_STEP(MD5_H, d, a, b, c, W(8), 0x8771f681, 11);
    MD5_STEP(MD5_H, c, d, a, b, W(11), 0x6d9d6122, 16);
    MD5_STEP(MD5_H, b, c, d, a, W(14), 0xfde5380c, 23);
    MD5_STEP(MD5_H, a, b, c, d, W(1), 0xa4beea44, 4);
    MD5_STEP(MD5_H, d, a, b, c, W(4), 0x4bdecfa9, 11);
    MD5_STEP(MD5_H, c, d, a, b, W(7), 0xf6bb4b60, 16);
    MD5_STEP(MD5_H, b, c, d, a, W(10), 0xbebfbc70, 23);
    MD5_STEP(MD5_H, a, b, c, d, W(13), 0x289b7ec6, 4);
    MD5_STEP(MD5_H, d, a, b, c, W(0), 0xeaa127fa, 11);
    MD5_STEP(MD5_H, c, d, a, b, W(3), 0xd4ef3085, 16);
    MD5_STEP(MD5_H, b, c, d, a, W(6), 0x04881d05, 23);
    MD5_STEP(MD5_H, a, b, c, d, W(9), 0xd9d4d039, 4);
    MD5_STEP(MD5_H, d, a, b, c, W(12), 0xe6db99e5, 11);
    MD5_STEP(MD5_H, c, d, a, b, W(15), 0x1fa27cf8, 16);
    MD5_STEP(MD5_H, b, c, d, a, W(2), 0xc4ac5665, 23);

    // The word index now advances by 7 modulo 16: 0, 7, 14, 5.
    MD5_STEP(MD5_I, a, b, c, d, W(0), 0xf4292244, 6);
    MD5_STEP(MD5_I, d, a, b, c, W(7), 0x432aff97, 10);
    MD5_STEP(MD5_I, c, d, a, b, W(14), 0xab9423a7, 15);
    MD5_STEP(MD5_I, b, c, d, a, W(5), 0xfc93a039, 21);
    MD5_STEP(MD5_I, a, b, c, d, W(12), 0x655b59c3, 6);
    MD5_STEP(MD5_I, d, a, b, c, W(3), 0x8f0ccc92, 10);
    MD5_STEP(MD5_I, c, d, a, b, W(10), 0xffeff47d, 15);
    MD5_STEP(MD5_I, b, c, d, a, W(1), 0x85845dd1, 21);
    MD5_STEP(MD5_I, a, b, c, d, W(8), 0x6fa87e4f, 6);
    MD5_STEP(MD5_I, d, a, b, c, W(15), 0xfe2ce6e0, 10);
    MD5_STEP(MD5_I, c, d, a, b, W(6), 0xa3014314, 15);
    MD5_STEP(MD5_I, b, c, d, a, W(13), 0x4e0811a1, 21);
    MD5_STEP(MD5_I, a, b, c, d, W(4), 0xf7537e82, 6);
    MD5_STEP(MD5_I, d, a, b, c, W(11), 0xbd3af235, 10);
    MD5_STEP(MD5_I, c, d, a, b, W(2), 0x2ad7d2bb, 15);
    MD5_STEP(MD5_I, b, c, d, a, W(9), 0xeb86d391, 21);

    // Adding to the incoming state, not replacing it, chains each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Start(md5_context& ctx)
{
    // A zero count also marks the buffer as empty, so its bytes need no clearing.
    ctx.total[0] = ctx.total[1] = 0;
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xefcdab89;
    ctx.state[2] = 0x98badcfe;
    ctx.state[3] = 0x10325476;
}

void Update(md5_context& ctx, const BYTE* data, DWORD length)
{
    // Taken before the count grows: after 70 bytes total[0] is 560, and 6 bytes are pending.
    DWORD used = (ctx.total[0] >> 3) & 63;
    DWORD bits = length << 3;
    ctx.total[0] += bits;
    // The high word takes the three bits that length << 3 drops, plus the carry when the low word
    // wraps. A length of 0x20000000 adds 0 to the low word and 1 to the high.
    ctx.total[1] += (length >> 29) + (ctx.total[0] < bits ? 1 : 0);
    if (used) {
        DWORD room = 64 - used;
        if (length < room) {
            std::memcpy(ctx.buffer + used, data, length);
            return;
        }
        std::memcpy(ctx.buffer + used, data, room);
        Transform(ctx.state, ctx.buffer);
        data += room;
        length -= room;
    }
    // Whole blocks are digested straight from the caller's memory; the buffer receives just the
    // remainder, under 64 bytes.
    for (; length >= 64; data += 64, length -= 64)
        Transform(ctx.state, data);
    std::memcpy(ctx.buffer, data, length);
}

void Finish(md5_context& ctx, BYTE digest[16])
{
    // The length must be saved before padding, because Update counts the padding bytes too.
    BYTE lengthBytes[8];
    StoreLE(lengthBytes, ctx.total[0]);
    StoreLE(lengthBytes + 4, ctx.total[1]);
    static const BYTE padding[64] = {0x80};
    DWORD used = (ctx.total[0] >> 3) & 63;
    // Pads to 56 modulo 64, leaving 8 bytes for the length, and always by at least the 0x80 byte:
    // 55 pending bytes take 1, 56 take 64, the whole array.
    DWORD pad = used < 56 ? 56 - used : 120 - used;
    Update(ctx, padding, pad);
    // These 8 bytes complete the last block, so Update transforms it and the state is final.
    Update(ctx, lengthBytes, 8);
    for (int i = 0; i < 4; ++i)
        StoreLE(digest + 4 * i, ctx.state[i]);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CVyMD5::CVyMD5()
{
    std::memset(m_byDigest, 0, sizeof m_byDigest);
}

CVyMD5::CVyMD5(const DWORD words[4])
{
    // The words are copied as they lie in memory, so on a little-endian machine 0x67452301 shows
    // as "01234567" in ToString.
    if (words)
        std::memcpy(m_byDigest, words, sizeof m_byDigest);
    else
        std::memset(m_byDigest, 0, sizeof m_byDigest);
}

// Each byte is a pair of digits; a pair stops at its first non-digit, and bytes that the text
// is too short to reach stay zero.
CVyMD5::CVyMD5(const char* text)
{
    std::memset(m_byDigest, 0, sizeof m_byDigest);
    if (!text)
        return;
    const char* p = text;
    // Digits past the 32nd are ignored. "4G12" gives bytes 04 and 12: a bad digit spoils its own
    // pair, not the next.
    for (int i = 0; i < 16 && p[0]; ++i, p += 2) {
        int hi = HexValue(p[0]);
        int lo = p[1] ? HexValue(p[1]) : -1;
        if (hi >= 0)
            m_byDigest[i] = BYTE(lo < 0 ? hi : hi * 16 + lo);
        // Stops here because p += 2 would step over the terminator.
        if (!p[1])
            break;
    }
}

CVyMD5::CVyMD5(const CVyMD5& other)
{
    std::memcpy(m_byDigest, other.m_byDigest, sizeof m_byDigest);
}

CVyMD5& CVyMD5::operator=(const CVyMD5& other)
{
    std::memmove(m_byDigest, other.m_byDigest, sizeof m_byDigest);
    return *this;
}

void CVyMD5::GenerateMD5(const void* data, DWORD length)
{
    md5_context ctx;
    Start(ctx);
    // Null data gives the digest of an empty input, whatever the length.
    if (data)
        Update(ctx, static_cast<const BYTE*>(data), length);
    Finish(ctx, m_byDigest);
}

CVyMD5 CVyMD5::operator+(CVyMD5 other) const
{
    // Combines by exclusive or, so order does not matter and adding the same digest twice restores
    // the first: A5 + 0F gives AA.
    CVyMD5 result;
    for (int i = 0; i < 16; ++i)
        result.m_byDigest[i] = m_byDigest[i] ^ other.m_byDigest[i];
    return result;
}

bool CVyMD5::operator==(CVyMD5 other) const
{
    return std::memcmp(m_byDigest, other.m_byDigest, sizeof m_byDigest) == 0;
}

char* CVyMD5::ToString() const
{
    // The next ToString on any object overwrites this text, so a caller must copy it to keep it.
    std::memset(g_szText, 0, sizeof g_szText);
    // Each call writes two digits and a terminator, which the next pair overwrites; the last
    // terminator lands at index 32.
    for (int i = 0; i < 16; ++i)
        std::snprintf(g_szText + 2 * i, 3, "%02X", m_byDigest[i]);
    return g_szText;
}
