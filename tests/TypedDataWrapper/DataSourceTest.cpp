// Converting data sources: the factory's choice, and each kind with the table's converters against a piece-by-piece
// test source (passthrough, re-encoding, hex to binary, binary to hex, binary to binary, single shot), with NULL and
// default values and the contract errors.
#include "TypedDataWrapper/DataSource.h"
#include "TypedDataWrapper/DataRequest.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlVarLengthAttachedType.h"

#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Thrown;

/// Hands out its bytes piece by piece into owned holders; counts the calls.
class BytesSource : public DataSource
{
public:
    explicit BytesSource(std::string in_bytes) : bytes(std::move(in_bytes)) {}

    // Returns the bytes left from the requested offset, including the piece just delivered, or
    // SQL_NO_TOTAL. Default and NULL both answer 0 and are told apart by the request and the
    // holder.
    std::int64_t RetrieveData(DataRequest& io_request) override
    {
        ++calls;
        // Each request is logged as offset+size, for example 40+8, so tests can check how a
        // converting source splits its reads.
        requests.push_back(std::to_string(io_request.GetOffset()) + "+" + std::to_string(io_request.GetMaxSize()));
        if (isDefault)
        {
            io_request.SetDefault(true);
            return 0;
        }
        SqlData& target = *io_request.GetSqlData();
        if (isNull)
        {
            target.SetNull(true);
            return 0;
        }
        // An offset past the end is pulled back to the end, which gives an empty piece instead of
        // a read out of range.
        const std::size_t offset =
            std::min<std::size_t>(static_cast<std::size_t>(io_request.GetOffset()), bytes.size());
        const std::size_t rest = bytes.size() - offset;
        // A negative maximum asks for everything that is left.
        const std::size_t piece =
            io_request.GetMaxSize() < 0 ? rest : std::min<std::size_t>(rest, io_request.GetMaxSize());
        // An attached holder gets a pointer into bytes instead of a copy, so this source must
        // outlive the holder's use of it and bytes must not change meanwhile.
        if (SqlVarLengthAttachedType* attached = dynamic_cast<SqlVarLengthAttachedType*>(&target))
        {
            attached->AttachBuffer(reinterpret_cast<unsigned char*>(&bytes[offset]), static_cast<unsigned int>(piece));
        }
        else
        {
            target.SetLength(static_cast<unsigned int>(piece));
            // An empty piece skips the copy, so the buffer is not touched for it.
            if (piece)
                std::memcpy(target.GetBuffer(), bytes.data() + offset, piece);
        }
        // The total is withheld only while more data follows; the last piece always gives its real
        // length.
        return noTotal && piece < rest ? SQL_NO_TOTAL : static_cast<std::int64_t>(rest);
    }

    std::string bytes;
    bool isNull = false;
    bool isDefault = false;
    bool noTotal = false;
    int calls = 0;
    std::vector<std::string> requests;
};

// The string is built from pointer and length, not up to a terminator, so the zero bytes in UTF-16
// and binary values survive.
std::string Held(SqlData& in_value)
{
    return in_value.IsNull() ? "<NULL>"
                             : std::string(reinterpret_cast<const char*>(in_value.GetBuffer()), in_value.GetLength());
}

class DataSourceTest : public OvrinTest::TypeUtilitiesTest
{
protected:
    // The platform is set up once for the whole suite and released once after its last test.
    static void SetUpTestSuite() { Platform::InitializePlatform(false, Platform::ODBC); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }

    // The encoding applies to character types only; for other types in_encoding has no effect.
    AutoPtr<SqlTypeMetadata> Type(short in_code, EncodingType in_encoding = ENC_UTF_8)
    {
        AutoPtr<SqlTypeMetadata> type = m_types.CreateNewSqlTypeMetadata(in_code);
        if (type->IsAnyCharacterType())
            type->SetEncoding(in_encoding);
        return type;
    }

    // The returned source keeps following io_source and m_counter: later changes to either show up
    // in its answers, so both must outlive it.
    AutoPtr<DataSource> Make(DataSource& io_source, const SqlTypeMetadata& in_from, const SqlTypeMetadata& in_to)
    {
        return m_factory.CreateConvertingDataSource(io_source, m_counter, in_from, in_to, m_dataFactory, m_listener);
    }

