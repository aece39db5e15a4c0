// The type-information source: its walk with and without a maximum row count, and the value of each column.
#include "PostgreSQLODBC/DataEngine/Metadata/VUDTypeInfoMetadataSource.h"

#include "DSI/Exceptions/BadColumnException.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>

using namespace Ovrin;
using namespace Ovrin::Support;
using Ovrin::PostgreSQLODBC::CatalogQuerySettings;
using Ovrin::PostgreSQLODBC::VUDTypeInfoMetadataSource;

namespace
{
// Fixture that owns whatever a source or a cell is built from. The sources themselves are locals
// of the tests, so they are gone before TearDown takes the singleton and the platform away.
class TypeInfoSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The platform comes up before the singleton is set, and TearDown undoes the two in
        // reverse order.
        Platform::InitializePlatform(false, Platform::ODBC);
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
    }
    void TearDown() override
    {
        // Cells go before the metadata they were created from, and both go while the platform
        // still runs. Left to the fixture's destructor, they would be released only after TearDown
        // had shut it down.
        m_cells.clear();
        m_metadata.clear();
        SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
        Platform::UninitializePlatform();
    }

    // A row count of 0 means no cap. The change is a plain function pointer, so a lambda passed
    // here can't capture anything; without one the default settings apply.
    VUDTypeInfoMetadataSource Make(std::uint64_t in_maxRows, void (*in_change)(CatalogQuerySettings&) = nullptr,
                                   bool in_isODBC3 = true)
    {
        CatalogQuerySettings settings;
        if (nullptr != in_change)
            in_change(settings);
        return VUDTypeInfoMetadataSource(m_columns, in_isODBC3, settings, in_maxRows);
    }

    // Returns a fresh cell of the SQL type. The reference stays valid when later calls grow the
    // vectors, because these hold pointers and the cell itself does not move.
    SqlData& Cell(std::int16_t in_sqlType)
    {
        m_metadata.push_back(m_types.CreateNewSqlTypeMetadata(in_sqlType));
        m_cells.push_back(m_data.CreateNewSqlData(*m_metadata.back()));
        return *m_cells.back();
    }

    /// Moves to the row of the name and type.
    static void MoveTo(VUDTypeInfoMetadataSource& io_source, const std::string& in_name, std::int16_t in_type)
    {
        // The walk starts at the source's present position and only goes forward, so a row already
        // passed is not found again. Name and type are both compared because a name can occur
        // twice: int2 is listed with type -6 and with type 5.
        while (io_source.Move(DSI::DSI_DIR_NEXT, 0))
        {
            const PostgreSQLODBC::VUDTypeInfoRow* row = io_source.GetCurrentRow();
            if (row->typeName == in_name && row->dataType == in_type)
                return;
        }
        // FAIL() returns from the function without a value, which is why this helper is void and
        // leaves the source on the row instead of returning it.
        FAIL() << "no row " << in_name << " " << in_type;
    }

    /// The column's value as text: "NULL", a number, or the string (ASCII from its UTF-16 bytes).
    std::string Value(VUDTypeInfoMetadataSource& io_source, int in_tag)
    {
        const auto tag = static_cast<DSI::DSIOutputMetadataColumnTag>(in_tag);
        // The cell's type must fit the column, since the code below reads two or four bytes
        // according to the same flags. A tag added to the tables with a string or 32-bit value has
        // to be added here too; any other tag is read as a SMALLINT.
        const bool isString = 16 == in_tag || 53 == in_tag || 54 == in_tag || 55 == in_tag || 61 == in_tag;
        const bool is32 = 17 == in_tag || 20 == in_tag;
        SqlData& cell = Cell(isString ? SQL_WVARCHAR : (is32 ? SQL_INTEGER : SQL_SMALLINT));
        // Offset 0 with a limit of -1 asks for the whole value in one call.
        io_source.GetMetadata(tag, &cell, 0, -1);
        if (cell.IsNull())
            return "NULL";
        if (isString)
        {
            std::string out;
            // The length counts bytes, so "super" has 10 and the loop runs five times, keeping the
            // low byte of each UTF-16LE unit.
            for (std::uint32_t i = 0; i < cell.GetLength(); i += 2)
                out += static_cast<char>(cell.GetBuffer()[i]);
            return out;
        }
        if (is32)
        {
            std::int32_t v;
            std::memcpy(&v, cell.GetBuffer(), sizeof(v));
            return std::to_string(v);
        }
        std::int16_t v;
        std::memcpy(&v, cell.GetBuffer(), sizeof(v));
        return std::to_string(v);
    }

    std::map<DSI::DSIOutputMetadataColumnTag, ovrin_wstring> m_columns;
    // The wide encoding must stay little-endian, because Value takes the first byte of each pair
    // as the character.
    SqlTypeMetadataFactory m_types{ENC_UTF_8, ENC_UTF_16LE};
    SqlDataFactory m_data;
    // Entry i here describes entry i of m_cells; Cell appends to both.
    std::vector<AutoPtr<SqlTypeMetadata>> m_metadata;
    std::vector<AutoPtr<SqlData>> m_cells;
};
} // namespace

