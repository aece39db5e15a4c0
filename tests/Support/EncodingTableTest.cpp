// The encoding table checked whole against its reference listing (an independent copy of the rows and facts),
// name resolution, the per-encoding rules and a sweep that opens every converter.
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"

#include "Support/ovrin_wstring.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin::Support;

namespace
{
// Expected rows: row number and ICU converter name.
const char* const EXPECTED_ROWS = R"(
0 UTF-8
1 UTF-16LE
2 UTF-16BE
3 UTF-32LE
4 UTF-32BE
5 latin1
6 cp1252
7 US-ASCII
8 ISO-8859-2
9 ISO-8859-3
10 ISO-8859-4
11 ISO-8859-5
12 ISO-8859-6
13 ISO-8859-7
14 ISO-8859-8
15 ISO-8859-9
16 ISO-8859-10
17 ISO_2022,locale=ja,version=1
18 SJIS
19 EUC-JP
20 ISO_646.irv:1991
21 KS-C-5601
22 ISO_2022,locale=ko,version=0
23 EUC-KR
24 ISO_2022,locale=ja,version=0
25 ISO_2022,locale=ja,version=2
26 GB-2312
27 ISO-2022-CN
28 ISO-2022-CN-EXT
29 ISO-8859-13
30 ISO-8859-14
31 ISO-8859-15
32 GBK
33 HP-ROMAN8
34 CP850
35 IBM852
36 IBM437
37 Windows-31J
38 GB2312
39 BIG5
40 macintosh
41 IBM037
42 IBM273
43 IBM277
44 IBM278
45 IBM280
46 IBM284
47 IBM285
48 IBM290
49 IBM297
50 IBM420
51 IBM424
52 IBM500
53 IBM851
54 IBM855
55 IBM857
56 IBM860
57 IBM861
58 IBM863
59 IBM864
60 IBM865
61 IBM869
62 IBM870
63 IBM871
64 IBM918
65 IBM1026
66 KOI8-R
67 HZ-GB-2312
68 IBM866
69 IBM775
70 IBM00858
71 IBM01140
72 IBM01141
73 IBM01142
74 IBM01143
75 IBM01144
76 IBM01145
77 IBM01146
78 IBM01147
79 IBM01148
80 IBM01149
81 IBM1047
82 cp1250
83 cp1251
84 cp1253
85 cp1254
86 cp1255
87 cp1256
88 cp1257
89 cp1258
90 windows-874
91 ibm-1250
92 ibm-5346
93 ibm-1251
94 ibm-5347
95 ibm-1252
96 ibm-5348
97 ibm-1253
98 ibm-5349
99 ibm-1254
100 ibm-5350
101 ibm-9447
102 ibm-5351
103 ibm-9448
104 ibm-5352
105 ibm-9449
106 ibm-5353
107 ibm-1258
108 ibm-5354
109 MS874
110 ibm-874
111 windows-949-2000
112 ibm-1363_P11B-1998
113 windows-936-2000
114 ibm-1386
115 windows-950-2000
116 ibm-1373
117 IBM862
118 IBM868
119 td_kanjieuc_0u
120 td_kanjisjis_0s
121 td_ebcdic
122 td_ebcdic037_0e
123 td_ebcdic273_0e
124 td_ebcdic277_0e
125 td_hangulebcdic933_1ii
126 td_hangulksc5601_2r4
127 td_kanjiebcdic5026_0i
128 td_kanjiebcdic5035_0i
129 td_katakanaebcdic
130 td_latin1252_0a
131 td_latin1_0a
132 td_latin9_0a
133 td_schebcdic935_2ij
134 td_schgb2312_1t0
135 td_tchbig5_1r0
136 td_tchebcdic937_3ib
137 td_hangul949_7r0
138 td_schinese936_6r0
139 td_tchinese950_8r0
140 CESU-8
)";

// The expected per-encoding facts, as lists of rows and ranges.
const char* const ASCII_COMPATIBLE = "0, 5-16, 20, 29-31, 33-36, 40, 54-61, 68-70, 82, 83, 85-89, 91-108, 140";
const std::map<int, const char*> MAX_CODE_UNITS = {
    {1, "3-15, 29-31, 34, 36, 40-44, 46-50, 52, 62, 66, 68, 69, 82-88, 91-108"},
    {2, "1, 2, 16, 18, 20, 21, 23, 26, 32, 33, 35, 37-39, 45, 51, 53-61, 63-65, 70-81, 89, 90, 109-118, 120-124, 126, "
        "130-132, 134, 135, 137-139"},
    {3, "19, 119, 125, 127-129, 133, 136"},
    {4, "0, 67"},
    {6, "17, 24, 25, 140"},
    {8, "22, 27, 28"},
};