    /// Requests one piece into a fresh holder of the target type; "text|result".
    std::string Piece(DataSource& io_source, const SqlTypeMetadata& in_to, std::int64_t in_offset, std::int64_t in_max)
    {
        AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(in_to);
        DataRequest request;
        // The holder goes in first because SetSqlData resets the offset to 0 and clears the
        // default mark; setting the offset earlier would lose it.
        request.SetSqlData(*target);
        request.SetOffset(in_offset);
        request.SetMaxSize(in_max);
        const std::int64_t result = io_source.RetrieveData(request);
        // The default mark is tested first, since in that case nothing was written to the holder.
        return (request.IsDefault() ? std::string("<DEFAULT>") : Held(*target)) + "|" + std::to_string(result);
    }

    SqlTypeMetadataFactory m_types{ENC_UTF_8, ENC_UTF_16LE};
    SqlDataFactory m_dataFactory;
    SqlConverterFactory m_factory;
    OvrinTest::RecordingWarningListener m_listener;
    // Stands for the current value. Raising it tells a converting source that what it holds is
    // outdated and has to be fetched again.
    unsigned long long m_counter = 1;
};

// ASCII text is already valid UTF-8, so the bytes need no conversion and the result is the
// source's own: 11 for the first piece, the full rest and not the 5 delivered.
TEST_F(DataSourceTest, PassthroughWritesStraightIntoTheTarget)
{
    BytesSource source("hello world");
    AutoPtr<SqlTypeMetadata> from = Type(SQL_VARCHAR, ENC_US_ASCII);
    AutoPtr<SqlTypeMetadata> to = Type(SQL_LONGVARCHAR, ENC_UTF_8);
    AutoPtr<DataSource> passthrough = Make(source, *from, *to);
    EXPECT_EQ("hello|11", Piece(*passthrough, *to, 0, 5));
    EXPECT_EQ("world|5", Piece(*passthrough, *to, 6, -1));
    source.isNull = true;
    EXPECT_EQ("<NULL>|0", Piece(*passthrough, *to, 0, -1));
    source.isNull = false;
    source.isDefault = true;
    EXPECT_EQ("<DEFAULT>|0", Piece(*passthrough, *to, 0, -1));
}

TEST_F(DataSourceTest, EncodingSourceConvertsPieceByPiece)
{
    // "aé€" in UTF-8 (6 bytes) is 6 bytes of UTF-16LE.
    BytesSource source("a\xC3\xA9\xE2\x82\xAC"
                       "bcd");
    AutoPtr<SqlTypeMetadata> from = Type(SQL_VARCHAR, ENC_UTF_8);
    AutoPtr<SqlTypeMetadata> to = Type(SQL_WVARCHAR, ENC_UTF_16LE);
    AutoPtr<DataSource> encoding = Make(source, *from, *to);
    // The six characters take 9 bytes in UTF-8 and 12 here. The explicit length is needed because
    // the text contains zero bytes.
    const std::string utf16("a\0\xE9\0\xAC\x20"
                            "b\0c\0d\0",
                            12);
    EXPECT_EQ(utf16 + "|12", Piece(*encoding, *to, 0, -1));
    // The converted length is not known until the source has been read to its end, so the early
    // pieces report SQL_NO_TOTAL.
    EXPECT_EQ(utf16.substr(0, 4) + "|" + std::to_string(SQL_NO_TOTAL), Piece(*encoding, *to, 0, 4));
    EXPECT_EQ(utf16.substr(4, 4) + "|" + std::to_string(SQL_NO_TOTAL), Piece(*encoding, *to, 4, 4));
    // The request reaches the end, so the rest is known: 12 - 8 = 4.
    EXPECT_EQ(utf16.substr(8) + "|4", Piece(*encoding, *to, 8, 10));
    // An offset behind what was produced restarts the conversion.
    EXPECT_EQ(utf16.substr(2, 6) + "|" + std::to_string(SQL_NO_TOTAL), Piece(*encoding, *to, 2, 6));

    const std::string error = Thrown([&] { Piece(*encoding, *to, 100, 5); }).key;
    EXPECT_NE(std::string::npos,
              error.find("Unable to skip to offset 100 as the entire converted value was only 12 bytes long"))
        << error;

    // A long value crosses the 64 KiB source chunks, with code points cut at the chunk ends.
    std::string long8;
    std::string long16;
    // Every third character takes two bytes in UTF-8: 50000 characters become 66667 bytes, just
    // over one chunk of 65536, and 100000 bytes in UTF-16.
    for (int i = 0; i < 50000; ++i)
    {
        long8 += i % 3 ? "x" : "\xC3\xA9";
        long16 += i % 3 ? std::string("x\0", 2) : std::string("\xE9\0", 2);
    }
    BytesSource longSource(long8);
    AutoPtr<DataSource> longEncoding = Make(longSource, *from, *to);
    ++m_counter;
    EXPECT_EQ(long16 + "|" + std::to_string(long16.size()), Piece(*longEncoding, *to, 0, -1));
    ++m_counter;
    // The offset lies far into a new value, so the 70000 converted bytes in front have to be
    // produced and skipped first.
    EXPECT_EQ(long16.substr(70000, 1000) + "|" + std::to_string(SQL_NO_TOTAL), Piece(*longEncoding, *to, 70000, 1000));

    BytesSource nullSource("");
    nullSource.isNull = true;
    AutoPtr<DataSource> nullEncoding = Make(nullSource, *from, *to);
    EXPECT_EQ("<NULL>|0", Piece(*nullEncoding, *to, 0, -1));
    // Offset 0 of a NULL value is a normal answer, but there is nothing to skip in it, so offset 3
    // is an error. The counter is raised first to make this a new value.
    EXPECT_NE(std::string::npos,
              Thrown([&] { ++m_counter, Piece(*nullEncoding, *to, 3, -1); }).key.find("source value was NULL"));
    nullSource.isNull = false;
    nullSource.isDefault = true;
    // Without a new counter value the source would not have to notice the change from NULL to
    // default.
    ++m_counter;
    EXPECT_EQ("<DEFAULT>|0", Piece(*nullEncoding, *to, 0, 8));
}

