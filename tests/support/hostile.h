// Helpers of the hostile-input tests: a seeded generator, mutations of valid samples, inputs that end
// at an inaccessible page, output buffers with guard bytes, and a watcher of access violations that
// names the case it was raised in.
#ifndef VYCLASS_TESTS_SUPPORT_HOSTILE_H
#define VYCLASS_TESTS_SUPPORT_HOSTILE_H

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace hostile {

typedef std::vector<uint8_t> Bytes;

// splitmix64: small, fast and the same on every platform, so a seed replays anywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}

    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1; 0 for n 0
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
    bool OneIn(size_t n) { return Below(n) == 0; }
    uint8_t Byte() { return static_cast<uint8_t>(Next()); }
    template <class T> const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

private:
    uint64_t m_state;
};

inline uint64_t EnvNumber(const char* name, uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

// Cases a row runs: its CI default, or VY_FUZZ_CASES when set; one when a seed is replayed.
inline int CaseCount(int ciDefault)
{
    if (EnvNumber("VY_FUZZ_SEED", 0))
        return 1;
    return static_cast<int>(EnvNumber("VY_FUZZ_CASES", static_cast<uint64_t>(ciDefault)));
}

// The seed of case i of a row, or VY_FUZZ_SEED when a case is replayed.
inline uint64_t CaseSeed(uint64_t rowSeed, int i)
{
    uint64_t replay = EnvNumber("VY_FUZZ_SEED", 0);
    if (replay)
        return replay;
    Rng mix(rowSeed ^ (static_cast<uint64_t>(i) * 0xD1B54A32D192ED03ull));
    return mix.Next() | 1;
}

// Access violations and the like raised while a case runs, wherever they are caught later (Wine's
// window-procedure wrapper swallows them). The case's name goes to stderr at once, so a case that
// takes the process down still says which seed it was.
class ExceptionWatch {
public:
    ExceptionWatch() { m_hHandler = ::AddVectoredExceptionHandler(1, HandlerBus); }
    ~ExceptionWatch() { ::RemoveVectoredExceptionHandler(m_hHandler); }
    ExceptionWatch(const ExceptionWatch&) = delete;
    ExceptionWatch& operator=(const ExceptionWatch&) = delete;

    static void Begin(const char* row, uint64_t seed)
    {
        std::snprintf(State().szCase, sizeof(State().szCase), "%s VY_FUZZ_SEED=0x%016llx", row,
                      static_cast<unsigned long long>(seed));
        State().nFaults = 0;
        State().bArmed = true;
    }
    static void End() { State().bArmed = false; }
    static int Faults() { return State().nFaults; }
    static DWORD LastCode() { return State().dwCode; }
    static const char* CaseName() { return State().szCase; }

private:
    struct WATCH_STATE {
        volatile bool bArmed;
        volatile int nFaults;
        volatile DWORD dwCode;
        char szCase[160];
    };
    static WATCH_STATE& State()
    {
        static WATCH_STATE s_state = {};
        return s_state;
    }
    static bool IsFault(DWORD code)
    {
        return code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED ||
               code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_STACK_OVERFLOW ||
               code == EXCEPTION_ILLEGAL_INSTRUCTION || code == 0xC0000374 /* heap corruption */;
    }
    static LONG CALLBACK HandlerBus(EXCEPTION_POINTERS* info)
    {
        DWORD code = info->ExceptionRecord->ExceptionCode;
        if (State().bArmed && IsFault(code)) {
            State().dwCode = code;
            State().nFaults = State().nFaults + 1;
            // The module that faulted tells a platform fault from the library's own.
            HMODULE hModule = nullptr;
            char szModule[MAX_PATH] = "?";
            if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     static_cast<LPCSTR>(info->ExceptionRecord->ExceptionAddress), &hModule))
                ::GetModuleFileNameA(hModule, szModule, MAX_PATH);
            std::fprintf(stderr, "hostile: exception 0x%08lx at %p (%s) in %s\n", static_cast<unsigned long>(code),
                         info->ExceptionRecord->ExceptionAddress, szModule, State().szCase);
            std::fflush(stderr);
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    PVOID m_hHandler;
};

// Runs cases of a row from its seed until one fails; the failing case's seed is reported for
// VY_FUZZ_SEED. A fault seen by the watcher fails the case too.
inline void RunRow(const char* row, uint64_t rowSeed, int ciCases, const std::function<void(Rng&)>& body)
{
    ExceptionWatch watch;
    int nCases = CaseCount(ciCases);
    for (int i = 0; i < nCases; ++i) {
        uint64_t seed = CaseSeed(rowSeed, i);
        Rng rng(seed);
        ExceptionWatch::Begin(row, seed);
        body(rng);
        ExceptionWatch::End();
        if (ExceptionWatch::Faults())
            ADD_FAILURE() << "exception 0x" << std::hex << ExceptionWatch::LastCode() << " in case " << std::dec
                          << i;
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "failing case " << i << ": " << ExceptionWatch::CaseName();
            return;
        }
    }
}

