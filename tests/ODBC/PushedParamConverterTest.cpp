// The pushed-parameter converter: the kind chosen for each pair of C and SQL types, the piece rules (HY020, HY019,
// HY009, HY090, no column-size bound across pieces), chunking by the driver's push chunk size (0: no limit),
// discarded values, hexadecimal text and re-encoded text split between pieces at every position, and which C types may
// be sent as which SQL types.
#include "ODBC/QueryManager/PushedParamConverter.h"

#include "ODBC/DataProcessing/PushParamSource.h"
#include "ODBC/ParamConversionTestSupport.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace std::string_literals;

namespace PushedParamConverterTestSupport
{
/// Records what reaches the target: "DEFAULT", "NULL" or the chunk's bytes.
class RecordingTarget : public PushedParamConverter::ConversionTarget
{
public:
    void Process(SqlData* in_data) override
    {
        if (!in_data)
            chunks.push_back("DEFAULT");
        else if (in_data->IsNull())
            chunks.push_back("NULL");
        else
            chunks.push_back(std::string(reinterpret_cast<const char*>(in_data->GetBuffer()), in_data->GetLength()));
    }

    /// The chunks of data joined, without the markers.
    std::string Joined() const
    {
        std::string all;
        for (const std::string& chunk : chunks)
            all += chunk;
        return all;
    }

    std::vector<std::string> chunks;
};

/// One SQLPutData call: the bytes (none: a null pointer) and the length argument.
struct Piece
{
    std::optional<std::string> data;
    std::int64_t length; // SQL_NTS, SQL_NULL_DATA, ...; LENGTH_OF_DATA: the size of data
};

constexpr std::int64_t LENGTH_OF_DATA = 1000000;

class PushedParamConverterTest : public ParamConversionTestSupport::WithParameters
{
protected:
    /// A converter of the fixture's statement with a push chunk size, over eight parameter sets.
    std::unique_ptr<PushedParamConverter> MakeConverter(std::uint32_t in_chunkSize = 65532)
    {
        if (!m_sets)
            m_sets = MakeParameterSets(8);
        return std::make_unique<PushedParamConverter>(*m_statement, in_chunkSize);
    }

    /// Parameter 1 described and bound; the C encoding replaced when given.
    void DescribeAndBind(short in_sqlType, std::uint64_t in_columnSize, short in_cType,
                         std::optional<EncodingType> in_cEncoding = std::nullopt,
                         std::optional<EncodingType> in_sqlEncoding = std::nullopt)
    {
        DescribeParam(1, in_sqlType, in_columnSize);
        BindParam(1, in_cType);
        if (in_cEncoding)
            ApdRecord(1).GetMetadata().SetEncoding(*in_cEncoding);
        if (in_sqlEncoding)
            IpdRecord(1).GetMetadata().SetEncoding(*in_sqlEncoding);
    }

    /// Puts the pieces of one value (set 3, row 3) and returns the trail: each chunk in brackets (hexadecimal unless
    /// the SQL type is a character type), then the failure of the piece that failed ("" when none).
    std::string Trail(PushedParamConverter& io_converter, const std::vector<Piece>& in_pieces, bool in_finish = true)
    {
        RecordingTarget target;
        std::string failure = Failure([&] { io_converter.OnNewPushedParam({3, 1}, *m_sets, false); });
        for (const Piece& piece : in_pieces)
        {
            if ("none" != failure)
                break;
            std::string bytes = piece.data.value_or("");
            bytes.append(4, '\0'); // a terminator of any width for SQL_NTS
            const std::int64_t length =
                LENGTH_OF_DATA == piece.length ? static_cast<std::int64_t>(piece.data->size()) : piece.length;
            failure = Failure([&] { io_converter.PutData(piece.data ? bytes.data() : nullptr, length, target); });
        }
        if ("none" == failure && in_finish)
            failure = Failure([&] { io_converter.FinishPushedParam(target); });
        const bool text = IpdRecord(1).GetMetadata().IsAnyCharacterType();
        std::string trail;
        for (const std::string& chunk : target.chunks)
        {
            const bool marker = "DEFAULT" == chunk || "NULL" == chunk;
            trail +=
                "[" +
                (!text && !marker ? Hex(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size()) : chunk) +
                "]";
        }
        return "none" == failure ? trail : trail + " " + failure;
    }

