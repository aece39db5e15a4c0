// The OLE DB schema rowset adapters, reached through the data engine with the OLE DB interface and metadata-id on:
// the converted values of each adapter, the replaced columns, the best match per DBTYPE of the provider types with
// their restrictions, the pieces of a cell, and unconverted columns that say whether data remains.
#include "DSI/Client/FilteredMetadataResult.h"
#include "DSI/Client/OLEDB/ProceduresResultAdapter.h"
#include "DSI/Client/OLEDB/ProviderTypesResultAdapter.h"
#include "MetadataTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Variant.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// Drives catalog results through the data engine as an OLE DB caller would and compares the cells
// they deliver. Call plugs rows held in memory into the statement and asks a new engine for the
// result; CellFor makes a buffer of the type that the result's column reports, and Text turns the
// filled buffer into a string. The access interface is set in SetUp, ahead of any engine. Buffers
// rely on type objects that the fixture owns and frees in TearDown, after the test's own variables
// are gone.
class SchemaAdapterTest : public StatementTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the property below needs the environment to exist.
        StatementTest::SetUp();
        m_environment->SetProperty(DSI_ENV_DATA_ACCESS_API,
                                   AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(3)));
    }

    /// The catalog result of the table over the rows, as an OLE DB caller with metadata-id on (or off) gets it.
    AutoPtr<IResult> Call(DSIMetadataTableID in_tableID, const std::vector<VectorMetadataSource::Row>& in_rows,
                          const std::vector<Variant>& in_arguments, bool in_isMetadataID = true)
    {
        // The rows are captured by value because the function stays in the statement after Call
        // returns, when a caller's temporary list would be gone. Each Call replaces the function
        // of the one before, and the table asked for is ignored.
        m_statement->makeTable = [in_rows](DSIMetadataTableID, const DSIMetadataRestrictions& in_restrictions)
        { return AutoPtr<DSIMetadataSource>(new VectorMetadataSource(in_restrictions, in_rows)); };
        // The engine is destroyed when Call returns, so the result handed back is used without it.
        AutoPtr<IDataEngine> engine = m_statement->CreateDataEngine();
        return engine->MakeNewMetadataResult(in_tableID, in_arguments, ovrin_wstring(L"\\"), ovrin_wstring(L"\""),
                                             in_isMetadataID);
    }

    /// A cell of the column's (possibly replaced) type.
    AutoPtr<SqlData> CellFor(IResult& in_result, std::uint16_t in_column)
    {
        // Clone returns an object the caller must delete. Keeping it in m_types lets the type
        // outlive the cell created from it.
        m_types.push_back(in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata()->Clone());
        return m_connection->GetSqlDataFactory()->CreateNewSqlData(*m_types.back());
    }

    /// The column of every row as text: "<null>", the string, or the integer of a fixed cell.
    std::vector<std::string> Column(IResult& io_result, std::uint16_t in_column)
    {
        // One cell serves every row, so a value left over from the row before would show up in the
        // list.
        AutoPtr<SqlData> cell = CellFor(io_result, in_column);
        std::vector<std::string> values;
        // Reads to the end of the result, so a second call on the same result would find no rows
        // unless it is repositioned.
        while (io_result.Move(DSI_DIR_NEXT, 1))
        {
            // The whole value is asked for, so no data may remain.
            EXPECT_FALSE(io_result.RetrieveData(in_column, cell.Get(), 0, RETRIEVE_ALL_DATA));
            values.push_back(Text(*cell));
        }
        return values;
    }

    static std::string Text(SqlData& in_cell)
    {
        if (in_cell.IsNull())
            return "<null>";
        const std::int16_t type = in_cell.GetMetadata()->GetSqlType();
        // Just the wide types are read as strings; a column of another character type would end up
        // in the integer branch.
        if (SQL_WVARCHAR == type || SQL_WCHAR == type)
            return ovrin_wstring(in_cell).GetAsUTF8();
        // Zeroed first because a cell may be shorter than four bytes: a one-byte BIT fills the
        // lowest byte, on a little-endian machine, and the rest must be 0. There is no sign
        // extension, so a 16-bit -1 would read as 65535.
        std::uint32_t value = 0;
        std::memcpy(&value, in_cell.GetBuffer(), std::min<std::size_t>(in_cell.GetLength(), sizeof(value)));
        return std::to_string(value);
    }

    // Owning pointers, added by CellFor and deleted in TearDown.
    std::vector<SqlTypeMetadata*> m_types;

    void TearDown() override
    {
        for (SqlTypeMetadata* type : m_types)
            delete type;
        StatementTest::TearDown();
    }
};