// One parser of a test binary's table: its cases come from its seed, ciCases of them in CI. run
// sets up what the parser needs and runs the cases through RunRow.
struct Row {
    const char* name;
    uint64_t seed;
    int ciCases;
    void (*run)(const Row& row);
};

inline void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

struct RowName {
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const { return info.param.name; }
};

inline void RunRow(const Row& row, const std::function<void(Rng&)>& body)
{
    RunRow(row.name, row.seed, row.ciCases, body);
}

// Bytes that end where an inaccessible page begins, so that reading one byte past them faults.
class GuardedBlock {
public:
    GuardedBlock(const void* data, size_t size)
    {
        SYSTEM_INFO si;
        ::GetSystemInfo(&si);
        size_t page = si.dwPageSize;
        m_nSpan = (size + page - 1) / page * page + page;
        if (m_nSpan == page)
            m_nSpan += page;
        m_pBase = static_cast<uint8_t*>(::VirtualAlloc(nullptr, m_nSpan, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(m_pBase + m_nSpan - page, page, PAGE_NOACCESS, &old);
        m_pData = m_pBase + (m_nSpan - page) - size;
        if (size)
            std::memcpy(m_pData, data, size);
    }
    explicit GuardedBlock(const Bytes& bytes) : GuardedBlock(bytes.data(), bytes.size()) {}
    ~GuardedBlock() { ::VirtualFree(m_pBase, 0, MEM_RELEASE); }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    uint8_t* Data() const { return m_pData; }

private:
    uint8_t* m_pBase;
    uint8_t* m_pData;
    size_t m_nSpan;
};

// A text whose terminator is the last unit before an inaccessible page.
template <class T> class GuardedText {
public:
    explicit GuardedText(const std::basic_string<T>& text) : m_block(text.c_str(), (text.size() + 1) * sizeof(T)) {}
    const T* Get() const { return reinterpret_cast<const T*>(m_block.Data()); }
    operator const T*() const { return Get(); }

private:
    GuardedBlock m_block;
};

// An output buffer of a stated size followed by guard units that a bounded writer leaves alone.
template <class T> class GuardedOut {
public:
    static const size_t kGuard = 32;
    explicit GuardedOut(size_t size) : m_nSize(size), m_units(size + kGuard)
    {
        std::memset(m_units.data(), 0xA5, m_units.size() * sizeof(T));
    }
    T* Get() { return m_units.data(); }
    size_t Size() const { return m_nSize; }
    bool GuardIntact() const
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(m_units.data() + m_nSize);
        for (size_t i = 0; i < kGuard * sizeof(T); ++i)
            if (p[i] != 0xA5) return false;
        return true;
    }

private:
    size_t m_nSize;
    std::vector<T> m_units;
};

// Values that break length fields: zero, one, negative, huge, just past a size.
inline uint32_t HostileLength(Rng& rng, uint32_t nearSize)
{
    const uint32_t values[] = {0, 1, 2, 3, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu,
                               0xFFFFFFFEu, nearSize, nearSize + 1, nearSize - 1, nearSize * 2};
    return values[rng.Below(sizeof(values) / sizeof(values[0]))];
}

inline void PutWord(Bytes& b, size_t at, uint16_t v)
{
    if (at + 2 <= b.size()) std::memcpy(&b[at], &v, 2);
}

inline void PutDword(Bytes& b, size_t at, uint32_t v)
{
    if (at + 4 <= b.size()) std::memcpy(&b[at], &v, 4);
}

// One to four of: bit flips, random bytes, a length-like field set hostile, a cut, a removed or
// repeated block, terminators taken out of a stretch.
inline void Mutate(Rng& rng, Bytes& b)
{
    int nSteps = 1 + static_cast<int>(rng.Below(4));
    for (int step = 0; step < nSteps; ++step) {
        size_t at = rng.Below(b.size() + 1);
        switch (rng.Below(8)) {
        case 0:
            if (!b.empty()) b[rng.Below(b.size())] ^= static_cast<uint8_t>(1u << rng.Below(8));
            break;
        case 1:
            if (!b.empty()) b[rng.Below(b.size())] = rng.Byte();
            break;
        case 2:
            if (rng.OneIn(2))
                PutWord(b, at & ~size_t(1), static_cast<uint16_t>(HostileLength(rng, static_cast<uint32_t>(b.size()))));
            else
                PutDword(b, at & ~size_t(3), HostileLength(rng, static_cast<uint32_t>(b.size())));
            break;
        case 3:
            b.resize(at);
            break;
        case 4: {
            size_t n = rng.Below(b.size() - at + 1);
            b.erase(b.begin() + at, b.begin() + at + n);
            break;
        }
        case 5: {
            size_t n = rng.Below(64) + 1;
            if (n > b.size() - at) n = b.size() - at;
            Bytes block(b.begin() + at, b.begin() + at + n);
            size_t times = 1 + rng.Below(4);
            for (size_t t = 0; t < times; ++t) b.insert(b.begin() + at, block.begin(), block.end());
            break;
        }
        case 6:
            for (size_t i = at; i < b.size() && i < at + 64; ++i)
                if (!b[i]) b[i] = static_cast<uint8_t>('A' + rng.Below(26));
            break;
        default: {
            size_t n = rng.Below(16) + 1;
            for (size_t i = 0; i < n; ++i) b.insert(b.begin() + (at < b.size() ? at : b.size()), rng.Byte());
            break;
        }
        }
    }
}

// Units that parsers treat specially, mixed with ordinary ones.
inline wchar_t HostileUnit(Rng& rng)
{
    static const wchar_t special[] = {L'=', L'[', L']', L';', L'\r', L'\n', L'\t', L' ', L'%', L'/', L'\\', L':',
                                      L'@', L'?', L'#', L'.', L'~', L'-', L'+', L'|', L'"', L'&', 0xD800, 0xDC00,
                                      0xFFFF, 0xFEFF, 0xFFFE, 0x00E9, 0x4E2D, 0x202E, 0x0080, 0x7F};
    switch (rng.Below(4)) {
    case 0: return special[rng.Below(sizeof(special) / sizeof(special[0]))];
    case 1: return static_cast<wchar_t>(1 + rng.Below(0xFFFF));
    case 2: return static_cast<wchar_t>(L'0' + rng.Below(10));
    default: return static_cast<wchar_t>(L'a' + rng.Below(26));
    }
}

// A text without NULs of up to maxLength units; long ones now and then, to reach every limit.
inline std::wstring HostileText(Rng& rng, size_t maxLength)
{
    size_t n = rng.OneIn(4) ? maxLength - rng.Below(3) : rng.Below(maxLength + 1);
    if (n > maxLength) n = maxLength;
    std::wstring text;
    for (size_t i = 0; i < n; ++i) text += HostileUnit(rng);
    return text;
}

inline std::string HostileTextA(Rng& rng, size_t maxLength)
{
    std::wstring wide = HostileText(rng, maxLength);
    std::string text;
    for (wchar_t c : wide) text += static_cast<char>(c ? (c & 0xFF ? c & 0xFF : 'x') : 'x');
    return text;
}

}

#endif