    /// Puts one value as the given pieces and returns the bytes the target received, or the failure.
    std::string PutPieces(PushedParamConverter& io_converter, const std::vector<std::string>& in_pieces)
    {
        RecordingTarget target;
        std::string failure = Failure([&] { io_converter.OnNewPushedParam({1, 1}, *m_sets, false); });
        for (const std::string& piece : in_pieces)
        {
            if ("none" != failure)
                break;
            failure =
                Failure([&] { io_converter.PutData(piece.data(), static_cast<std::int64_t>(piece.size()), target); });
        }
        if ("none" == failure)
            failure = Failure([&] { io_converter.FinishPushedParam(target); });
        return "none" == failure ? target.Joined() : failure;
    }

    /// Every split of the text into two and three pieces (empty pieces included) must give the expected bytes.
    void ExpectEverySplit(PushedParamConverter& io_converter, const std::string& in_text,
                          const std::string& in_expected, const std::string& in_what)
    {
        for (std::size_t i = 0; i <= in_text.size(); ++i)
        {
            for (std::size_t j = i; j <= in_text.size(); ++j)
            {
                const std::string result =
                    PutPieces(io_converter, {in_text.substr(0, i), in_text.substr(i, j - i), in_text.substr(j)});
                ASSERT_EQ(Hex(reinterpret_cast<const unsigned char*>(in_expected.data()), in_expected.size()),
                          Hex(reinterpret_cast<const unsigned char*>(result.data()), result.size()))
                    << in_what << ": split at " << i << " and " << j << " (" << result << ")";
            }
        }
    }

    void TearDown() override
    {
        m_sets.reset();
        ParamConversionTestSupport::WithParameters::TearDown();
    }

    std::unique_ptr<ParameterSets> m_sets; // eight sets, none ignored

    /// ASCII text in UTF-16LE.
    static std::string Utf16(const std::string& in_ascii)
    {
        std::string bytes;
        for (char c : in_ascii)
        {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    }
};

/// The converter made from the statement alone takes the driver's push chunk size (driver property 8) of the ini
/// setting given.
class PushedParamConverterChunkPropertyTest : public PushedParamConverterTest,
                                              public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        m_driverSettings = {{"DriverProperty8", GetParam()}};
        PushedParamConverterTest::SetUp();
    }
};
} // namespace PushedParamConverterTestSupport

using namespace PushedParamConverterTestSupport;

