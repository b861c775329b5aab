/*
 * Checks the language table of CVyLang and the lookup that turns a text id into a translated
 * string. A lookup uses the English text of the id as the key in the given section of the language
 * file, and falls back to that English text when the file has nothing usable. The LangTable cases
 * work on an object of their own, while the lookup cases share the global g_Lang and so have to
 * put it back to English with no file. The later cases hold the shipped language files against the
 * English texts.
 */
#include "system/lang.h"

#include "support/vytest.h"
#include "resources/vyids.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

namespace {

// Both bounds are included when the shipped files are checked. An id in between may have no text
// and is skipped there.
const UINT kFirstId = VYID_FIRST_TEXT;
const UINT kLastId = VYID_LAST_TEXT;

// Looks beside the test program rather than in the current folder, which can differ from run to
// run: C:\t\a.exe gives C:\t\lang\de.ini. Without a backslash in the path, npos + 1 wraps to 0 and
// a relative lang folder is left.
std::wstring ShippedLangFile(const wchar_t* name)
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    return dir.substr(0, dir.rfind(L'\\') + 1) + L"lang\\" + name;
}

// Loads the text through CVyString instead of g_Lang, so the result serves as the key to look up
// in a language file. An empty result tells the caller that the id has no text.
std::wstring English(UINT id)
{
    CVyString text;
    text.Load(id);
    return std::wstring(text);
}

// Leaves g_Lang as the program starts: English, no language file.
class LangTest : public ::testing::Test {
protected:
    // g_Lang is global and outlives the test, so a language or file left set would leak into the
    // next one.
    void TearDown() override
    {
        g_Lang.SetLang(L"English");
        g_Lang.SetLangFile(L"");
    }

    // A failed ASSERT_TRUE returns from this helper, not from the test that called it; the test
    // goes on with the failure recorded.
    void UseFile(const std::wstring& path, const wchar_t* language)
    {
        g_Lang.SetLangFile(path.c_str());
        ASSERT_TRUE(g_Lang.SetLang(language));
    }

    // Copies the text into a std::wstring so that EXPECT_EQ compares characters and not pointers.
    std::wstring Load(UINT id) { return g_Lang.Load(id, "String"); }
};

struct Translation {
    UINT id;
    const wchar_t* text;
};

// The ampersand marks the menu access key and is part of the translated text, so it has to match
// too.
const Translation kGerman[] = {
    {VYID_OK, L"OK"},
    {VYID_DELETE, L"L\u00f6schen"},
    {VYID_MENU_FILE, L"&Datei"},
    {VYID_EXIT, L"&Beenden"},
    {VYID_DATE_MODIFIED, L"\u00c4nderungsdatum"},
    {VYID_GENERAL, L"Allgemein"},
    {VYID_MINIMIZE_TO_SYSTEM_TRAY, L"In den Infobereich minimieren"},
    {VYID_HOME, L"Startseite"},
};

// The menu texts carry their access key as a Latin letter in parentheses after the word, as in
// (&F).
const Translation kChinese[] = {
    {VYID_CANCEL, L"\u53d6\u6d88"},
    {VYID_OK, L"\u786e\u5b9a"},
    {VYID_MENU_FILE, L"\u6587\u4ef6(&F)"},
    {VYID_EXIT, L"\u9000\u51fa(&X)"},
    {VYID_GENERAL, L"\u5e38\u89c4"},
    {VYID_MINIMIZE_TO_SYSTEM_TRAY, L"\u6700\u5c0f\u5316\u5230\u7cfb\u7edf\u6258\u76d8"},
    {VYID_HOME, L"\u4e3b\u9875"},
};

// Also called from tests without the LangTest fixture, whose TearDown would not run there, so it
// puts g_Lang back itself.
void ExpectShippedTranslations(const wchar_t* file, const wchar_t* language, const Translation* rows, size_t n)
{
    g_Lang.SetLangFile(ShippedLangFile(file).c_str());
    ASSERT_TRUE(g_Lang.SetLang(language));
    for (size_t i = 0; i < n; ++i)
        EXPECT_STREQ(g_Lang.Load(rows[i].id, "String"), rows[i].text) << rows[i].id;
    g_Lang.SetLang(L"English");
    g_Lang.SetLangFile(L"");
}

}