std::vector<Variant> Nulls(std::size_t in_count)
{
    // Default-constructed variants stand for arguments without a restriction; the count has to
    // suit the table, such as 3 for procedures and 6 for foreign keys.
    return std::vector<Variant>(in_count);
}

// The adapter adds one to the source's value, so 0, 1 and 2 become 1, 2 and 3. The last row lacks
// the tag, and its NULL must stay NULL instead of becoming a number.
TEST_F(SchemaAdapterTest, ProcedureTypesCountFromOne)
{
    AutoPtr<IResult> result = Call(DSI_METADATA_PROCEDURES,
                                   {{{DSI_TAG_PROCEDURE_TYPE, Cell::Short(0)}},
                                    {{DSI_TAG_PROCEDURE_TYPE, Cell::Short(1)}},
                                    {{DSI_TAG_PROCEDURE_TYPE, Cell::Short(2)}},
                                    {}},
                                   Nulls(3));
    // An assertion that ends the test, as the values below mean little if another class produced
    // them.
    ASSERT_TRUE(dynamic_cast<ProceduresResultAdapter*>(result.Get()));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "<null>"}), Column(*result, 3));
    EXPECT_THROW(result->BulkFetch(1, {}), InvalidOperationException);
}

// The comparison is exact: "yes" in lower case gives 0 like "NO", and a missing value stays NULL.
// Both privilege tables follow the same rule, at column 6 in one and 9 in the other.
TEST_F(SchemaAdapterTest, GrantableIsABitForExactlyYes)
{
    const std::vector<VectorMetadataSource::Row> rows = {{{DSI_TAG_IS_GRANTABLE, Cell::Of(L"YES")}},
                                                         {{DSI_TAG_IS_GRANTABLE, Cell::Of(L"yes")}},
                                                         {{DSI_TAG_IS_GRANTABLE, Cell::Of(L"NO")}},
                                                         {}};
    AutoPtr<IResult> tables = Call(DSI_METADATA_TABLE_PRIVILEGES, rows, Nulls(3));
    ovrin_wstring name;
    tables->GetSelectColumns()->GetColumn(6)->GetName(name);
    EXPECT_EQ("IS_GRANTABLE", name.GetAsUTF8());
    EXPECT_EQ(SQL_BIT, tables->GetSelectColumns()->GetColumn(6)->GetMetadata()->GetSqlType());
    EXPECT_EQ((std::vector<std::string>{"1", "0", "0", "<null>"}), Column(*tables, 6));
    AutoPtr<IResult> columns = Call(DSI_METADATA_COLUMN_PRIVILEGES, rows, Nulls(4));
    EXPECT_EQ((std::vector<std::string>{"1", "0", "0", "<null>"}), Column(*columns, 9));
}