TEST_F(DataSourceTest, BinaryPiecesAreAskedOnce)
{
    BytesSource source(std::string("\x01\x02\x03\x04\x05\x06", 6));
    // Different ownerships take no wrapper: the piecewise binary source.
    AutoPtr<SqlTypeMetadata> from = m_types.CreateNewSqlTypeMetadata(SQL_VARBINARY, false, TDW_BUFFER_ATTACHED);
    AutoPtr<SqlTypeMetadata> to = Type(SQL_LONGVARBINARY);
    AutoPtr<DataSource> binary = Make(source, *from, *to);
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05\x06", 6) + "|6", Piece(*binary, *to, 0, -1));
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05\x06", 6) + "|6", Piece(*binary, *to, 0, -1));
    EXPECT_EQ(1, source.calls); // the second request is answered from the piece held
    // These bytes were part of the piece held, yet the source is asked again: a held piece answers
    // only a repeat of the same request. The 4 counts the bytes from offset 2 to the end.
    EXPECT_EQ(std::string("\x03\x04", 2) + "|4", Piece(*binary, *to, 2, 2));
    EXPECT_EQ(2, source.calls);
    ++m_counter; // another value: fetch again
    EXPECT_EQ(std::string("\x03\x04", 2) + "|4", Piece(*binary, *to, 2, 2));
    EXPECT_EQ(3, source.calls);
}

TEST_F(DataSourceTest, HexSources)
{
    // UTF-16 hex text: four bytes per binary byte; binary offset 10 validates 40 source bytes first.
    std::string hex16;
    // A zero byte after each ASCII digit gives UTF-16LE: 32 digits, 64 bytes of text, 16 binary
    // bytes.
    for (char c : std::string("00112233445566778899AABBCCDDEEFF"))
        hex16 += std::string(1, c) + '\0';
    BytesSource source(hex16);
    AutoPtr<SqlTypeMetadata> from = Type(SQL_WVARCHAR, ENC_UTF_16LE);
    AutoPtr<SqlTypeMetadata> to = Type(SQL_VARBINARY);
    AutoPtr<DataSource> unhex = Make(source, *from, *to);
    // The sizes scale by four: offset 10 becomes 40 and size 2 becomes 8. The result is 16 - 10 =
    // 6 binary bytes left.
    EXPECT_EQ(std::string("\xAA\xBB", 2) + "|6", Piece(*unhex, *to, 10, 2));
    ASSERT_EQ(2u, source.requests.size());
    EXPECT_EQ("0+40", source.requests[0]); // validation of the text in front
    EXPECT_EQ("40+8", source.requests[1]);

    BytesSource bad(std::string("00zz", 4) + std::string("11", 2));
    AutoPtr<SqlTypeMetadata> narrow = Type(SQL_VARCHAR, ENC_UTF_8);
    AutoPtr<DataSource> badUnhex = Make(bad, *narrow, *to);
    // The requested byte, 11, is valid itself; the error comes from zz, which lies in the four
    // source bytes checked before it.
    EXPECT_EQ("22018", Thrown([&] { Piece(*badUnhex, *to, 2, 1); }).sqlState); // a bad digit in front of the offset

    BytesSource bytes(std::string("\x0A\xBC", 2));
    AutoPtr<SqlTypeMetadata> text16 = Type(SQL_WVARCHAR, ENC_UTF_16LE);
    AutoPtr<DataSource> toHex = Make(bytes, *to, *text16);
    EXPECT_EQ(std::string("0\0A\0B\0C\0", 8) + "|8", Piece(*toHex, *text16, 0, -1));
    // Each binary byte gives two digits of two bytes, so offset 4 starts at the second byte, BC.
    EXPECT_EQ(std::string("B\0C\0", 4) + "|4", Piece(*toHex, *text16, 4, -1));
    // Offset 2 would start between the two digits of one byte, which the source refuses.
    const std::string misaligned = Thrown([&] { Piece(*toHex, *text16, 2, 4); }).key;
    EXPECT_NE(std::string::npos, misaligned.find("Fetch offset (= 2) not a multiple of the size of two hexits in the "
                                                 "target encoding (= 4 bytes)!"))
        << misaligned;
}