// Forward moves over the whole list, and the cap of the maximum row count that CloseCursor does not reset.
TEST_F(TypeInfoSource, MovesAndTheMaximumRowCount)
{
    VUDTypeInfoMetadataSource all = Make(0);
    // A new source stands before its first row, so there is no current row until a move succeeds.
    EXPECT_EQ(nullptr, all.GetCurrentRow());
    int moves = 0;
    while (all.Move(DSI::DSI_DIR_NEXT, 0))
        ++moves;
    // Only successful moves are counted, so this is the number of rows under default settings. A
    // row added to the list changes this number and the 40 at the end of the test.
    EXPECT_EQ(41, moves);
    EXPECT_FALSE(all.Move(DSI::DSI_DIR_NEXT, 0)) << "past the end stays past the end";
    EXPECT_EQ("super", all.GetRows().front().typeName);
    EXPECT_EQ("timestamptz", all.GetRows().back().typeName);

    // The fourth move is refused but still leaves the third row behind, so three rows have been
    // passed. CloseCursor keeps that count, and the next move is refused as well.
    VUDTypeInfoMetadataSource capped = Make(3);
    for (const bool e : {true, true, true, false})
        EXPECT_EQ(e, capped.Move(DSI::DSI_DIR_NEXT, 0));
    capped.CloseCursor();
    EXPECT_FALSE(capped.Move(DSI::DSI_DIR_NEXT, 0)) << "three rows passed: the cap holds after CloseCursor";

    // Here the cursor is closed while it stands on the third row, with only two rows passed. One
    // more move therefore fits and lands on the first row; the move after it passes that row,
    // reaches three and is refused.
    VUDTypeInfoMetadataSource closed = Make(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(closed.Move(DSI::DSI_DIR_NEXT, 0));
    closed.CloseCursor();
    EXPECT_TRUE(closed.Move(DSI::DSI_DIR_NEXT, 0)) << "back on the first row, two rows passed";
    EXPECT_EQ("super", closed.GetCurrentRow()->typeName);
    EXPECT_FALSE(closed.Move(DSI::DSI_DIR_NEXT, 0)) << "the count of rows passed went on";

    VUDTypeInfoMetadataSource other = Make(0);
    EXPECT_THROW(other.Move(static_cast<DSI::DSIDirection>(1), 0), ErrorException);
    EXPECT_EQ(nullptr, other.GetCurrentRow()) << "a refused move does not move";
    // With boolsAsChar off the list is one row shorter than the 41 walked above. GetRows gives the
    // list without any move.
    EXPECT_EQ(40u, Make(0, [](CatalogQuerySettings& s) { s.boolsAsChar = false; }).GetRows().size());
}

// Column values of chosen rows, NULLs and derived local names included.
TEST_F(TypeInfoSource, ColumnValues)
{
    struct ValueCase
    {
        const char* name;
        std::int16_t type;
        int tag;
        const char* value;
        // Cases that leave this out get a null pointer, and Make then keeps the default settings.
        void (*change)(CatalogQuerySettings&) = nullptr;
    };
    // The type picks the row as much as the name does: text is looked up as -10 under the default
    // settings and as -1 with useUnicode off. For geometry's size, 4294967292 - 4294967296 = -4.
    const ValueCase cases[] = {
        {"decimal", 3, 23, "2"},                                                        // SQL_DATA_TYPE: 3 maps to 2
        {"double precision", 8, 23, "6"},                                               // 8 maps to 6
        {"int2", -6, 23, "5"},                                                          // -6 maps to 5
        {"bool", 12, 23, "-9"},                                                         // 12 maps to -9
        {"char", 1, 23, "-8", [](CatalogQuerySettings& s) { s.useUnicode = false; }},   // 1 maps to -8
        {"text", -1, 23, "-10", [](CatalogQuerySettings& s) { s.useUnicode = false; }}, // -1 maps to -10
        {"date", 91, 23, "9"},                                                          // the verbose date-time code
        {"date", 91, 24, "1"}, // SQL_DATETIME_SUB of date, time, timestamp
        {"time", 92, 24, "2"},
        {"timestamp", 93, 24, "3"},
        {"varchar", -9, 24, "NULL"}, // none for other types
        {"real", 7, 20, "10"},       // NUM_PREC_RADIX of numbers only
        {"numeric", 2, 20, "10"},
        {"text", -10, 20, "NULL"},
        {"varbyte", -4, 58, "NULL"}, // UNSIGNED_ATTRIBUTE only for numbers, though the row holds 1
        {"int4", 4, 58, "0"},
        {"int4", 4, 64, "0"},         // INTERVAL_PRECISION
        {"geometry", -4, 64, "NULL"}, // 65535 gives NULL
        {"geometry", -4, 17, "-4"},   // 4294967292 read as a signed 32-bit size
        {"date", 91, 62, "NULL"},     // MINIMUM_SCALE and MAXIMUM_SCALE
        {"float8", 6, 63, "NULL"},
        {"time", 92, 62, "0"},
        {"time", 92, 63, "6"},
        {"timestamp", 93, 63, "38"},
        {"decimal", 3, 63, "0"},
        {"int8", -5, 61, "int8"}, // derived LOCAL_TYPE_NAME
        {"bigint", -5, 61, "int8"},
        {"decimal", 3, 61, "numeric"},
        {"float", 6, 61, "float8"},
        {"character varying", -9, 61, "varchar"},
        {"text", -1, 61, "text", [](CatalogQuerySettings& s) { s.useUnicode = false; }},
        {"date", 91, 61, "date"},
        {"time with time zone", 92, 61, "timetz"}, // stored
        {"super", -10, 16, "super"},               // TYPE_NAME
        {"super", -10, 53, "'"},                   // prefix and suffix
        {"numeric", 2, 53, "NULL"},
        {"numeric", 2, 55, "precision, scale"}, // CREATE_PARAMS
        {"int2", 5, 17, "19"},                  // the DATA_TYPE 5 int2 has size 19
        {"varchar", -9, 56, "1"},               // CASE_SENSITIVE
        {"varchar", -9, 57, "3"},               // SEARCHABLE
        {"varchar", -9, 21, "1"},               // NULLABLE
        {"varchar", -9, 59, "0"},               // FIXED_PREC_SCALE
        {"int4", 4, 60, "0"},                   // AUTO_UNIQUE_VALUE
        {"varchar", -9, 60, "NULL"},
        {"varchar", -9, 72, "0"}, // USER_DATA_TYPE
    };
    for (const ValueCase& c : cases)
    {
        // Each case needs its own source, because settings are given at construction and MoveTo
        // can't go back to an earlier row.
        VUDTypeInfoMetadataSource source = Make(0, c.change);
        MoveTo(source, c.name, c.type);
        EXPECT_EQ(c.value, Value(source, c.tag)) << c.name << " " << c.type << " tag " << c.tag;
    }
}

// A string read in pieces, and tags the source has no value for.
TEST_F(TypeInfoSource, PiecesAndUnknownTags)
{
    VUDTypeInfoMetadataSource source = Make(0);
    MoveTo(source, "character varying", -9);
    SqlData& cell = Cell(SQL_WVARCHAR);
    // "character varying" has 17 characters, 34 bytes in UTF-16. Offset and limit count bytes, so
    // a limit of 8 delivers the first 4 characters.
    EXPECT_TRUE(source.GetMetadata(static_cast<DSI::DSIOutputMetadataColumnTag>(16), &cell, 0, 8)) << "more remains";
    EXPECT_EQ(8u, cell.GetLength());
    // The second read starts at byte 8 and replaces the cell's content instead of appending to it:
    // 34 - 8 = 26 bytes, not 34.
    EXPECT_FALSE(source.GetMetadata(static_cast<DSI::DSIOutputMetadataColumnTag>(16), &cell, 8, -1)) << "the rest";
    EXPECT_EQ(26u, cell.GetLength()) << "13 characters after the first 4";
    // Value takes a SMALLINT cell for all of these tags, and the exception has to come out of
    // GetMetadata.
    for (const int tag : {18, 25, 52, 65, 71})
    {
        try
        {
            Value(source, tag);
            // A non-fatal failure, so the remaining tags are still tried.
            ADD_FAILURE() << "tag " << tag;
        }
        catch (const DSI::BadColumnException& e)
        {
            // The exception's first parameter must be the refused tag's number as text.
            EXPECT_EQ(std::to_string(tag), e.GetMessageParams().at(0).GetAsUTF8()) << tag;
        }
    }
}