TEST_F(SchemaAdapterTest, ForeignKeyRulesAreNamed)
{
    AutoPtr<IResult> result = Call(DSI_METADATA_FOREIGN_KEYS,
                                   {{{DSI_TAG_UPDATE_RULE, Cell::Short(0)}, {DSI_TAG_DELETE_RULE, Cell::Short(1)}},
                                    {{DSI_TAG_UPDATE_RULE, Cell::Short(3)}, {DSI_TAG_DELETE_RULE, Cell::Short(2)}},
                                    {{DSI_TAG_UPDATE_RULE, Cell::Short(4)}}},
                                   Nulls(6));
    // Two cells, because both rules are read from the same row; Column would use up the rows for
    // the first of them.
    AutoPtr<SqlData> update = CellFor(*result, 13);
    AutoPtr<SqlData> remove = CellFor(*result, 14);
    std::vector<std::string> rules;
    while (result->Move(DSI_DIR_NEXT, 1))
    {
        result->RetrieveData(13, update.Get(), 0, RETRIEVE_ALL_DATA);
        result->RetrieveData(14, remove.Get(), 0, RETRIEVE_ALL_DATA);
        rules.push_back(Text(*update) + "/" + Text(*remove));
    }
    // 1 (restrict) has no name.
    EXPECT_EQ((std::vector<std::string>{"CASCADE/<null>", "NO ACTION/SET NULL", "SET DEFAULT/<null>"}), rules);
}

// The DBTYPE depends on two source columns, the SQL type and the unsigned attribute. A missing
// attribute counts as signed, just like 0.
TEST_F(SchemaAdapterTest, ColumnTypesBecomeDbTypes)
{
    AutoPtr<IResult> result =
        Call(DSI_METADATA_COLUMNS,
             {{{DSI_TAG_DATA_TYPE, Cell::Short(SQL_INTEGER)},
               {DSI_TAG_UNSIGNED_ATTRIBUTE, Cell::Short(1)},
               {DSI_TAG_IS_NULLABLE, Cell::Of(L"YES")}},
              {{DSI_TAG_DATA_TYPE, Cell::Short(SQL_INTEGER)}},
              {{DSI_TAG_DATA_TYPE, Cell::Short(SQL_INTEGER)}, {DSI_TAG_UNSIGNED_ATTRIBUTE, Cell::Short(0)}}},
             Nulls(4));
    ovrin_wstring name;
    IColumn* dataType = result->GetSelectColumns()->GetColumn(11);
    dataType->GetName(name);
    EXPECT_EQ("DATA_TYPE", name.GetAsUTF8());
    // Describes the replaced column itself, whose type is unsigned whatever the rows hold.
    EXPECT_TRUE(dataType->GetMetadata()->IsUnsigned());
    // A caller that asks for the type alone must still cause the attribute to be fetched, or the
    // conversion could not tell 19 from 3.
    result->SetDataNeeded(11, true);
    EXPECT_TRUE(result->GetDataNeeded(28)); // the unsigned attribute is needed with it
    // Unsigned 4-byte integer 19, signed 3.
    EXPECT_EQ((std::vector<std::string>{"19", "3", "3"}), Column(*result, 11));
}

// An adapter needs both metadata-id and a table that has one; otherwise the engine returns the
// filtered result directly. The column layout does not depend on the adapter.
TEST_F(SchemaAdapterTest, WithoutMetadataIdTheFilteredResultItself)
{
    AutoPtr<IResult> result = Call(DSI_METADATA_PROCEDURE_COLUMNS, {}, Nulls(4), false);
    EXPECT_TRUE(dynamic_cast<FilteredMetadataResult*>(result.Get()));
    EXPECT_EQ(17, result->GetSelectColumns()->GetColumnCount()); // still the OLE DB layout
    AutoPtr<IResult> adapted = Call(DSI_METADATA_PROCEDURE_COLUMNS, {}, Nulls(4));
    EXPECT_FALSE(dynamic_cast<FilteredMetadataResult*>(adapted.Get()));
    AutoPtr<IResult> tables = Call(DSI_METADATA_TABLES, {}, Nulls(4));
    EXPECT_TRUE(dynamic_cast<FilteredMetadataResult*>(tables.Get())); // no adapter for tables
}

