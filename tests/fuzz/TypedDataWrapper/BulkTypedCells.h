// The typed and driver cells of the bulk tables for tdw_bulk_cells: the character rows into typed C buffers, the BIT
// and binary rows, each with the builder of its single-value converter in the SQL-to-C table; and the driver's
// integer, exact-numeric, floating, date-time and GUID cells, which parse the server's text.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextParse.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <sqlext.h>

namespace OvrinFuzz
{
namespace BulkCells
{
using namespace Ovrin::Support;

/// A typed cell: the SQL type's ODBC code, the C type, the maker of its bulk converter (as every bulk table makes it:
/// the loop over the cell's functor) and the builder of its single-value converter in the SQL-to-C table.
struct TypedCell
{
    // The codes are signed: SQL_VARCHAR is positive, but SQL_BIT and SQL_WVARCHAR are negative in
    // the ODBC headers. Each entry writes the code by hand next to the TDW type, and the compiler
    // does not compare the two, so change them together.
    short sqlCode;
    // The macro passes the same C argument here and to both function pointers, so a cell's stated
    // target and the target of its converters cannot drift apart.
    TDWType cType;
    // The source and target types are template arguments of the function pointed to and do not
    // show in its signature, which lets cells of different types share one array. The caller owns
    // the converter returned.
    AutoPtr<ISqlToCBulkConverter> (*make)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
    // Unlike make, this takes a flags source. make always builds its context with a null one, so
    // the two converters of a cell start from the same inputs only when null is passed here as
    // well.
    AutoPtr<ISqlToCConverter> (*single)(const SqlTypeMetadata&, const SqlCTypeMetadata&, IConversionFlagsSource*);
};

// S and C choose the code at compile time, while the two metadata objects arrive at run time and
// are not checked against them here. The caller must describe the same pair: the cell for SQL_BIT
// to TDW_C_CHAR needs BIT source metadata and CHAR target metadata.
template <TDWType S, TDWType C>
AutoPtr<ISqlToCBulkConverter> MakeTypedCell(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
{
    // The functor type is settled when the table takes this function's address, so a pair for
    // which it cannot be instantiated stops the build at that table entry instead of failing
    // during a run.
    typedef SqlToCFunctor<S, C> F;
    // The build context is a temporary that lasts until the end of this statement, while the
    // converter lives on, so the functor has to take what it needs while it is being made. The new
    // converter goes straight into the AutoPtr, which leaves no raw pointer to release.
    return AutoPtr<ISqlToCBulkConverter>(
        new SqlToCBulkConverter<F>(MakeSqlToCFunctor<F>(SqlToCBuildContext(in_source, in_target, nullptr))));
}

// clang-format off
#define OVRIN_TYPED_CELL(SQL_CODE, S, C) {SQL_CODE, C, &MakeTypedCell<S, C>, &QelSqlToCDefaultBuilder<S, C>::Builder}
// The table is a selection, not every pair: SQL_LONGVARCHAR appears once, and each of the three
// binary types has one target. An entry such as (SQL_BIT, TDW_SQL_BIT, TDW_C_CHAR) expands to the
// code, the target, MakeTypedCell for that pair and the table builder for the same pair. The array
// length follows from the entries, and inserting one in the middle shifts the index of those after
// it, so code that picks cells by index then gets different ones. Being const at namespace scope,
// the array can be included by several source files without clashing.
const TypedCell TYPED_CELLS[] = {
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_BIT),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_BINARY),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_NUMERIC),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_STINYINT),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_UBIGINT),
    OVRIN_TYPED_CELL(SQL_LONGVARCHAR, TDW_SQL_LONGVARCHAR, TDW_C_LONG),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_FLOAT),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_DOUBLE),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_TYPE_DATE),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_TYPE_TIME),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_TYPE_TIMESTAMP),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_GUID),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_INTERVAL_DAY),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_INTERVAL_DAY_TO_SECOND),
    OVRIN_TYPED_CELL(SQL_VARCHAR, TDW_SQL_VARCHAR, TDW_C_INTERVAL_YEAR_TO_MONTH),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_BIT),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_BINARY),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_NUMERIC),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_SLONG),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_DOUBLE),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_TYPE_DATE),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_TYPE_TIMESTAMP),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_GUID),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_INTERVAL_HOUR),
    OVRIN_TYPED_CELL(SQL_WVARCHAR, TDW_SQL_WVARCHAR, TDW_C_INTERVAL_MINUTE_TO_SECOND),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_CHAR),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_WCHAR),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_BIT),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_BINARY),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_NUMERIC),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_SSHORT),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_FLOAT),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_INTERVAL_SECOND),
    OVRIN_TYPED_CELL(SQL_BIT, TDW_SQL_BIT, TDW_C_INTERVAL_DAY_TO_HOUR),
    OVRIN_TYPED_CELL(SQL_BINARY, TDW_SQL_BINARY, TDW_C_CHAR),
    OVRIN_TYPED_CELL(SQL_VARBINARY, TDW_SQL_VARBINARY, TDW_C_WCHAR),
    OVRIN_TYPED_CELL(SQL_LONGVARBINARY, TDW_SQL_LONGVARBINARY, TDW_C_BINARY),
};
// clang-format on
#undef OVRIN_TYPED_CELL