TEST_F(DataSourceTest, SingleShotAndTheChoice)
{
    // 2024-05-01 as a DATE image.
    BytesSource source(std::string("\xE8\x07\x05\x00\x01\x00", 6));
    AutoPtr<SqlTypeMetadata> from = Type(SQL_TYPE_DATE);
    AutoPtr<SqlTypeMetadata> to = Type(SQL_TYPE_TIMESTAMP);
    AutoPtr<DataSource> single = Make(source, *from, *to);
    // The date fields are little-endian, E8 07 being 2024, and the 10 bytes of time and fraction
    // that follow are zero.
    const std::string midnight("\xE8\x07\x05\x00\x01\x00\0\0\0\0\0\0\0\0\0\0", 16);
    // A fixed-size target cannot be delivered in part, so the maximum of 2 is ignored and all 16
    // bytes arrive.
    EXPECT_EQ(midnight + "|16", Piece(*single, *to, 0, 2));
    EXPECT_EQ(midnight + "|16", Piece(*single, *to, 3, 1)); // the whole value every time
    EXPECT_EQ(1, source.calls);

    // A character target is cut to the requested piece.
    BytesSource text("abcdefghijklmnopqrst"); // the 20 bytes of a GUID holder
    AutoPtr<SqlTypeMetadata> varchar = Type(SQL_VARCHAR);
    AutoPtr<SqlTypeMetadata> guid = Type(SQL_GUID);
    AutoPtr<DataSource> cut = Make(text, *guid, *varchar);
    // The first three groups are stored little-endian, so abcd, the bytes 61 62 63 64, reads
    // 64636261. The last eight bytes keep their order.
    const std::string guidText = "64636261-6665-6867-696A-6B6C6D6E6F70";
    // Three characters from offset 2 of the 36-character text, with 36 - 2 = 34 left.
    EXPECT_EQ("636|34", Piece(*cut, *varchar, 2, 3));
    EXPECT_EQ(guidText + "|0", Piece(*cut, *varchar, 36, 3)); // at or past the end: 0, the value stays
    text.isDefault = true;
    ++m_counter;
    EXPECT_EQ("<DEFAULT>|0", Piece(*cut, *varchar, 0, 3));

    AutoPtr<SqlTypeMetadata> attachedBinary =
        m_types.CreateNewSqlTypeMetadata(SQL_VARBINARY, false, TDW_BUFFER_ATTACHED);
    AutoPtr<SqlTypeMetadata> textType = Type(SQL_VARCHAR);
    // The error comes from Make itself, so the unsuitable target is refused before any data is
    // requested.
    EXPECT_EQ("runtime_error",
              Thrown([&] { Make(text, *textType, *attachedBinary); }).type); // hex needs an owned target
}

// Passing an AutoPtr hands the holder over to the request, while passing a reference only lends
// it.
TEST_F(DataSourceTest, Requests)
{
    AutoPtr<SqlTypeMetadata> type = Type(SQL_INTEGER);
    DataRequest request;
    EXPECT_EQ(nullptr, request.GetSqlData());
    AutoPtr<SqlData> owned = m_dataFactory.CreateNewSqlData(*type);
    request.SetSqlData(std::move(owned));
    EXPECT_TRUE(request.OwnsData());
    request.SetOffset(4);
    request.SetDefault(true);
    AutoPtr<SqlData> other = m_dataFactory.CreateNewSqlData(*type);
    // The reference overload also starts the request afresh: offset 4 and the default mark set
    // above are both gone afterwards.
    request.SetSqlData(*other); // deletes the owned holder (checked under the sanitizers)
    EXPECT_FALSE(request.OwnsData());
    EXPECT_EQ(0, request.GetOffset());
    EXPECT_FALSE(request.IsDefault());
    EXPECT_EQ(other.Get(), request.GetSqlData());
}
} // namespace