// A value delivered whole says that nothing remains, whatever its length.
TEST_F(SchemaAdapterTest, UnconvertedColumnsSayWhetherDataRemains)
{
    AutoPtr<IResult> result =
        Call(DSI_METADATA_TABLE_PRIVILEGES, {{{DSI_TAG_TABLE_NAME, Cell::Of(L"orders")}}}, Nulls(3));
    // Column 4 is the table name, which this adapter passes through without converting it.
    AutoPtr<SqlData> cell = CellFor(*result, 4);
    ASSERT_TRUE(result->Move(DSI_DIR_NEXT, 1));
    EXPECT_FALSE(result->RetrieveData(4, cell.Get(), 0, RETRIEVE_ALL_DATA));
    EXPECT_EQ("orders", Text(*cell));
}

/// A type-information row: name, SQL type, unsigned attribute and best match.
VectorMetadataSource::Row TypeRow(const wchar_t* in_name, int in_type, int in_bestMatch, int in_unsigned = 0)
{
    // Nullable and searchable are the same in each row; the searchable value 3 is the one a later
    // test expects to read as 4.
    return {{DSI_TAG_TYPE_NAME, Cell::Of(in_name)},
            {DSI_TAG_DATA_TYPE, Cell::Short(in_type)},
            {DSI_TAG_UNSIGNED_ATTRIBUTE, Cell::Short(in_unsigned)},
            {DSI_TAG_NULLABLE, Cell::Short(1)},
            {DSI_TAG_SEARCHABLE, Cell::Short(3)},
            {DSI_TAG_BEST_MATCH, Cell::Bit(in_bestMatch)}};
}

// Adds a set of type rows and a compact view of the result, so a whole rowset can be compared in
// one statement.
class ProviderTypesTest : public SchemaAdapterTest
{
protected:
    /// "name dbtype best" of each row the result shows.
    std::vector<std::string> Rows(IResult& io_result)
    {
        // Columns 0, 1 and 19 hold the type name, the DBTYPE and the best-match flag.
        AutoPtr<SqlData> name = CellFor(io_result, 0);
        AutoPtr<SqlData> type = CellFor(io_result, 1);
        AutoPtr<SqlData> best = CellFor(io_result, 19);
        std::vector<std::string> rows;
        while (io_result.Move(DSI_DIR_NEXT, 1))
        {
            io_result.RetrieveData(0, name.Get(), 0, RETRIEVE_ALL_DATA);
            io_result.RetrieveData(1, type.Get(), 0, RETRIEVE_ALL_DATA);
            io_result.RetrieveData(19, best.Get(), 0, RETRIEVE_ALL_DATA);
            rows.push_back(Text(*name) + " " + Text(*type) + " " + Text(*best));
        }
        return rows;
    }

    // Hides the base fixture's member of the same name, which CellFor and TearDown go on using.
    // Each row claims to be a best match, and CHAR stands before VARCHAR, so the expected winner
    // can come neither from the source's flags nor from its order.
    const std::vector<VectorMetadataSource::Row> m_types{
        TypeRow(L"CHAR", SQL_CHAR, 1), TypeRow(L"VARCHAR", SQL_VARCHAR, 1), TypeRow(L"LONGVARCHAR", SQL_LONGVARCHAR, 1),
        TypeRow(L"INTEGER", SQL_INTEGER, 1), TypeRow(L"UINTEGER", SQL_INTEGER, 1, 1)};
};

