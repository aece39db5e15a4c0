// The builder function types of the converter factory's three tables, indexed [source TDWType][target TDWType].
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/TDWType.h"

namespace Ovrin
{
namespace Support
{
class ICToSqlConverter;
class IConversionFlagsSource;
class ISqlToCConverter;
class ISqlToSqlConverter;
class SqlCTypeMetadata;
class SqlTypeMetadata;

/// A builder copies what its converter needs from the two metadata (and the flags) when it builds it; the
/// converter keeps no reference to them. Each call makes a new converter that the caller owns.
typedef AutoPtr<ISqlToCConverter> (*SqlToCBuilderFunc)(const SqlTypeMetadata& in_source,
                                                       const SqlCTypeMetadata& in_target,
                                                       IConversionFlagsSource* in_flags);
typedef AutoPtr<ISqlToSqlConverter> (*SqlToSqlBuilderFunc)(const SqlTypeMetadata& in_source,
                                                           const SqlTypeMetadata& in_target,
                                                           IConversionFlagsSource* in_flags);
typedef AutoPtr<ICToSqlConverter> (*CToSqlBuilderFunc)(const SqlCTypeMetadata& in_source,
                                                       const SqlTypeMetadata& in_target,
                                                       IConversionFlagsSource* in_flags);

/// Fills the SQL-to-C table (the cells whose converters exist); writes nothing else and does not use the flags.
void InitializeSqlToCConverterTable(IConversionFlagsSource* in_flags, SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// Fills the SQL-to-SQL table [source SQL type][target SQL type].
void InitializeSqlToSqlConverterTable(IConversionFlagsSource* in_flags,
                                      SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// Fills the C-to-SQL table [source C type][target SQL type].
void InitializeCToSqlConverterTable(IConversionFlagsSource* in_flags, CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);
} // namespace Support
} // namespace Ovrin
