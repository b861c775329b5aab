// MD5 throughput of CVyMD5 against the platform's CryptoAPI and libgcrypt, in one process.
// Each digest is computed whole (start, one update, finish), as GenerateMD5 does.
#include "vyclass.h"

#include <wincrypt.h>

#ifdef VY_HAVE_GCRYPT
#include <gcrypt.h>
#endif

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const double kMinSeconds = 0.4;     // each measurement runs at least this long
const int kRounds = 3;              // best of these rounds is reported

struct Digest {
    BYTE bytes[16];
    bool operator==(const Digest& o) const { return std::memcmp(bytes, o.bytes, 16) == 0; }
};

class Peer {
public:
    virtual ~Peer() {}
    virtual const char* Name() const = 0;
    virtual bool Hash(const BYTE* data, DWORD length, Digest& out) = 0;
};

class LibraryPeer : public Peer {
public:
    const char* Name() const override { return "vyclass CVyMD5"; }
    bool Hash(const BYTE* data, DWORD length, Digest& out) override
    {
        CVyMD5 md5;
        md5.GenerateMD5(data, length);
        std::memcpy(out.bytes, md5.m_byDigest, 16);
        return true;
    }
};

class CryptoApiPeer : public Peer {
public:
    CryptoApiPeer() : m_hProv(0)
    {
        ::CryptAcquireContextW(&m_hProv, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT);
    }
    ~CryptoApiPeer() override
    {
        if (m_hProv)
            ::CryptReleaseContext(m_hProv, 0);
    }
    const char* Name() const override { return "CryptoAPI CALG_MD5"; }
    bool Hash(const BYTE* data, DWORD length, Digest& out) override
    {
        HCRYPTHASH hHash = 0;
        if (!m_hProv || !::CryptCreateHash(m_hProv, CALG_MD5, 0, 0, &hHash))
            return false;
        DWORD size = sizeof out.bytes;
        bool ok = ::CryptHashData(hHash, data, length, 0) &&
                  ::CryptGetHashParam(hHash, HP_HASHVAL, out.bytes, &size, 0) && size == 16;
        ::CryptDestroyHash(hHash);
        return ok;
    }

private:
    HCRYPTPROV m_hProv;
};

#ifdef VY_HAVE_GCRYPT
class GcryptPeer : public Peer {
public:
    GcryptPeer()
    {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
    const char* Name() const override { return "libgcrypt MD5"; }
    bool Hash(const BYTE* data, DWORD length, Digest& out) override
    {
        gcry_md_hash_buffer(GCRY_MD_MD5, out.bytes, data, length);
        return true;
    }
};
#endif

double Now()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

// Best rate over kRounds rounds, in MB/s (10^6 bytes per second); 0 when the peer fails.
double Measure(Peer& peer, const std::vector<BYTE>& data)
{
    Digest sink;
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        long long calls = 0;
        double start = Now(), elapsed = 0;
        do {
            for (int i = 0; i < 16; ++i, ++calls)
                if (!peer.Hash(data.data(), static_cast<DWORD>(data.size()), sink))
                    return 0;
            elapsed = Now() - start;
        } while (elapsed < kMinSeconds);
        double rate = static_cast<double>(calls) * data.size() / elapsed / 1e6;
        if (rate > best)
            best = rate;
    }
    return best;
}

} // namespace

int main()
{
    LibraryPeer library;
    CryptoApiPeer cryptoApi;
    std::vector<Peer*> peers = {&library, &cryptoApi};
#ifdef VY_HAVE_GCRYPT
    GcryptPeer gcrypt;
    peers.push_back(&gcrypt);
#else
    std::printf("libgcrypt not linked: comparing with CryptoAPI only\n");
#endif

    const size_t sizes[] = {64, 4096, 1 << 20};
    const char* labels[] = {"64 B", "4 KiB", "1 MiB"};
    int failures = 0;

    std::printf("%-8s", "size");
    for (Peer* p : peers)
        std::printf("  %20s", p->Name());
    std::printf("  %18s\n", "library/best peer");
    for (int s = 0; s < 3; ++s) {
        std::vector<BYTE> data(sizes[s]);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<BYTE>(i * 131 + (i >> 8));

        Digest reference, other;
        library.Hash(data.data(), static_cast<DWORD>(data.size()), reference);
        for (Peer* p : peers) {
            if (!p->Hash(data.data(), static_cast<DWORD>(data.size()), other) || !(other == reference)) {
                std::printf("%s: digest differs from the library's on %s\n", p->Name(), labels[s]);
                ++failures;
            }
        }

        std::printf("%-8s", labels[s]);
        double libRate = 0, bestPeer = 0;
        for (Peer* p : peers) {
            double rate = Measure(*p, data);
            std::printf("  %15.1f MB/s", rate);
            if (p == &library)
                libRate = rate;
            else if (rate > bestPeer)
                bestPeer = rate;
        }
        std::printf("  %18.2f\n", bestPeer > 0 ? libRate / bestPeer : 0.0);
    }
    return failures ? 1 : 0;
}