std::set<int> ParseRanges(const std::string& in_list)
{
    std::set<int> rows;
    std::stringstream stream(in_list);
    std::string item;
    while (std::getline(stream, item, ','))
    {
        const size_t dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        const int last = std::string::npos == dash ? first : std::stoi(item.substr(dash + 1));
        for (int i = first; i <= last; ++i)
            rows.insert(i);
    }
    return rows;
}

TEST(EncodingTable, NamesMatchTheExpectedRows)
{
    int count = 0;
    for (const std::vector<std::string>& row : OvrinTest::PlainRows(EXPECTED_ROWS))
    {
        ASSERT_EQ(2u, row.size());
        const int number = std::stoi(row[0]);
        ASSERT_EQ(count++, number) << "rows are listed in order";
        EXPECT_EQ(row[1], ICUUtils::s_encodings[number]) << "row " << number;
        EXPECT_STREQ(ICUUtils::s_encodings[number], EncodingInfo::GetEncodingName(static_cast<EncodingType>(number)));
    }
    EXPECT_EQ(ENC_COUNT, count);
}

TEST(EncodingTable, FactsMatchTheExpectedLists)
{
    const std::set<int> compatible = ParseRanges(ASCII_COMPATIBLE);
    EXPECT_EQ(59u, compatible.size());
    std::map<int, int> maxUnits;
    for (const auto& entry : MAX_CODE_UNITS)
    {
        for (int row : ParseRanges(entry.second))
        {
            EXPECT_EQ(0u, maxUnits.count(row)) << "row " << row << " listed twice";
            maxUnits[row] = entry.first;
        }
    }
    ASSERT_EQ(static_cast<size_t>(ENC_COUNT), maxUnits.size());
    for (int i = ENC_MIN; i <= ENC_MAX; ++i)
    {
        const EncodingType e = static_cast<EncodingType>(i);
        const int width = (1 == i || 2 == i) ? 2 : (3 == i || 4 == i) ? 4 : 1;
        EXPECT_EQ(compatible.count(i) == 1, Impl::s_isAsciiCompatible[i]) << "row " << i;
        EXPECT_EQ(width, EncodingInfo::GetNumBytesInCodeUnit(e)) << "row " << i;
        EXPECT_EQ(maxUnits[i], EncodingInfo::GetMaxCodeUnitsInCodePoint(e)) << "row " << i;
        EXPECT_EQ(maxUnits[i] * width, EncodingInfo::GetMaxBytesInCodePoint(e)) << "row " << i;
    }
}

TEST(EncodingTable, NameResolution)
{
    struct Case
    {
        const char* name;
        EncodingType expected;
        const char* pins;
    };
    const Case cases[] = {
        {"utf-8", ENC_UTF_8, "table names ignore case"},
        {"UTF-8", ENC_UTF_8, "table name"},
        {"Utf-8", ENC_UTF_8, "table names ignore case"},
        {"shift-jis", ENC_SJIS, "extra name, any case"},
        {"ISO-646-IRV", ENC_ISO_646_IRV_1991, "extra name"},
        {"jis_encoding", ENC_ISO_2022_LOCALE_JA_VERSION_1, "extra name, any case"},
        {"TIS-620", ENC_WINDOWS_874, "extra name"},
        {"IBM-1363", ENC_IBM_1363_P11B_1998, "extra name"},
        {"CESU-8", ENC_CESU_8, "last row"},
        {"UTF8", ENC_UTF_8, "not in the map: through ICU's aliases of UTF-8"},
        {"ISO-8859-1", ENC_LATIN1, "an ICU alias of latin1"},
        {"windows-1252", ENC_IBM_5348, "ICU lists ibm-5348 before cp1252 among its aliases: the first row wins"},
        {"ascii", ENC_US_ASCII, "an ICU alias of US-ASCII"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ICUUtils::GetEncodingEnum(c.name)) << c.name << ": " << c.pins;

    for (const char* unknown : {"no-such-charset", ""})
    {
        const ErrorException e = OvrinTest::CaughtErrorException([&] { ICUUtils::GetEncodingEnum(unknown); });
        EXPECT_EQ("EncodingNotRecog", OvrinTest::Utf8(e.GetMessageKeyOrText())) << unknown;
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(SUPPORT_ERROR, e.GetComponentId());
        EXPECT_FALSE(e.HasMessageParams());
        EXPECT_EQ(-1, e.GetRowNumber());
        EXPECT_EQ(-1, e.GetColumnNumber());
    }

    // Every table name resolves to its own row (no two names collide).
    for (int i = ENC_MIN; i <= ENC_MAX; ++i)
        EXPECT_EQ(i, ICUUtils::GetEncodingEnum(ICUUtils::s_encodings[i])) << ICUUtils::s_encodings[i];
    EXPECT_NO_THROW(ICUUtils::GetDefaultAnsiEncoding());
}

TEST(EncodingTable, OutOfRangeValues)
{
    EXPECT_EQ(2, EncodingInfo::GetMaxCodeUnitsInCodePoint(ENC_INVALID));
    EXPECT_EQ(2, EncodingInfo::GetMaxCodeUnitsInCodePoint(static_cast<EncodingType>(141)));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { EncodingInfo::GetEncodingName(static_cast<EncodingType>(141)); },
                                           "ENC_MAX >= in_encType"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ICUUtils::GetEncoding(ENC_INVALID); }, "0 <= in_encType"));
}