namespace
{
// The kind each pair of C and SQL types gets, and the pair that may not be sent at all (07006 with the coordinate).
TEST_F(PushedParamConverterTest, KindsByTypePair)
{
    const EncodingType sqlChar = [this]
    {
        DescribeParam(1, SQL_VARCHAR, 10);
        return IpdRecord(1).GetMetadata().GetEncoding();
    }();
    const struct
    {
        const char* what;
        short sqlType;
        short cType;
        std::optional<EncodingType> cEncoding;
        std::string expected; // "<kind> <state>" or the failure
    } cases[] = {
        {"CHAR to VARCHAR, one encoding", SQL_VARCHAR, SQL_C_CHAR, sqlChar, "0 0"},
        {"US-ASCII CHAR to VARCHAR of an ASCII-compatible encoding", SQL_VARCHAR, SQL_C_CHAR, ENC_US_ASCII,
         Impl::s_isAsciiCompatible[sqlChar] ? "0 0" : "2 6"},
        {"UTF-16 WCHAR to VARCHAR: re-encoded", SQL_VARCHAR, SQL_C_WCHAR, ENC_UTF_16LE, "2 6"},
        {"CHAR to VARBINARY: hexadecimal text", SQL_VARBINARY, SQL_C_CHAR, std::nullopt, "1 3"},
        {"BINARY to VARBINARY: copied", SQL_VARBINARY, SQL_C_BINARY, std::nullopt, "0 0"},
        {"BINARY to VARCHAR: copied", SQL_VARCHAR, SQL_C_BINARY, std::nullopt, "0 0"},
        {"C DEFAULT to VARCHAR: as CHAR", SQL_VARCHAR, SQL_C_DEFAULT, std::nullopt, "0 0"},
        {"C DEFAULT to VARBINARY: bounded whole value", SQL_VARBINARY, SQL_C_DEFAULT, std::nullopt, "4 11"},
        {"SLONG to VARCHAR: bounded whole value", SQL_VARCHAR, SQL_C_SLONG, std::nullopt, "4 11"},
        {"CHAR to INTEGER: whole value", SQL_INTEGER, SQL_C_CHAR, std::nullopt, "3 9"},
        {"SLONG to INTEGER: whole value", SQL_INTEGER, SQL_C_SLONG, std::nullopt, "3 9"},
        {"CHAR to INTERVAL DAY TO SECOND is allowed", SQL_INTERVAL_DAY_TO_SECOND, SQL_C_CHAR, std::nullopt, "3 9"},
        {"CHAR to DATE: whole value, its pieces joined", SQL_TYPE_DATE, SQL_C_CHAR, std::nullopt, "3 9"},
        {"DATE to INTEGER is refused", SQL_INTEGER, SQL_C_TYPE_DATE, std::nullopt, "07006 DataConvNotSupported 3 1"},
    };
    for (const auto& c : cases)
    {
        DescribeAndBind(c.sqlType, 10, c.cType, c.cEncoding);
        std::unique_ptr<PushedParamConverter> converter = MakeConverter();
        std::string outcome = Failure([&] { converter->OnNewPushedParam({3, 1}, *m_sets, false); });
        if ("none" == outcome)
            outcome = std::to_string(converter->GetKind()) + " " + std::to_string(converter->GetState());
        EXPECT_EQ(c.expected, outcome) << c.what;
        EXPECT_EQ("07006" != outcome.substr(0, 5), converter->HasOpenValue()) << c.what; // a refusal closes
    }
}

// The piece rules of each kind, one value per case.
TEST_F(PushedParamConverterTest, PieceRules)
{
    const std::optional<std::string> none;
    const struct
    {
        const char* what;
        short sqlType;
        std::uint64_t columnSize;
        short cType;
        std::vector<Piece> pieces;
        std::string expected;
    } cases[] = {
        {"pieces joined", SQL_VARCHAR, 10, SQL_C_CHAR, {{"abc", LENGTH_OF_DATA}, {"de", LENGTH_OF_DATA}}, "[abc][de]"},
        {"SQL_NTS", SQL_VARCHAR, 10, SQL_C_CHAR, {{"abc", SQL_NTS}}, "[abc]"},
        {"NULL, then nothing may follow",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{"", SQL_NULL_DATA}, {"x", 1}},
         "[NULL] HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"a null pointer with length 0 is NULL and closes the value",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{none, 0}, {"x", 1}},
         "[NULL] HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"DEFAULT first", SQL_VARCHAR, 10, SQL_C_CHAR, {{none, SQL_DEFAULT_PARAM}}, "[DEFAULT]"},
        {"DEFAULT, then data",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{none, SQL_DEFAULT_PARAM}, {"x", 1}},
         "[DEFAULT] HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"data, then DEFAULT",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{"ab", 2}, {none, SQL_DEFAULT_PARAM}},
         "[ab] HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"data, then NULL",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{"ab", 2}, {"", SQL_NULL_DATA}},
         "[ab] HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"data, then a null pointer",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{"ab", 2}, {none, 3}},
         "[ab] HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"a null pointer with a length",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{none, 5}},
         " HY009 InvalidNullPointerInputParamConv 3 1"},
        {"a negative length", SQL_VARCHAR, 10, SQL_C_CHAR, {{"abc", -7}}, " HY090 InvalidStrOrBuffLen 3 1"},
        {"SQL_DATA_AT_EXEC is no piece length",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{"abc", SQL_DATA_AT_EXEC}},
         " HY090 InvalidStrOrBuffLen 3 1"},
        // Character and binary data go whole, whatever the column size: the server refuses what its column cannot
        // hold.
        {"VARCHAR(10): 11 bytes over all pieces",
         SQL_VARCHAR,
         10,
         SQL_C_CHAR,
         {{"abcd", 4}, {"efgh", 4}, {"ij", 2}, {"k", 1}},
         "[abcd][efgh][ij][k]"},
        {"VARCHAR(10): exactly 10 bytes", SQL_VARCHAR, 10, SQL_C_CHAR, {{"abcdefghij", 10}}, "[abcdefghij]"},
        {"hexadecimal text into VARBINARY(2): 3 bytes",
         SQL_VARBINARY,
         2,
         SQL_C_CHAR,
         {{"0A0B", 4}, {"0C", 2}},
         "[0A0B][0C]"},
        {"bytes into WVARCHAR(2), as PDO binds text", SQL_WVARCHAR, 2, SQL_C_BINARY, {{"abcdef", 6}}, "[abcdef]"},
        {"INTEGER from a C SLONG accepts one piece",
         SQL_INTEGER,
         0,
         SQL_C_SLONG,
         {{"\x2A\x00\x00\x00"s, 4}, {"\x01\x00\x00\x00"s, 4}},
         "[2A000000] HY019 SendNonCharBinaryConcatData 3 1"},
        {"INTEGER from characters in pieces: one text",
         SQL_INTEGER,
         0,
         SQL_C_CHAR,
         {{"42", 2}, {"1", 1}},
         "[A5010000]"},
        {"INTEGER: DEFAULT, then a piece",
         SQL_INTEGER,
         0,
         SQL_C_CHAR,
         {{none, SQL_DEFAULT_PARAM}, {"1", 1}},
         "[DEFAULT] HY019 SendNonCharBinaryConcatData 3 1"},
        {"INTEGER: NULL", SQL_INTEGER, 0, SQL_C_CHAR, {{"", SQL_NULL_DATA}}, "[NULL]"},
        {"INTEGER: a data-at-execution length",
         SQL_INTEGER,
         0,
         SQL_C_CHAR,
         {{"1", SQL_LEN_DATA_AT_EXEC(1)}},
         " HY090 InvalidStrOrBuffLen 3 1"},
        {"INTEGER: text that is no number",
         SQL_INTEGER,
         0,
         SQL_C_CHAR,
         {{"4x", 2}},
         " 22018 InvalidCharValForCast 3 1"},
        {"SLONG into VARCHAR(3): the number does not fit, the converter's 22001",
         SQL_VARCHAR,
         3,
         SQL_C_SLONG,
         {{"\x39\x30\x00\x00"s, 4}},
         " 22001 StrRightTruncErr 3 1"},
        {"SLONG into VARCHAR(5)", SQL_VARCHAR, 5, SQL_C_SLONG, {{"\x39\x30\x00\x00"s, 4}}, "[12345]"},
    };
    for (const auto& c : cases)
    {
        DescribeAndBind(c.sqlType, c.columnSize, c.cType);
        std::unique_ptr<PushedParamConverter> converter = MakeConverter();
        EXPECT_EQ(c.expected, Trail(*converter, c.pieces)) << c.what;
    }
}