/// A cell of the driver's integer and exact-numeric rows: the SQL type's ODBC code and signedness, the C type and the
/// maker of its converter (the server's text parsed into the value the cell's functor reads, as the driver's table
/// makes it). Its single-value converter is the driver's, over the text-backed holder SQLGetData reads.
struct TextCell
{
    // The ODBC code does not tell signed from unsigned: SQL_INTEGER stands for both
    // TDW_SQL_SINTEGER and TDW_SQL_UINTEGER, so this field alone does not identify the source
    // type.
    short sqlCode;
    // True just for the entries whose TDW type is UTINYINT, USMALLINT, UINTEGER or UBIGINT. It is
    // false as well where a sign means nothing, as for dates and GUIDs. The source metadata given
    // to make must carry the same signedness.
    bool isUnsigned;
    // Code and target together are still not a unique key: SQL_INTEGER to TDW_C_SLONG occurs
    // twice, once signed and once unsigned, and isUnsigned separates them.
    TDWType cType;
    // The signature is that of TypedCell::make, so both tables can be driven the same way, but the
    // input differs: a converter made here must be fed text.
    AutoPtr<ISqlToCBulkConverter> (*make)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
};

// The counterpart of MakeTypedCell for text input. For SQL_INTEGER to TDW_C_SLONG, the text "42"
// is first parsed into the integer 42 and then stored as a 32-bit C integer, so one functor covers
// both the parsing and the conversion.
template <TDWType S, TDWType C>
AutoPtr<ISqlToCBulkConverter> MakeTextCell(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
{
    // The driver's wrapper takes the place of the plain SqlToCFunctor, yet it runs in the same
    // SqlToCBulkConverter loop, so these cells differ from the typed ones in the functor and not
    // in the loop.
    typedef Ovrin::PostgreSQLODBC::VUDTextParsedFunctor<S, C> F;
    // This functor is constructed directly from the context, without MakeSqlToCFunctor. The flags
    // source is null here too.
    return AutoPtr<ISqlToCBulkConverter>(
        new SqlToCBulkConverter<F>(F(SqlToCBuildContext(in_source, in_target, nullptr))));
}

// clang-format off
#define OVRIN_TEXT_CELL(SQL_CODE, UNSIGNED, S, C) {SQL_CODE, UNSIGNED, C, &MakeTextCell<S, C>}
// Several entries cross signedness on purpose of range: TDW_SQL_SINTEGER to TDW_C_ULONG meets -1,
// which has no unsigned value, and TDW_SQL_UINTEGER to TDW_C_SLONG meets 4294967295, which is
// above 2147483647. The flag and the TDW type are separate macro arguments, so a new integer entry
// must set both to match.
const TextCell TEXT_CELLS[] = {
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_BIT),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_BINARY),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_NUMERIC),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_STINYINT),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_UBIGINT),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_SLONG),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_FLOAT),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_DOUBLE),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_INTERVAL_DAY),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_INTERVAL_SECOND),
    OVRIN_TEXT_CELL(SQL_NUMERIC, false, TDW_SQL_NUMERIC, TDW_C_INTERVAL_DAY_TO_HOUR),
    OVRIN_TEXT_CELL(SQL_DECIMAL, false, TDW_SQL_DECIMAL, TDW_C_SBIGINT),
    OVRIN_TEXT_CELL(SQL_DECIMAL, false, TDW_SQL_DECIMAL, TDW_C_DOUBLE),
    OVRIN_TEXT_CELL(SQL_DECIMAL, false, TDW_SQL_DECIMAL, TDW_C_NUMERIC),
    OVRIN_TEXT_CELL(SQL_TINYINT, false, TDW_SQL_STINYINT, TDW_C_BIT),
    OVRIN_TEXT_CELL(SQL_TINYINT, false, TDW_SQL_STINYINT, TDW_C_UTINYINT),
    OVRIN_TEXT_CELL(SQL_TINYINT, false, TDW_SQL_STINYINT, TDW_C_INTERVAL_YEAR),
    OVRIN_TEXT_CELL(SQL_TINYINT, true, TDW_SQL_UTINYINT, TDW_C_TINYINT),
    OVRIN_TEXT_CELL(SQL_SMALLINT, false, TDW_SQL_SSMALLINT, TDW_C_BINARY),
    OVRIN_TEXT_CELL(SQL_SMALLINT, true, TDW_SQL_USMALLINT, TDW_C_SHORT),
    OVRIN_TEXT_CELL(SQL_SMALLINT, true, TDW_SQL_USMALLINT, TDW_C_NUMERIC),
    OVRIN_TEXT_CELL(SQL_INTEGER, false, TDW_SQL_SINTEGER, TDW_C_SLONG),
    OVRIN_TEXT_CELL(SQL_INTEGER, false, TDW_SQL_SINTEGER, TDW_C_ULONG),
    OVRIN_TEXT_CELL(SQL_INTEGER, false, TDW_SQL_SINTEGER, TDW_C_INTERVAL_HOUR),
    OVRIN_TEXT_CELL(SQL_INTEGER, true, TDW_SQL_UINTEGER, TDW_C_SLONG),
    OVRIN_TEXT_CELL(SQL_INTEGER, true, TDW_SQL_UINTEGER, TDW_C_FLOAT),
    OVRIN_TEXT_CELL(SQL_BIGINT, false, TDW_SQL_SBIGINT, TDW_C_UBIGINT),
    OVRIN_TEXT_CELL(SQL_BIGINT, false, TDW_SQL_SBIGINT, TDW_C_NUMERIC),
    OVRIN_TEXT_CELL(SQL_BIGINT, false, TDW_SQL_SBIGINT, TDW_C_INTERVAL_DAY),
    OVRIN_TEXT_CELL(SQL_BIGINT, true, TDW_SQL_UBIGINT, TDW_C_SBIGINT),
    OVRIN_TEXT_CELL(SQL_BIGINT, true, TDW_SQL_UBIGINT, TDW_C_DOUBLE),
    OVRIN_TEXT_CELL(SQL_BIGINT, true, TDW_SQL_UBIGINT, TDW_C_BINARY),
    OVRIN_TEXT_CELL(SQL_REAL, false, TDW_SQL_REAL, TDW_C_FLOAT),
    OVRIN_TEXT_CELL(SQL_REAL, false, TDW_SQL_REAL, TDW_C_SLONG),
    OVRIN_TEXT_CELL(SQL_REAL, false, TDW_SQL_REAL, TDW_C_BIT),
    OVRIN_TEXT_CELL(SQL_REAL, false, TDW_SQL_REAL, TDW_C_NUMERIC),
    OVRIN_TEXT_CELL(SQL_REAL, false, TDW_SQL_REAL, TDW_C_INTERVAL_SECOND),
    OVRIN_TEXT_CELL(SQL_FLOAT, false, TDW_SQL_FLOAT, TDW_C_BINARY),
    OVRIN_TEXT_CELL(SQL_FLOAT, false, TDW_SQL_FLOAT, TDW_C_INTERVAL_MINUTE_TO_SECOND),
    OVRIN_TEXT_CELL(SQL_DOUBLE, false, TDW_SQL_DOUBLE, TDW_C_DOUBLE),
    OVRIN_TEXT_CELL(SQL_DOUBLE, false, TDW_SQL_DOUBLE, TDW_C_UBIGINT),
    OVRIN_TEXT_CELL(SQL_DOUBLE, false, TDW_SQL_DOUBLE, TDW_C_INTERVAL_DAY),
    OVRIN_TEXT_CELL(SQL_DOUBLE, false, TDW_SQL_DOUBLE, TDW_C_INTERVAL_SECOND),
    OVRIN_TEXT_CELL(SQL_TYPE_DATE, false, TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE),
    OVRIN_TEXT_CELL(SQL_TYPE_DATE, false, TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIMESTAMP),
    OVRIN_TEXT_CELL(SQL_TYPE_DATE, false, TDW_SQL_TYPE_DATE, TDW_C_BINARY),
    OVRIN_TEXT_CELL(SQL_TYPE_TIME, false, TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME),
    OVRIN_TEXT_CELL(SQL_TYPE_TIME, false, TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP),
    OVRIN_TEXT_CELL(SQL_TYPE_TIME, false, TDW_SQL_TYPE_TIME, TDW_C_BINARY),
    OVRIN_TEXT_CELL(SQL_TYPE_TIMESTAMP, false, TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP),
    OVRIN_TEXT_CELL(SQL_TYPE_TIMESTAMP, false, TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE),
    OVRIN_TEXT_CELL(SQL_TYPE_TIMESTAMP, false, TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIME),
    OVRIN_TEXT_CELL(SQL_TYPE_TIMESTAMP, false, TDW_SQL_TYPE_TIMESTAMP, TDW_C_BINARY),
    OVRIN_TEXT_CELL(SQL_GUID, false, TDW_SQL_GUID, TDW_C_GUID),
    OVRIN_TEXT_CELL(SQL_GUID, false, TDW_SQL_GUID, TDW_C_BINARY),
};
// clang-format on
#undef OVRIN_TEXT_CELL
} // namespace BulkCells
} // namespace OvrinFuzz