TEST(EncodingRules, MaxBytesAfterConversion)
{
    struct Case
    {
        std::uint64_t bytes;
        EncodingType source;
        EncodingType target;
        std::uint64_t expected;
        const char* pins;
    };
    const Case cases[] = {
        {10, ENC_UTF_8, ENC_UTF_16LE, 40, "each UTF-8 byte may become a 4-byte code point"},
        {10, ENC_UTF_16LE, ENC_UTF_8, 20, "ratio 4 / 2"},
        {10, ENC_US_ASCII, ENC_LATIN1, 10, "ASCII into an ASCII-compatible target"},
        {10, ENC_US_ASCII, ENC_UTF_16LE, 40, "UTF-16 is not ASCII-compatible"},
        {10, ENC_LATIN1, ENC_LATIN1, 10, "same encoding"},
        {3, ENC_UTF_32LE, ENC_UTF_8, 3, "ratio 4 / 4"},
        {3, ENC_UTF_16LE, ENC_LATIN1, 2, "ceil(3 * 1 / 2)"},
        {0, ENC_UTF_8, ENC_UTF_32LE, 0, "nothing"},
        {1ULL << 63, ENC_UTF_8, ENC_UTF_32LE, UINT64_MAX, "saturates"},
        {1ULL << 61, ENC_UTF_8, ENC_UTF_32LE, 1ULL << 63, "largest exact result below saturation"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EncodingInfo::DoGetMaxBytesAfterConversion(c.bytes, c.source, c.target)) << c.pins;
}

TEST(EncodingRules, NullTerminatedLength)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        EncodingType encoding;
        size_t expected;
        const char* pins;
    };
    const Case cases[] = {
        {{0x00, 0x41, 0x00, 0x00}, ENC_UTF_16BE, 2, "a zero high byte does not end UTF-16BE"},
        {{0x41, 0x00, 0x00, 0x00}, ENC_UTF_16LE, 2, "a zero high byte does not end UTF-16LE"},
        {{0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, ENC_UTF_32LE, 4, "UTF-32 needs a whole zero unit"},
        {{0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, ENC_UTF_32BE, 4, "UTF-32BE"},
        {{0xC3, 0xA9, 0x00}, ENC_UTF_8, 2, "bytes before the first zero byte"},
        {{0x00}, ENC_LATIN1, 0, "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EncodingInfo::GetNullTerminatedStringLength(c.bytes.data(), c.encoding)) << c.pins;
}

// Debian's ICU 72 data package has a converter for every row but those named td_ (rows 119 to 139).
TEST(EncodingTable, EveryConverterOpensExceptTheRowsStockIcuLacks)
{
    int opened = 0;
    for (int i = ENC_MIN; i <= ENC_MAX; ++i)
    {
        const EncodingType e = static_cast<EncodingType>(i);
        const unsigned char input[4] = {'A', 0, 0, 0};
        const int length = EncodingInfo::GetNumBytesInCodeUnit(e);
        const bool lacking = i >= 119 && i <= 139;
        try
        {
            ovrin_wstring converted(input, length, e);
            ++opened;
            EXPECT_FALSE(lacking) << ICUUtils::s_encodings[i] << " opened";
            EXPECT_EQ(1, converted.GetLength()) << ICUUtils::s_encodings[i];
            EXPECT_NO_THROW(ovrin_wstring(L"A").GetAsAnsiString(1 == length ? e : ENC_UTF_8))
                << ICUUtils::s_encodings[i];
        }
        catch (const ErrorException& ex)
        {
            EXPECT_TRUE(lacking) << ICUUtils::s_encodings[i] << " failed: " << ex.what();
            EXPECT_EQ("ICUCreateUConverterErr", OvrinTest::Utf8(ex.GetMessageKeyOrText()));
            ASSERT_EQ(1u, ex.GetMessageParams().size());
            EXPECT_EQ(ICUUtils::s_encodings[i], OvrinTest::Utf8(ex.GetMessageParams()[0]));
            EXPECT_EQ(DIAG_GENERAL_ERROR, ex.GetStateKey());
        }
    }
    EXPECT_EQ(120, opened);
}
} // namespace