// Character data for a type that is neither character nor binary is one text however it is cut: the pieces are
// joined and the whole text converted when the value ends (each piece on its own was once converted and failed:
// "2024-" is no date, " 4" and "2 " no integer). Other C types keep one piece (HY019 above); NULL and the default
// value keep their rules.
TEST_F(PushedParamConverterTest, DateTimeAndGuidTextJoined)
{
    const std::optional<std::string> none;
    const std::string guid = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    const std::string guidImage = "FF19966F868B11D0B42D00C04FC964FF01000000"; // 16 bytes, the valid flag, padding
    const struct
    {
        const char* what;
        short sqlType;
        std::vector<Piece> pieces;
        std::string expected;
    } cases[] = {
        {"a date in two pieces", SQL_TYPE_DATE, {{"2024-", 5}, {"01-02", 5}}, "[E80701000200]"},
        {"a date in one piece", SQL_TYPE_DATE, {{"2024-01-02", LENGTH_OF_DATA}}, "[E80701000200]"},
        {"an empty piece first", SQL_TYPE_DATE, {{"", 0}, {"2024-01-02", SQL_NTS}}, "[E80701000200]"},
        {"pieces of SQL_NTS", SQL_TYPE_DATE, {{"2024", SQL_NTS}, {"-01-02", SQL_NTS}}, "[E80701000200]"},
        {"joined pieces that are no date",
         SQL_TYPE_DATE,
         {{"2024-", 5}, {"13-45", 5}},
         " 22018 InvalidCharValForCast 3 1"},
        {"an empty value", SQL_TYPE_DATE, {{"", 0}}, " 22018 InvalidCharValForCast 3 1"},
        {"a timestamp in three pieces",
         SQL_TYPE_TIMESTAMP,
         {{"2024-01-02 0", 12}, {"3:04:05.", 8}, {"5", 1}},
         "[E807010002000300040005000065CD1D]"},
        {"a time in two pieces", SQL_TYPE_TIME, {{"03:0", 4}, {"4:05", 4}}, "[030004000500000000000000]"},
        {"an integer cut inside its blanks", SQL_INTEGER, {{" 4", 2}, {"2 ", 2}}, "[2A000000]"},
        {"a double in three pieces", SQL_DOUBLE, {{"2.", 2}, {"5e", 2}, {"1", 1}}, "[0000000000003940]"},
        {"a GUID in pieces",
         SQL_GUID,
         {{guid.substr(0, 10), 10}, {guid.substr(10), LENGTH_OF_DATA}},
         "[" + guidImage + "]"},
        {"NULL", SQL_TYPE_DATE, {{"", SQL_NULL_DATA}}, "[NULL]"},
        {"NULL, then a piece",
         SQL_TYPE_DATE,
         {{"", SQL_NULL_DATA}, {"x", 1}},
         "[NULL] HY019 SendNonCharBinaryConcatData 3 1"},
        {"data, then NULL",
         SQL_TYPE_DATE,
         {{"2024", 4}, {"", SQL_NULL_DATA}},
         " HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"data, then DEFAULT",
         SQL_TYPE_DATE,
         {{"2024", 4}, {none, SQL_DEFAULT_PARAM}},
         " HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"data, then a null pointer",
         SQL_TYPE_DATE,
         {{"2024", 4}, {none, 3}},
         " HY020 SendConcatDataForDefaultOrNullParam 3 1"},
        {"DEFAULT, then a piece",
         SQL_TYPE_DATE,
         {{none, SQL_DEFAULT_PARAM}, {"x", 1}},
         "[DEFAULT] HY019 SendNonCharBinaryConcatData 3 1"},
        {"a null pointer with a length", SQL_TYPE_DATE, {{none, 5}}, " HY009 InvalidNullPointerInputParamConv 3 1"},
        {"a negative length", SQL_TYPE_DATE, {{"2024", 4}, {"-01", -7}}, " HY090 InvalidStrOrBuffLen 3 1"},
    };
    for (const auto& c : cases)
    {
        DescribeAndBind(c.sqlType, 0, SQL_C_CHAR);
        std::unique_ptr<PushedParamConverter> converter = MakeConverter();
        EXPECT_EQ(c.expected, Trail(*converter, c.pieces)) << c.what;
    }

    // Nothing reaches the target before the value ends, and a wide text may be cut anywhere, a code unit included.
    DescribeAndBind(SQL_TYPE_DATE, 0, SQL_C_CHAR);
    std::unique_ptr<PushedParamConverter> converter = MakeConverter();
    RecordingTarget target;
    converter->OnNewPushedParam({1, 1}, *m_sets, false);
    converter->PutData("2024-01-02", 10, target);
    EXPECT_TRUE(target.chunks.empty());
    EXPECT_TRUE(converter->HasReceivedData());
    EXPECT_EQ(PushedParamConverter::WHOLE_JOINING, converter->GetState());
    converter->FinishPushedParam(target);
    EXPECT_EQ(1u, target.chunks.size());
    EXPECT_EQ(PushedParamConverter::WHOLE_RECEIVED, converter->GetState());
    DescribeAndBind(SQL_TYPE_DATE, 0, SQL_C_WCHAR, ENC_UTF_16LE);
    converter = MakeConverter();
    ExpectEverySplit(*converter, Utf16("2024-01-02"), "\xE8\x07\x01\x00\x02\x00"s, "UTF-16 date");
}

