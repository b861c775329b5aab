// Seeded hostile cell texts and addresses: texts at, below and past the cell's limit, addresses at
// and past the grid's edges, read back into buffers of the stated size. The grid must agree with a
// plain model of its cells after every message.
#include "grid/gridtest.h"
#include "support/hostile.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>

using gridtest::GridHost;
using hostile::GuardedBlock;
using hostile::GuardedOut;
using hostile::GuardedText;
using hostile::Rng;

namespace {

// Sends a grid random messages on random addresses and keeps a map of what each cell should hold,
// so that replies can be compared with the map. Cells clears the grid and starts an empty map for
// each seeded case, then calls Step up to eight times; Step picks an address and one of six
// messages, sends it, updates the map and checks the reply. Addresses, texts and output buffers
// sit in guarded blocks. A separate test covers null pointers.
const int kTextMax = DG_MAXCELLTEXT;

// An entry in the map stands for a record in the grid, even when its text is empty; a cell without
// an entry must read as empty, unprotected and of type 0.
struct ModelCell {
    std::wstring text;
    bool bProtected;
};

typedef std::map<std::pair<int, int>, ModelCell> Model;

// One draw in five takes an edge value, such as 32000, the last row, or 32001, the first one past
// it. The others stay below 30, so that steps often meet a cell written before.
int PickRow(Rng& rng)
{
    const int edges[] = {-1, 0, 32000, 32001, INT_MIN, INT_MAX, 99999, -32000};
    return rng.OneIn(5) ? edges[rng.Below(sizeof(edges) / sizeof(edges[0]))] : static_cast<int>(rng.Below(30));
}

int PickCol(Rng& rng)
{
    const int edges[] = {-1, 0, 256, 257, INT_MIN, INT_MAX, 1000};
    return rng.OneIn(5) ? edges[rng.Below(sizeof(edges) / sizeof(edges[0]))] : static_cast<int>(rng.Below(8));
}

// Both ends are included: row 0 and column 0, the titles, are valid addresses.
bool InGrid(int nRow, int nCol)
{
    return nRow >= 0 && nRow <= 32000 && nCol >= 0 && nCol <= 256;
}

std::wstring CellText(Rng& rng)
{
    const size_t lengths[] = {0, 1, 985, 986, 987, 999, 1000, 4000};
    size_t n = rng.OneIn(3) ? lengths[rng.Below(sizeof(lengths) / sizeof(lengths[0]))] : rng.Below(40);
    std::wstring text = hostile::HostileText(rng, n);
    // Cuts or pads the text to exactly n characters, so that the lengths chosen above are really
    // reached.
    text.resize(n, L'x');
    // A leading tilde makes the cell owner-drawn, which Step checks when it reads the type. The
    // next line may still replace the whole text, tilde and length included.
    if (rng.OneIn(10) && !text.empty()) text[0] = L'~';
    if (rng.OneIn(12)) text = rng.OneIn(2) ? L"tRuE" : L"FALSE";
    return text;
}

// The address the grid reads, at the end of its own page.
class Address {
public:
    Address(int nRow, int nCol) : m_cell{nRow, nCol}, m_block(&m_cell, sizeof(m_cell)) {}
    WPARAM Get() const { return reinterpret_cast<WPARAM>(m_block.Data()); }

private:
    // Must stay declared before m_block: members are initialised in this order, and the block is
    // built from the filled cell.
    DG_CELL m_cell;
    GuardedBlock m_block;
};

// A grid in a hidden host that records its notes.
struct GridFixture {
    // An ASSERT cannot be used in a constructor, so Cells checks the window again before it sends
    // anything.
    GridFixture() { EXPECT_NE(gridtest::MakeGrid(m_grid, m_host, 400, 300), nullptr); }
    ~GridFixture() { ::DestroyWindow(m_grid.m_hWnd); }
    GridFixture(const GridFixture&) = delete;
    GridFixture& operator=(const GridFixture&) = delete;