// VARCHAR is preferred over CHAR over LONGVARCHAR; the others keep their rows with BEST_MATCH 0.
TEST_F(ProviderTypesTest, OneBestMatchPerDbType)
{
    AutoPtr<IResult> result = Call(DSI_METADATA_TYPE_INFO, m_types, {Variant(), Variant()});
    std::uint64_t count = 0;
    // The count is known before any row is read.
    EXPECT_TRUE(result->GetRowCount(count));
    EXPECT_EQ(5u, count);
    const std::vector<std::string> rows = Rows(*result);
    // Rows come ordered by DBTYPE: 3, 19, then the three that share 129. Within 129 the preferred
    // type leads and keeps the flag, while the other two have their 1 changed to 0.
    EXPECT_EQ(
        (std::vector<std::string>{"INTEGER 3 1", "UINTEGER 19 1", "VARCHAR 129 1", "CHAR 129 0", "LONGVARCHAR 129 0"}),
        rows);
    AutoPtr<SqlData> searchable = CellFor(*result, 8);
    // Rows has run past the last row; after this call the next Move is expected to find a row
    // again.
    result->SetCursorType(DSI_FORWARD_ONLY);
    ASSERT_TRUE(result->Move(DSI_DIR_NEXT, 1));
    result->RetrieveData(8, searchable.Get(), 0, RETRIEVE_ALL_DATA);
    EXPECT_EQ("4", Text(*searchable)); // SQL_SEARCHABLE (3) + 1
    EXPECT_THROW(result->MarkCell(0), std::runtime_error);
}

TEST_F(ProviderTypesTest, RestrictionsSelectTheRows)
{
    // None of the rows converts to 7, so the result is empty but still valid.
    AutoPtr<IResult> none = Call(DSI_METADATA_TYPE_INFO, m_types, {Variant(short(7)), Variant()});
    // Starts at 9 so that the expected 0 has to be written by the call.
    std::uint64_t count = 9;
    EXPECT_TRUE(none->GetRowCount(count));
    EXPECT_EQ(0u, count);
    EXPECT_FALSE(none->Move(DSI_DIR_NEXT, 1));

    AutoPtr<IResult> strings = Call(DSI_METADATA_TYPE_INFO, m_types, {Variant(short(129)), Variant()});
    EXPECT_EQ(3u, Rows(*strings).size());
    // The second restriction applies to the computed flag: all source rows say 1, yet CHAR and
    // LONGVARCHAR are found under false. Leaving VARCHAR out does not promote CHAR to best match.
    AutoPtr<IResult> notBest = Call(DSI_METADATA_TYPE_INFO, m_types, {Variant(short(129)), Variant(false)});
    EXPECT_EQ((std::vector<std::string>{"CHAR 129 0", "LONGVARCHAR 129 0"}), Rows(*notBest));
    AutoPtr<IResult> best = Call(DSI_METADATA_TYPE_INFO, m_types, {Variant(), Variant(true)});
    EXPECT_EQ((std::vector<std::string>{"INTEGER 3 1", "UINTEGER 19 1", "VARCHAR 129 1"}), Rows(*best));
    best->SetCursorType(DSI_FORWARD_ONLY);
    // The call before must succeed, while the value 1 is refused with an exception.
    EXPECT_THROW(best->SetCursorType(static_cast<DSICursorType>(1)), std::runtime_error);
}

// Offset and size count characters here. Of the ten letters, offset 4 with size 4 gives letters
// five to eight, "ETTE", and returns true because two remain; offset 8 gives those two and returns
// false.
TEST_F(ProviderTypesTest, CellsComeInPieces)
{
    AutoPtr<IResult> result =
        Call(DSI_METADATA_TYPE_INFO, {TypeRow(L"TENLETTERS", SQL_INTEGER, 1)}, {Variant(), Variant()});
    ASSERT_TRUE(result->Move(DSI_DIR_NEXT, 1));
    AutoPtr<SqlData> name = CellFor(*result, 0);
    EXPECT_TRUE(result->RetrieveData(0, name.Get(), 4, 4));
    EXPECT_EQ("ETTE", Text(*name));
    EXPECT_FALSE(result->RetrieveData(0, name.Get(), 8, 4));
    EXPECT_EQ("RS", Text(*name));
    // An offset beyond the end is no error: it delivers an empty cell and reports that nothing
    // remains.
    EXPECT_FALSE(result->RetrieveData(0, name.Get(), 12, 4));
    EXPECT_EQ(0u, name->GetLength());
}
} // namespace