// SQL_NTS on UTF-16 data measures 2-byte units up to the 2-byte terminator (a zero byte inside a unit is no end).
TEST_F(PushedParamConverterTest, NtsOfUtf16Data)
{
    DescribeAndBind(SQL_WVARCHAR, 10, SQL_C_WCHAR, ENC_UTF_16LE, ENC_UTF_16LE);
    std::unique_ptr<PushedParamConverter> converter = MakeConverter();
    EXPECT_EQ("[" + Utf16("ab") + "]", Trail(*converter, {{Utf16("ab"), SQL_NTS}}));
    EXPECT_EQ(PushedParamConverter::STREAMING_COPIER, converter->GetKind());
}

// Chunks of at most the push chunk size; 0 means no limit; an empty piece still makes one empty chunk.
TEST_F(PushedParamConverterTest, Chunking)
{
    const struct
    {
        const char* what;
        short sqlType;
        short cType;
        std::uint32_t chunkSize;
        std::string text;
        std::string expected;
    } cases[] = {
        {"10 bytes in chunks of 4", SQL_VARCHAR, SQL_C_CHAR, 4, "abcdefghij", "[abcd][efgh][ij]"},
        {"no limit", SQL_VARCHAR, SQL_C_CHAR, 0, "abcdefghij", "[abcdefghij]"},
        {"an empty piece", SQL_VARCHAR, SQL_C_CHAR, 4, "", "[]"},
        {"an empty piece without limit", SQL_VARCHAR, SQL_C_CHAR, 0, "", "[]"},
        {"hexadecimal rounds of 2 bytes", SQL_VARBINARY, SQL_C_CHAR, 2, "0A0B0C0D0E", "[0A0B][0C0D][0E]"},
        {"hexadecimal without limit", SQL_VARBINARY, SQL_C_CHAR, 0, "0A0B0C0D0E", "[0A0B0C0D0E]"},
    };
    for (const auto& c : cases)
    {
        DescribeAndBind(c.sqlType, 100, c.cType);
        std::unique_ptr<PushedParamConverter> converter = MakeConverter(c.chunkSize);
        EXPECT_EQ(c.expected, Trail(*converter, {{c.text, LENGTH_OF_DATA}})) << c.what;
    }

    // Re-encoded text in chunks of at most 3 bytes: every chunk within the limit, all output delivered.
    DescribeAndBind(SQL_WVARCHAR, 100, SQL_C_CHAR, ENC_UTF_8, ENC_UTF_16LE);
    std::unique_ptr<PushedParamConverter> converter = MakeConverter(3);
    RecordingTarget target;
    converter->OnNewPushedParam({1, 1}, *m_sets, false);
    converter->PutData("abcd", 4, target);
    converter->FinishPushedParam(target);
    for (const std::string& chunk : target.chunks)
        EXPECT_LE(chunk.size(), 3u);
    EXPECT_EQ(Utf16("abcd"), target.Joined());
}