TEST(LangTable, RowsAreTheKnownLanguagesInOrder)
{
    struct Row {
        DWORD codePage;
        WORD primary;
        WORD sub;
        const wchar_t* abbr;
        const wchar_t* eng;
        const wchar_t* local;
    };
    // The order matters: Find returns the row number, and later tests count on it, such as 7 for
    // German. A sub-language of 0 accepts any variant of the primary language. Chinese has five
    // rows instead, because its variants differ in script and code page.
    const Row rows[] = {
        {1252, 0x09, 0, L"en", L"English", L""},
        {1252, 0x00, 0, L"en", L"English", L""},
        {936, 0x04, 2, L"chs", L"Chinese(Simplified)", L"\u7b80\u4f53\u4e2d\u6587"},
        {950, 0x04, 1, L"cht", L"Chinese(Traditional)", L"\u7e41\u9ad4\u4e2d\u6587"},
        {950, 0x04, 3, L"cht", L"Chinese(Traditional)", L"\u7e41\u9ad4\u4e2d\u6587"},
        {950, 0x04, 5, L"cht", L"Chinese(Traditional)", L"\u7e41\u9ad4\u4e2d\u6587"},
        {936, 0x04, 4, L"chs", L"Chinese(Simplified)", L"\u7b80\u4f53\u4e2d\u6587"},
        {1252, 0x07, 0, L"de", L"German", L"Deutsch"},
        {1252, 0x06, 0, L"da", L"Danish", L"Dansk"},
        {1252, 0x0A, 0, L"es", L"Spanish", L"Espa\u00f1ol"},
        {1252, 0x0B, 0, L"fi", L"Finnish", L"Suomea"},
        {1252, 0x0C, 0, L"fr", L"French", L"Fran\u00e7ais"},
        {1253, 0x08, 0, L"el", L"Greek", L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
        {1252, 0x10, 0, L"it", L"Italian", L"Italiano"},
        {932, 0x11, 0, L"ja", L"Japanese", L"\u65e5\u672c\u8a9e"},
        {949, 0x12, 0, L"ko", L"Korean", L"\ud55c\uad6d\uc5b4"},
        {1252, 0x13, 0, L"nl", L"Dutch", L"Nederlands"},
        {1252, 0x14, 0, L"no", L"Norwegian", L"Norsk"},
        {1252, 0x16, 0, L"pt", L"Portuguese", L"Portugu\u00eas"},
        {1252, 0x1D, 0, L"sv", L"Swedish", L"Svenska"},
    };
    CVyLang lang;
    // This must be an ASSERT, as the loop would read past a shorter table.
    ASSERT_EQ(lang.m_nCount, 20);
    for (int i = 0; i < 20; ++i) {
        const LANGID_DESC_MAP& got = lang.m_pTable[i];
        EXPECT_EQ(got.dwCodePage, rows[i].codePage) << i;
        EXPECT_EQ(got.wPrimaryLang, rows[i].primary) << i;
        EXPECT_EQ(got.wSubLang, rows[i].sub) << i;
        EXPECT_STREQ(got.pszAbbr, rows[i].abbr) << i;
        EXPECT_STREQ(got.pszEngDesc, rows[i].eng) << i;
        EXPECT_STREQ(got.pszLocalDesc, rows[i].local) << i;
        EXPECT_STREQ(lang.GetAbbrDesc(i), rows[i].abbr) << i;
        EXPECT_STREQ(lang.GetEngDesc(i), rows[i].eng) << i;
        EXPECT_STREQ(lang.GetLocalDesc(i), rows[i].local) << i;
    }
}

TEST(LangTable, FindByLanguageId)
{
    // A LANGID holds the primary language in its low ten bits and the sub-language above them.
    // 0x0C04 is primary 4 with sub 3, which is row 4. 0x0807 is primary 7 with sub 2, and row 7
    // takes any sub. 0x0004 has sub 0, which no Chinese row lists, so it finds nothing.
    const struct {
        LANGID id;
        int row;
    } rows[] = {
        {0x0804, 2}, {0x0404, 3}, {0x0C04, 4}, {0x1404, 5}, {0x1004, 6}, {0x0004, -1},
        {0x0409, 0}, {0x0809, 0}, {0x0000, 1}, {0x0407, 7}, {0x0807, 7}, {0x0411, 14},
        {0x0419, -1},
    };
    CVyLang lang;
    for (const auto& row : rows)
        EXPECT_EQ(lang.Find(row.id), row.row) << std::hex << row.id;
}

TEST(LangTable, FindByEnglishNameCutAtTheFirstSpace)
{
    // Case is ignored, and the name is compared up to its first space. English (United Kingdom)
    // becomes English and finds row 0, while Chinese (Simplified) becomes Chinese, which is no
    // full name in the table. A leading space leaves an empty name. Where rows share a name the
    // first wins, so Chinese(Traditional) gives 3.
    const struct {
        const wchar_t* name;
        int row;
    } rows[] = {
        {L"chinese(simplified)", 2}, {L"English (United Kingdom)", 0}, {L"Chinese (Simplified)", -1},
        {L"GERMAN", 7}, {L"Chinese(Traditional)", 3}, {L"Swedish", 19}, {L"", -1}, {L" English", -1},
        {L"Klingon", -1},
    };
    CVyLang lang;
    for (const auto& row : rows)
        EXPECT_EQ(lang.Find(row.name), row.row) << row.name;
    EXPECT_EQ(lang.Find((const wchar_t*)nullptr), -1);
}

TEST(LangTable, LanguageIdParts)
{
    CVyLang lang;
    EXPECT_EQ(lang.GetPrimaryLangID(0x0804), 4);
    EXPECT_EQ(lang.GetSubLangID(0x0804), 2);
    // 0x1404 is 5 times 0x400 plus 4, hence sub-language 5 of primary language 4.
    EXPECT_EQ(lang.GetPrimaryLangID(0x1404), 4);
    EXPECT_EQ(lang.GetSubLangID(0x1404), 5);
    // These values depend on the machine, so they are compared with what Windows reports and not
    // with constants.
    EXPECT_EQ(lang.GetSysDefLangID(), ::GetSystemDefaultLangID());
    EXPECT_EQ(lang.GetUserDefLangID(), ::GetUserDefaultLangID());
    EXPECT_EQ(lang.GetACP(), ::GetACP());
}

TEST(LangTable, SetLangChangesTheRowOnlyForKnownNames)
{
    CVyLang lang;
    // Asked with 0, GetIndex gives the current row, which is 0 on a new object. Asked with 7 while
    // row 7 is current, it gives 1.
    EXPECT_EQ(lang.GetIndex(0), 0);
    EXPECT_EQ(lang.SetLang(L"German"), 1);
    EXPECT_EQ(lang.GetIndex(0), 7);
    EXPECT_EQ(lang.GetIndex(7), 1);
    // An unknown or null name is reported as 0 and leaves German in place.
    EXPECT_EQ(lang.SetLang(L"Klingon"), 0);
    EXPECT_EQ(lang.SetLang(nullptr), 0);
    EXPECT_EQ(lang.GetIndex(0), 7);
}

TEST(LangTable, GettersOfTheCurrentRowAndOutOfRangeRows)
{
    CVyLang lang;
    lang.SetLang(L"French");
    // A negative row stands for the current one in GetAbbrDesc and GetEngDesc, but GetLocalDesc
    // answers it with null. Row 20 is the first past the end and gives null in all three.
    EXPECT_STREQ(lang.GetAbbrDesc(-1), L"fr");
    EXPECT_STREQ(lang.GetEngDesc(-5), L"French");
    EXPECT_EQ(lang.GetLocalDesc(-1), (const wchar_t*)nullptr);
    EXPECT_EQ(lang.GetAbbrDesc(20), (const wchar_t*)nullptr);
    EXPECT_EQ(lang.GetEngDesc(20), (const wchar_t*)nullptr);
    EXPECT_EQ(lang.GetLocalDesc(20), (const wchar_t*)nullptr);

    EXPECT_STREQ(lang.GetLocalDesc(L"Greek", 0), L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac");
    EXPECT_EQ(lang.GetLocalDesc(L"Greek", 1), (const wchar_t*)nullptr);
    EXPECT_EQ(lang.GetLocalDesc(L"Klingon", 0), (const wchar_t*)nullptr);
    // Despite its name, GetLangID returns text: the local name of the language asked for, or the
    // abbreviation of the current row when the name is null.
    EXPECT_STREQ(lang.GetLangID(L"Japanese"), L"\u65e5\u672c\u8a9e");
    EXPECT_EQ(lang.GetLangID(L"Klingon"), (const wchar_t*)nullptr);
    EXPECT_STREQ(lang.GetLangID(nullptr), L"fr");
}

TEST(LangTable, UserDefaultLanguageFallsBackToEnglish)
{
    CVyLang lang;
    // The user's language differs between machines, so the expected name is worked out from the
    // table. A language without a row, such as 0x0419 above, gives English.
    int row = lang.Find(::GetUserDefaultLangID());
    EXPECT_STREQ(lang.GetUserDefLangEngDesc(), row < 0 ? L"English" : lang.GetEngDesc(row));
}

TEST_F(LangTest, EnglishNeverConsultsTheLanguageFile)
{
    const std::wstring path = vytest::SandboxDir() + L"lang.ini";
    // The file does hold an entry for &File, so seeing the English text shows that it was not
    // used.
    vytest::WriteAll(path, "[String]\n&File=Translated\n");
    g_Lang.SetLangFile(path.c_str());
    EXPECT_EQ(g_Lang.GetIndex(0), 0);
    EXPECT_EQ(Load(VYID_MENU_FILE), L"&File");
    EXPECT_EQ(Load(VYID_GENERAL), L"General");
    EXPECT_EQ(Load(31999), L"");
    // The neutral row is English too.
    g_Lang.m_nIndex = 1;
    EXPECT_EQ(Load(VYID_MENU_FILE), L"&File");
}

TEST_F(LangTest, TranslationFollowsTheLanguageFileRules)
{
    const std::wstring path = vytest::SandboxDir() + L"lang.ini";
    // The first section whose name matches, here [ string ], is the one that counts. The blanks,
    // the changed case and the entries placed outside it are each there for one of the rows below.
    vytest::WriteAll(path,
                     "; comment\r\n"
                     "[Other]\r\n"
                     "Cancel=wrong section\r\n"
                     "[String\r\n"
                     "Cut=unclosed header\r\n"
                     "[ string ]\r\n"
                     "  &file  =  \xe6\x96\x87\xe4\xbb\xb6(&F)  \r\n"
                     "OK=\"  quoted  \"\r\n"
                     "Delete=\r\n"
                     "Paste\r\n"
                     "[String]\r\n"
                     "Copy=second section\r\n");
    UseFile(path, L"Chinese(Simplified)");
    const Translation rows[] = {
        {VYID_MENU_FILE, L"\u6587\u4ef6(&F)"},  // names match without case and blanks
        {VYID_OK, L"  quoted"},                 // quotes go; the text inside keeps its leading blanks
        {VYID_DELETE, L"Delete"},               // empty value: English
        {VYID_PASTE, L"Paste"},                 // key without a value: English
        {VYID_CANCEL, L"Cancel"},               // only in another section
        {VYID_CUT, L"Cut"},                     // only under a header without its closing bracket
        {VYID_COPY, L"Copy"},                   // only in a later section of the same name
        {VYID_SELECT_ALL, L"Select All"},       // missing key
        {31999, L""},                           // no such resource
    };
    for (const Translation& row : rows)
        EXPECT_EQ(Load(row.id), row.text) << row.id;
    // The section name may be given as wide or narrow text. Section Other has no &File entry, so
    // asking there gives English although [ string ] has a translation.
    EXPECT_EQ(std::wstring(g_Lang.Load(VYID_MENU_FILE, L"String")), L"\u6587\u4ef6(&F)");
    EXPECT_EQ(std::wstring(g_Lang.Load(VYID_MENU_FILE, "Other")), L"&File");
}

TEST_F(LangTest, EncodingMarksAndOverlongValues)
{
    const std::wstring dir = vytest::SandboxDir();
    const std::wstring bom = dir + L"bom.ini", wide = dir + L"wide.ini", longer = dir + L"long.ini";
    // The same translation is stored once as UTF-8 and once as UTF-16, each with its mark, and
    // must load alike.
    vytest::WriteAll(bom, "\xef\xbb\xbf[String]\r\n&File=\xc3\x84nderung\r\n");
    const std::wstring text = L"[String]\r\n&File=\u00c4nderung\r\n";
    // A wchar_t is two bytes on Windows, so the text's memory can follow the mark as it stands.
    vytest::WriteAll(wide, std::string("\xff\xfe", 2) + std::string((const char*)text.data(), text.size() * 2));
    vytest::WriteAll(longer, "[String]\n&File=" + std::string(3000, 'x') + "\n");

    UseFile(bom, L"German");
    EXPECT_EQ(Load(VYID_MENU_FILE), L"\u00c4nderung");
    UseFile(wide, L"German");
    EXPECT_EQ(Load(VYID_MENU_FILE), L"\u00c4nderung");
    UseFile(longer, L"German");
    // A translation of 3000 characters is cut to its first 1023, as values read through the INI
    // classes are.
    EXPECT_EQ(Load(VYID_MENU_FILE), std::wstring(1023, L'x'));
}

TEST_F(LangTest, MissingFileGivesEnglish)
{
    // Neither a path to no file nor an empty path is an error: the language stays German and the
    // lookup gives the English text.
    UseFile(vytest::SandboxDir() + L"absent.ini", L"German");
    EXPECT_EQ(Load(VYID_MENU_FILE), L"&File");
    g_Lang.SetLangFile(L"");
    EXPECT_EQ(Load(VYID_EXIT), L"E&xit");
}

TEST_F(LangTest, SetLangFileWithTextKeepsTheFile)
{
    const std::wstring path = vytest::SandboxDir() + L"lang.ini";
    vytest::WriteAll(path, "[String]\n&File=&Datei\n");
    UseFile(path, L"German");
    // With a second argument the call stores that text in the static m_strText and ignores the
    // path, so lookups still go to lang.ini.
    g_Lang.SetLangFile(L"elsewhere.ini", "stored text");
    EXPECT_STREQ(CVyLang::m_strText, "stored text");
    EXPECT_EQ(Load(VYID_MENU_FILE), L"&Datei");
}

TEST_F(LangTest, LanguageFileOutsideTheAnsiCodePage)
{
    // The folder name mixes Chinese and Cyrillic letters, so the path has to stay wide all the way
    // to the file.
    const std::wstring dir = vytest::SandboxDir() + L"\u8bed\u8a00\u044f\u0437\u044b\u043a\\";
    ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
    vytest::WriteAll(dir + L"chs.ini", "[String]\n&File=\xe6\x96\x87\xe4\xbb\xb6(&F)\n");
    UseFile(dir + L"chs.ini", L"Chinese(Simplified)");
    EXPECT_EQ(Load(VYID_MENU_FILE), L"\u6587\u4ef6(&F)");
}

TEST(LangFiles, ShippedFilesTranslateEveryText)
{
    const wchar_t* files[] = {L"de.ini", L"chs.ini"};
    for (const wchar_t* name : files) {
        // The file is read directly, because g_Lang would hide a missing entry behind its English
        // fallback. Whether a value is there at all is what counts, so its encoding does not
        // matter.
        CVyIniFileA file(ShippedLangFile(name).c_str());
        int texts = 0;
        for (UINT id = kFirstId; id <= kLastId; ++id) {
            std::wstring english = English(id);
            if (english.empty())
                continue;
            ++texts;
            CVyStringA key;
            key.FromWide(english.c_str());
            EXPECT_FALSE(file.GetKeyString("String", key).IsEmpty()) << name << " lacks " << id;
        }
        // The fixed count keeps the test from passing when no text loads at all. A text added to
        // the id range needs an entry in both files and a new number here.
        EXPECT_EQ(texts, 103) << name;
    }
}

TEST(LangFiles, ShippedGermanAndChinese)
{
    // The lengths are taken here because the helper receives a bare pointer.
    ExpectShippedTranslations(L"de.ini", L"German", kGerman, sizeof(kGerman) / sizeof(kGerman[0]));
    ExpectShippedTranslations(L"chs.ini", L"Chinese(Simplified)", kChinese, sizeof(kChinese) / sizeof(kChinese[0]));
}

// Run by a separate test with a multibyte ANSI code page (932), where the narrow profile services
// would turn the UTF-8 values into other characters.
TEST(LangCodePage, Utf8ValuesSurviveAMultibyteCodePage)
{
    // The run made for this test insists on the code page; elsewhere the test has nothing to show.
    const char* pszExpected = getenv("VY_EXPECT_ACP");
    // When the variable is set, a different code page fails the test instead of skipping it, so a
    // run meant for 932 cannot pass unnoticed without it.
    if (pszExpected) {
        ASSERT_EQ(static_cast<UINT>(atoi(pszExpected)), ::GetACP()) << "is the ja_JP.UTF-8 locale missing?";
    }
    if (::GetACP() != 932)
        GTEST_SKIP() << "ANSI code page is " << ::GetACP() << ", not 932";
    // The helper clears g_Lang after each language, so the second call starts from English with no
    // file.
    ExpectShippedTranslations(L"de.ini", L"German", kGerman, sizeof(kGerman) / sizeof(kGerman[0]));
    ExpectShippedTranslations(L"chs.ini", L"Chinese(Simplified)", kChinese, sizeof(kChinese) / sizeof(kChinese[0]));

    // The second half repeats the lookup with a path that holds both Chinese letters and an
    // umlaut, so path and value are tested together under this code page.
    const std::wstring dir = vytest::SandboxDir() + L"\u8bed\u8a00\u00e4\\";
    ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
    vytest::WriteAll(dir + L"chs.ini", "[String]\n&File=\xe6\x96\x87\xe4\xbb\xb6(&F)\n");
    g_Lang.SetLangFile((dir + L"chs.ini").c_str());
    ASSERT_TRUE(g_Lang.SetLang(L"Chinese(Simplified)"));
    EXPECT_STREQ(g_Lang.Load(VYID_MENU_FILE, "String"), L"\u6587\u4ef6(&F)");
    // This test has no fixture, so the global state is put back by hand.
    g_Lang.SetLang(L"English");
    g_Lang.SetLangFile(L"");
}
