// VUDSqlDataFactory: the type-to-holder table.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBitType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharGuidType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntervalDaySecondType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharRealType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharTimeType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDateType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTimestampType.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::AutoPtr;
using Support::SqlData;

namespace
{
// Picks a holder class from the SQL type in the metadata and returns a new instance of it, owned
// by the AutoPtr. CreateNewCustomSqlData is one switch over the type code, and this template does
// the allocation and the conversion to SqlData, so the cases differ only in the class they name.
// The choice depends on nothing but the metadata passed in, and no call relies on an earlier one.
template <typename Holder> AutoPtr<SqlData> Make(const Support::SqlTypeMetadata& in_metadata)
{
    return AutoPtr<SqlData>(new Holder(in_metadata));
}
} // namespace

VUDSqlDataFactory::VUDSqlDataFactory() = default;

VUDSqlDataFactory::~VUDSqlDataFactory() = default;

AutoPtr<SqlData> VUDSqlDataFactory::CreateNewCustomSqlData(const Support::SqlTypeMetadata& in_metadata)
{
    switch (in_metadata.GetTDWType())
    {
    case Support::TDW_SQL_BIT:
        return Make<DSCharBitType>(in_metadata);
    // VUDWholeNumericConverter writes into its target through DSCharExactNumericType, so the class
    // named here has to be usable as one.
    case Support::TDW_SQL_NUMERIC:
    case Support::TDW_SQL_DECIMAL:
        return Make<VUDCharExactNumericType>(in_metadata);
    // Signed and unsigned types take separate instantiations because their ranges differ: 200 fits
    // unsigned char but not signed char.
    case Support::TDW_SQL_STINYINT:
        return Make<DSCharIntType<signed char>>(in_metadata);
    case Support::TDW_SQL_UTINYINT:
        return Make<DSCharIntType<unsigned char>>(in_metadata);
    case Support::TDW_SQL_SSMALLINT:
        return Make<DSCharIntType<short>>(in_metadata);
    case Support::TDW_SQL_USMALLINT:
        return Make<DSCharIntType<unsigned short>>(in_metadata);
    case Support::TDW_SQL_SINTEGER:
        return Make<DSCharIntType<int>>(in_metadata);
    case Support::TDW_SQL_UINTEGER:
        return Make<DSCharIntType<unsigned int>>(in_metadata);
    // long long rather than long, which has only 32 bits on Windows.
    case Support::TDW_SQL_SBIGINT:
        return Make<DSCharIntType<long long>>(in_metadata);
    case Support::TDW_SQL_UBIGINT:
        return Make<DSCharIntType<unsigned long long>>(in_metadata);
    case Support::TDW_SQL_REAL:
        return Make<DSCharRealType>(in_metadata);
    // ODBC's FLOAT is double precision, so it belongs with DOUBLE; the single-precision type is
    // REAL above.
    case Support::TDW_SQL_FLOAT:
    case Support::TDW_SQL_DOUBLE:
        return Make<VUDCharDoubleType>(in_metadata);
    case Support::TDW_SQL_TYPE_DATE:
        return Make<VUDCharDateType>(in_metadata);
    case Support::TDW_SQL_TYPE_TIME:
        return Make<DSCharTimeType>(in_metadata);
    case Support::TDW_SQL_TYPE_TIMESTAMP:
        return Make<VUDCharTimestampType>(in_metadata);
    case Support::TDW_SQL_INTERVAL_DAY_TO_SECOND:
        return Make<DSCharIntervalDaySecondType>(in_metadata);
    case Support::TDW_SQL_GUID:
        return Make<DSCharGuidType>(in_metadata);
    default:
        // The empty pointer is an answer, not an error, so a type that needs a text-backed holder
        // but has no case ends here silently.
        return AutoPtr<SqlData>();
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