// Hexadecimal text may be split anywhere between pieces, also inside a digit pair or a UTF-16 code unit: the cut
// unit is carried to the next piece, and only the end of the value checks for an odd digit (22018).
TEST_F(PushedParamConverterTest, HexadecimalTextSplitAtEveryPosition)
{
    const std::string text = "0A1b2C3d4E5f";
    const std::string bytes = "\x0A\x1B\x2C\x3D\x4E\x5F";
    for (std::uint32_t chunkSize : {0u, 1u, 2u, 65532u})
    {
        DescribeAndBind(SQL_VARBINARY, 100, SQL_C_CHAR, ENC_UTF_8);
        std::unique_ptr<PushedParamConverter> converter = MakeConverter(chunkSize);
        ExpectEverySplit(*converter, text, bytes, "UTF-8 chunk " + std::to_string(chunkSize));
        DescribeAndBind(SQL_VARBINARY, 100, SQL_C_WCHAR, ENC_UTF_16LE);
        converter = MakeConverter(chunkSize);
        ExpectEverySplit(*converter, Utf16(text), bytes, "UTF-16 chunk " + std::to_string(chunkSize));
    }

    DescribeAndBind(SQL_VARBINARY, 100, SQL_C_CHAR, ENC_UTF_8);
    std::unique_ptr<PushedParamConverter> converter = MakeConverter();
    EXPECT_EQ("AB CD",
              [&]
              {
                  const std::string result = PutPieces(*converter, {"ABC", "D"});
                  return Hex(reinterpret_cast<const unsigned char*>(result.data()), 1) + " " +
                         Hex(reinterpret_cast<const unsigned char*>(result.data()) + 1, 1);
              }());
    // An odd digit count at the end of the value, as for a whole value.
    EXPECT_EQ("22018 InvalidCharValForCast 1 1", PutPieces(*converter, {"AB", "C"}));
    EXPECT_EQ("22018 InvalidCharValForCast 1 1", PutPieces(*converter, {"A"}));
    // Half a UTF-16 code unit at the end.
    DescribeAndBind(SQL_VARBINARY, 100, SQL_C_WCHAR, ENC_UTF_16LE);
    converter = MakeConverter();
    EXPECT_EQ("22018 InvalidCharValForCast 1 1", PutPieces(*converter, {Utf16("AB") + "C"}));

    // A value that ends cut fails when the next value is opened, with its own coordinate.
    DescribeAndBind(SQL_VARBINARY, 100, SQL_C_CHAR, ENC_UTF_8);
    converter = MakeConverter();
    RecordingTarget target;
    converter->OnNewPushedParam({1, 1}, *m_sets, false);
    converter->PutData("ABC", 3, target);
    EXPECT_EQ("22018 InvalidCharValForCast 1 1", Failure([&] { converter->OnNewPushedParam({2, 1}, *m_sets, false); }));
}

// Hexadecimal text in pieces reads as the whole text does bound, wherever it is split (a prefix and blanks in pieces
// of their own, a value of fewer than three characters ending before the prefix is decided): a "0x" of a text of three
// characters or more is skipped, the blanks that end the text are dropped, and a blank before or between the digits,
// anything after the blanks and an odd digit before them are 22018. Both the prefix and the blanks were refused in
// pieces while a bound buffer took them.
TEST_F(PushedParamConverterTest, HexadecimalTextReadsAsTheWholeText)
{
    const std::string refused = "22018 InvalidCharValForCast 1 1";
    struct Case
    {
        std::string text;
        std::string expected; // the bytes, or the failure
        const char* what;
    };
    const Case cases[] = {
        {"0x0A1b", "\x0A\x1B", "a prefix"},
        {"0X0a", "\x0A", "a prefix in upper case"},
        {"0A1b  ", "\x0A\x1B", "the blanks that end the text"},
        {"0x0a ", "\x0A", "both"},
        {"0x ", "", "a prefix and a blank: an empty value"},
        {"  ", "", "blanks only: an empty value"},
        {"0a", "\x0A", "two characters: the prefix is never decided before the end"},
        {"0x", refused, "two characters are no prefix: the x is no digit"},
        {" 0a", refused, "a blank before the digits"},
        {"0a 1b", refused, "a blank between them"},
        {"0a1 ", refused, "an odd digit before the blanks"},
        {"0a0x1b", refused, "an x after the first digits"},
        {"0x0x1b", refused, "a second prefix"},
    };
    for (const Case& c : cases)
    {
        for (std::uint32_t chunkSize : {0u, 1u})
        {
            DescribeAndBind(SQL_VARBINARY, 100, SQL_C_CHAR, ENC_UTF_8);
            std::unique_ptr<PushedParamConverter> converter = MakeConverter(chunkSize);
            ExpectEverySplit(*converter, c.text, c.expected, std::string("UTF-8, ") + c.what);
            DescribeAndBind(SQL_VARBINARY, 100, SQL_C_WCHAR, ENC_UTF_16LE);
            converter = MakeConverter(chunkSize);
            ExpectEverySplit(*converter, Utf16(c.text), c.expected, std::string("UTF-16, ") + c.what);
        }
    }
}