    void Cells(const hostile::Row& row);

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_grid.m_hWnd, msg, wParam, lParam);
    }

    // One message on a hostile address, checked against the model.
    void Step(Rng& rng, Model& model, bool bDefProtect)
    {
        int nRow = PickRow(rng);
        int nCol = PickCol(rng);
        bool bIn = InGrid(nRow, nCol);
        Address address(nRow, nCol);
        // Looked up before the message, so it tells whether the cell had a record until now.
        auto found = model.find(std::make_pair(nRow, nCol));
        size_t nNotes = m_host.m_notes.size();
        LRESULT result = 0;
        switch (rng.Below(6)) {
        case 0: {
            std::wstring text = CellText(rng);
            GuardedText<wchar_t> guarded(text);
            result = Send(DGM_SETCELLTEXT, address.Get(), reinterpret_cast<LPARAM>(guarded.Get()));
            // An overlong text at a valid address is refused without touching the model, so a
            // later read proves that the old text stayed. At a bad address the checks at the end
            // apply instead.
            if (bIn && text.size() > static_cast<size_t>(kTextMax)) {
                ASSERT_EQ(-1, result) << "overlong text at " << nRow << "," << nCol;
                return;
            }
            // A write gives the cell the default mark, replacing one that was set on it before.
            if (bIn)
                model[std::make_pair(nRow, nCol)] = ModelCell{text, bDefProtect};
            break;
        }
        case 1: {
            // A cell without a record gets room for one character, the terminating null, so
            // writing anything more breaks the guard.
            size_t nStated = found == model.end() ? 1 : found->second.text.size() + 14;
            GuardedOut<wchar_t> out(nStated);
            result = Send(DGM_GETCELLTEXT, address.Get(), reinterpret_cast<LPARAM>(out.Get()));
            ASSERT_TRUE(out.GuardIntact()) << "wrote past " << nStated << " at " << nRow << "," << nCol;
            if (bIn) {
                std::wstring want = found == model.end() ? L"" : found->second.text;
                ASSERT_EQ(want, std::wstring(out.Get())) << nRow << "," << nCol;
            }
            break;
        }
        case 2: {
            bool bProtect = rng.OneIn(2);
            result = Send(DGM_SETCELLPROTECT, address.Get(), bProtect);
            if (bIn) {
                // Creates the entry if there is none, with empty text: setting the mark makes a
                // record, even when the mark is off.
                ModelCell& cell = model[std::make_pair(nRow, nCol)];
                cell.bProtected = bProtect;
            }
            break;
        }
        case 3:
            result = Send(DGM_DELETECELL, address.Get());
            // Deleting a cell that has no record is no error: the model stays as it is and the
            // reply must still be 0.
            if (bIn && found != model.end())
                model.erase(found);
            break;
        case 4: {
            result = Send(DGM_GETCELLTYPE, address.Get());
            // A bad address goes on to the common checks below; a valid one returns from this
            // case, because its reply is a type and not 0 for success.
            if (!bIn)
                break;
            if (found == model.end()) {
                ASSERT_EQ(0, result) << nRow << "," << nCol;
            } else {
                ASSERT_GE(result, DGT_TEXT);
                ASSERT_LE(result, DGT_OWNERDRAW);
                const std::wstring& text = found->second.text;
                if (!text.empty() && text[0] == L'~') {
                    ASSERT_EQ(DGT_OWNERDRAW, result);
                }
            }
            return;
        }
        default:
            result = Send(DGM_ISCELLPROTECTED, address.Get());
            if (bIn) {
                ASSERT_EQ(found != model.end() && found->second.bProtected ? 1 : 0, result) << nRow << "," << nCol;
            }
            return;
        }
        // Common end for the messages that answer 0 on success. A bad address must give -1 and add
        // exactly one note, DGN_BADCELL.
        if (bIn) {
            ASSERT_EQ(0, result) << nRow << "," << nCol;
            return;
        }
        ASSERT_EQ(-1, result) << nRow << "," << nCol;
        ASSERT_EQ(nNotes + 1, m_host.m_notes.size());
        ASSERT_EQ(DGN_BADCELL, m_host.m_notes.back().nCode);
    }

    GridHost m_host;
    CVyDataGrid m_grid;
};

}

void GridFixture::Cells(const hostile::Row& row)
{
    ASSERT_NE(nullptr, m_grid.m_hWnd);
    hostile::RunRow(row, [&](Rng& rng) {
        Send(DGM_CLEAR);
        // Comes after the clear, so that the case starts with no notes from it.
        m_host.Forget();
        bool bDefProtect = rng.OneIn(4);
        Send(DGM_SETDEFPROTECT, bDefProtect);
        // The model knows nothing of this setting: replies must be the same with it on or off.
        Send(DGM_SETAUTOSIZEALL, rng.OneIn(4));
        Model model;
        // An ASSERT inside Step leaves just Step, so the loop itself has to stop at the first
        // failure.
        for (int step = 0; step < 8 && !::testing::Test::HasFailure(); ++step)
            Step(rng, model, bDefProtect);
        ASSERT_LE(Send(DGM_GETROWCOUNT), 32000);
    });
}

// Null addresses and texts are refused without a fault.
class HostileGridNull : public ::testing::Test, public GridFixture {};

TEST_F(HostileGridNull, NullAddressesAndTextsAreRefused)
{
    // A valid address, so that in the calls using it the null text is the one reason for -1.
    Address address(1, 1);
    EXPECT_EQ(-1, Send(DGM_SETCELLTEXT, 0, reinterpret_cast<LPARAM>(L"x")));
    EXPECT_EQ(-1, Send(DGM_GETCELLTEXT, 0, 0));
    EXPECT_EQ(-1, Send(DGM_SETCELLTEXT, address.Get(), 0));
    EXPECT_EQ(-1, Send(DGM_GETCELLTEXT, address.Get(), 0));
    EXPECT_EQ(-1, Send(DGM_GETCELLTYPE, 0, 0));
}

namespace {

class HostileGrid : public ::testing::TestWithParam<hostile::Row> {};

TEST_P(HostileGrid, Seeded)
{
    // The row is handed to its own function, which passes it on to RunRow with its seed and count.
    GetParam().run(GetParam());
}

// Every parser of this binary, with the seed its cases come from and how many CI runs.
const hostile::Row kParsers[] = {
    {"CellTexts", 0x6A1DCE11ull, 1500, [](const hostile::Row& row) { GridFixture().Cells(row); }},
};

INSTANTIATE_TEST_SUITE_P(Hostile, HostileGrid, ::testing::ValuesIn(kParsers), hostile::RowName());

}
