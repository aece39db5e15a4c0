// Long values read in pieces as SQLGetData reads them: the length each piece reports (the bytes left when the total
// is known, SQL_NO_TOTAL when the value is converted and more follows), pieces cut on code-unit boundaries, NULLs.
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "MemoryDriver/Driver/MemFixtures.h"
#include "MemoryDriver/support/MemTestSupport.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace pieces_test
{
/// The pieces of a cell: what each call returned, and the bytes of all pieces together.
struct Pieces
{
    std::vector<long> returned;
    std::string bytes;
    unsigned int lastLength = 0; // the bytes of the last piece
    bool isNull = false;
};

std::string Utf16(const std::string& in_utf8)
{
    const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(in_utf8);
    return std::string(reinterpret_cast<const char*>(text.GetConstBuffer()),
                       static_cast<std::size_t>(text.GetLengthInBytes()));
}

/// The first n returned values and the last one.
std::vector<long> Ends(const std::vector<long>& in_returned, std::size_t in_first)
{
    std::vector<long> ends(in_returned.begin(), in_returned.begin() + std::min(in_first, in_returned.size()));
    ends.push_back(in_returned.back());
    return ends;
}
} // namespace pieces_test

using namespace pieces_test;

class MemPiecesTest : public MemDriverTest
{
protected:
    void SetUp() override
    {
        Start();
        Connect();
        m_executor = Execute("FIXTURE LONG");
        m_result = m_executor->GetResults()->GetCurrentResult();
    }

    /// Reads the current row's cell in pieces of at most in_piece bytes, from offset 0 until a piece reports that
    /// nothing remains, as the ODBC layer's SQLGetData does.
    Pieces Read(std::uint16_t in_column, long in_piece)
    {
        AutoPtr<SqlData> data = m_connection->GetSqlDataFactory()->CreateNewSqlData(
            *m_result->GetSelectColumns()->GetColumn(in_column)->GetMetadata());
        Pieces pieces;
        for (std::uint64_t offset = 0;;)
        {
            const long returned = m_result->RetrieveData(in_column, *data, offset, in_piece);
            pieces.returned.push_back(returned);
            pieces.isNull = data->IsNull();
            if (pieces.isNull)
                return pieces;
            pieces.bytes.append(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength());
            pieces.lastLength = data->GetLength();
            offset += data->GetLength();
            if (RETRIEVE_NO_TOTAL != returned && static_cast<std::uint64_t>(returned) <= data->GetLength())
                return pieces;
            EXPECT_LT(pieces.returned.size(), 100000u) << "no end";
            if (pieces.returned.size() >= 100000u)
                return pieces;
        }
    }

    AutoPtr<IQueryExecutor> m_executor;
    IResult* m_result = nullptr;
};

TEST_F(MemPiecesTest, KnownLengthsReportTheBytesLeft)
{
    ASSERT_TRUE(m_result->Move(DSI_DIR_NEXT, 0));
    // NARROW: UTF-8 in a UTF-8 column
    const Pieces narrow = Read(1, 1000);
    EXPECT_TRUE(MemoryDriver::MemFixtures::LongNarrowText() == narrow.bytes) << narrow.bytes.size();
    EXPECT_EQ((std::vector<long>{10000, 9000, 8000, 1000}), Ends(narrow.returned, 3));
    // WIDE: UTF-16LE in a UTF-16LE column; an odd piece is cut to whole code units
    const std::string wide = Utf16(MemoryDriver::MemFixtures::LongWideText());
    const Pieces widePieces = Read(2, 1001);
    EXPECT_TRUE(wide == widePieces.bytes) << widePieces.bytes.size();
    EXPECT_EQ((std::vector<long>{20016, 19016, 16}), Ends(widePieces.returned, 2));
    // BLOB
    const Pieces blob = Read(4, 4096);
    EXPECT_TRUE(MemoryDriver::MemFixtures::LongBytes() == blob.bytes) << blob.bytes.size();
    EXPECT_EQ((std::vector<long>{10000, 5904, 1808}), blob.returned);
}

TEST_F(MemPiecesTest, ConvertedValuesReportNoTotalUntilTheirLastPiece)
{
    ASSERT_TRUE(m_result->Move(DSI_DIR_NEXT, 0));
    const std::string wide = Utf16(MemoryDriver::MemFixtures::LongWideText());
    // WIDE_UTF8: UTF-8 held, converted into the UTF-16LE column. Pieces of 7 and 5 bytes end on code units and
    // before a surrogate pair that does not fit, which the next piece then begins with.
    for (const long piece : {1000L, 7L, 5L})
    {
        const Pieces pieces = Read(3, piece);
        EXPECT_TRUE(wide == pieces.bytes) << piece << ": " << pieces.bytes.size() << " bytes";
        ASSERT_GE(pieces.returned.size(), 2u) << piece;
        for (std::size_t i = 0; i + 1 < pieces.returned.size(); ++i)
            EXPECT_EQ(RETRIEVE_NO_TOTAL, pieces.returned[i]) << piece << " piece " << i;
        EXPECT_EQ(static_cast<long>(pieces.lastLength), pieces.returned.back()) << piece;
    }
    // the whole value at once gives its converted length
    EXPECT_EQ((std::vector<long>{static_cast<long>(wide.size())}), Read(3, RETRIEVE_ALL_DATA).returned);
}

TEST_F(MemPiecesTest, NullsAndEmptyValues)
{
    ASSERT_TRUE(m_result->Move(DSI_DIR_NEXT, 0));
    ASSERT_TRUE(m_result->Move(DSI_DIR_NEXT, 0));
    for (const std::uint16_t column : {1, 3, 4})
    {
        const Pieces pieces = Read(column, 100);
        EXPECT_TRUE(pieces.isNull) << column;
        EXPECT_EQ(std::vector<long>{0}, pieces.returned) << column;
    }
    const Pieces empty = Read(2, 100);
    EXPECT_FALSE(empty.isNull);
    EXPECT_EQ(std::vector<long>{0}, empty.returned);
    // the pointer form answers whether data remains
    AutoPtr<SqlData> data =
        m_connection->GetSqlDataFactory()->CreateNewSqlData(*m_result->GetSelectColumns()->GetColumn(1)->GetMetadata());
    EXPECT_FALSE(m_result->RetrieveData(1, data.Get(), 0, 10));
    ASSERT_TRUE(m_result->Move(DSI_DIR_NEXT, 0));
    EXPECT_TRUE(m_result->RetrieveData(1, data.Get(), 0, 2));
    EXPECT_FALSE(m_result->RetrieveData(1, data.Get(), 2, 10));
    EXPECT_EQ("ort", std::string(reinterpret_cast<const char*>(data->GetBuffer()), data->GetLength()));
}