// Re-encoded text may be split anywhere between pieces, inside a UTF-8 sequence, a UTF-16 code unit or a surrogate
// pair: pieces before the last are converted as not final and the end of the value flushes.
TEST_F(PushedParamConverterTest, ReencodedTextSplitAtEveryPosition)
{
    const std::string utf8 = "a\xC3\xA9\xF0\x9F\x98\x80z"; // a, e acute, U+1F600, z
    const std::string utf16 = "a\0\xE9\0\x3D\xD8\x00\xDE"
                              "z\0"s; // the same in UTF-16LE
    for (std::uint32_t chunkSize : {0u, 1u, 3u, 65532u})
    {
        DescribeAndBind(SQL_WVARCHAR, 100, SQL_C_CHAR, ENC_UTF_8, ENC_UTF_16LE);
        std::unique_ptr<PushedParamConverter> converter = MakeConverter(chunkSize);
        ASSERT_EQ("", Trail(*converter, {}, false)); // opens the kind
        ASSERT_EQ(PushedParamConverter::STREAMING_STRING_CONVERTER, converter->GetKind());
        ExpectEverySplit(*converter, utf8, utf16, "UTF-8 to UTF-16, chunk " + std::to_string(chunkSize));

        DescribeAndBind(SQL_VARCHAR, 100, SQL_C_WCHAR, ENC_UTF_16LE, ENC_UTF_8);
        converter = MakeConverter(chunkSize);
        ExpectEverySplit(*converter, utf16, utf8, "UTF-16 to UTF-8, chunk " + std::to_string(chunkSize));
    }

    // A value that ends inside a character is flushed at its end as the converter treats a cut character (the
    // replacement character), never dropped silently.
    DescribeAndBind(SQL_WVARCHAR, 100, SQL_C_CHAR, ENC_UTF_8, ENC_UTF_16LE);
    std::unique_ptr<PushedParamConverter> converter = MakeConverter();
    const std::string cut = PutPieces(*converter, {"a", "\xC3"});
    EXPECT_EQ("6100FDFF", Hex(reinterpret_cast<const unsigned char*>(cut.data()), cut.size())) << cut;
}

// A discarded value is converted and checked but reaches no target, not even its NULL or default marker.
TEST_F(PushedParamConverterTest, DiscardedValues)
{
    DescribeAndBind(SQL_VARCHAR, 4, SQL_C_CHAR);
    std::unique_ptr<PushedParamConverter> converter = MakeConverter();
    RecordingTarget target;
    converter->OnNewPushedParam({1, 1}, *m_sets, true);
    converter->PutData("abc", 3, target);
    EXPECT_EQ("HY020 SendConcatDataForDefaultOrNullParam 1 1",
              Failure([&] { converter->PutData(nullptr, SQL_NULL_DATA, target); }));
    converter->OnNewPushedParam({2, 1}, *m_sets, true);
    converter->PutData(nullptr, SQL_DEFAULT_PARAM, target);
    converter->OnNewPushedParam({3, 1}, *m_sets, true);
    converter->PutData(nullptr, SQL_NULL_DATA, target);
    EXPECT_TRUE(target.chunks.empty());
    converter->OnNewPushedParam({4, 1}, *m_sets, false); // the next set of the same parameter, not discarded
    EXPECT_EQ(PushedParamConverter::COPIER_AWAITING, converter->GetState());
    EXPECT_FALSE(converter->HasReceivedData());
    converter->PutData("wxyz", 4, target);
    EXPECT_TRUE(converter->HasReceivedData());
    EXPECT_EQ(std::vector<std::string>{"wxyz"}, target.chunks);
    EXPECT_EQ(4u, converter->GetCoord().ParameterSet);
}

// Which C types may be sent as which SQL types: every pair of the filled rows of the C-to-SQL table, against the
// rules written out here, and the codes without a type.
TEST_F(PushedParamConverterTest, CanConvertCToSql)
{
    const std::vector<short> character = {SQL_CHAR,  SQL_VARCHAR,  SQL_LONGVARCHAR,
                                          SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR};
    const std::vector<short> binary = {SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY};
    const std::vector<short> numbers = {SQL_NUMERIC, SQL_DECIMAL, SQL_TINYINT, SQL_SMALLINT, SQL_INTEGER,
                                        SQL_BIGINT,  SQL_REAL,    SQL_FLOAT,   SQL_DOUBLE};
    const std::vector<short> dayTime = {SQL_INTERVAL_DAY,
                                        SQL_INTERVAL_HOUR,
                                        SQL_INTERVAL_MINUTE,
                                        SQL_INTERVAL_SECOND,
                                        SQL_INTERVAL_DAY_TO_HOUR,
                                        SQL_INTERVAL_DAY_TO_MINUTE,
                                        SQL_INTERVAL_DAY_TO_SECOND,
                                        SQL_INTERVAL_HOUR_TO_MINUTE,
                                        SQL_INTERVAL_HOUR_TO_SECOND,
                                        SQL_INTERVAL_MINUTE_TO_SECOND};
    const std::vector<short> yearMonth = {SQL_INTERVAL_YEAR, SQL_INTERVAL_MONTH, SQL_INTERVAL_YEAR_TO_MONTH};
    std::vector<short> all = character;
    for (const auto* group : {&binary, &numbers, &dayTime, &yearMonth})
        all.insert(all.end(), group->begin(), group->end());
    all.insert(all.end(), {SQL_BIT, SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, SQL_GUID});
    const auto with = [&](std::vector<short> in_types)
    {
        in_types.insert(in_types.end(), character.begin(), character.end());
        return in_types;
    };
    const struct
    {
        short cType;
        std::vector<short> allowed;
    } rows[] = {
        {SQL_C_CHAR, all},
        {SQL_C_WCHAR, all},
        {SQL_C_BINARY, all},
        {SQL_C_TYPE_DATE, with({SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP})},
        {SQL_C_TYPE_TIME, with({SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP})},
        {SQL_C_TYPE_TIMESTAMP, with({SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP})},
        {SQL_C_GUID, with({SQL_GUID})},
    };
    TypeConversionInfo& info = *DSIConn().GetTypeConversionInfo();
    for (const auto& row : rows)
    {
        for (short sqlType : all)
        {
            const bool expected = std::find(row.allowed.begin(), row.allowed.end(), sqlType) != row.allowed.end();
            EXPECT_EQ(expected, info.CanConvertCToSql(row.cType, sqlType)) << "C " << row.cType << " SQL " << sqlType;
        }
    }
    EXPECT_TRUE(info.CanConvertCToSql(SQL_C_DEFAULT, SQL_INTEGER)); // the default C type always
    EXPECT_TRUE(info.CanConvertCToSql(SQL_C_SLONG, 200));           // a SQL code outside the maps
    EXPECT_EQ("HY004 InvalidParamSqlDataType -1 -1", Failure([&] { info.CanConvertCToSql(SQL_C_CHAR, 99); }));
    EXPECT_EQ("HY000 TDWTypeNotFoundForSqlType -1 -1", Failure([&] { info.CanConvertCToSql(SQL_C_CHAR, 13); }));
    EXPECT_EQ("HY000 TDWTypeNotFoundForCType -1 -1", Failure([&] { info.CanConvertCToSql(50, SQL_VARCHAR); }));
    EXPECT_NE("none", Failure([&] { info.CanConvertCToSql(200, SQL_VARCHAR); })); // C code 114 to 16383
}
// Driver property 8 bounds the chunks of the converter made from the statement; 0 means no limit (never a loop of
// empty chunks).
TEST_P(PushedParamConverterChunkPropertyTest, ChunkSizeFromTheDriver)
{
    const std::string property = GetParam();
    DescribeAndBind(SQL_VARCHAR, 100, SQL_C_CHAR);
    m_sets = MakeParameterSets(8);
    PushedParamConverter converter(*m_statement);
    const std::string expected = "3" == property ? "[abc][def][ghi][j]" : "[abcdefghij]"; // 0: one chunk
    EXPECT_EQ(expected, Trail(converter, {{"abcdefghij", LENGTH_OF_DATA}})) << property;
}

INSTANTIATE_TEST_SUITE_P(DriverProperty8, PushedParamConverterChunkPropertyTest, ::testing::Values("0", "3", "65532"));
} // namespace
