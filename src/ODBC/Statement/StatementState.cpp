// StatementState: what every statement state shares: binding, describing, preparing, executing, row counts, cursor
// names and attributes.
#include "ODBC/Statement/StatementState.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IDriver.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Catalog/CatalogFunctionInfo.h"
#include "ODBC/Catalog/CatalogFunctionUtilities.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "ODBC/QueryManager/CatalogQueryManager.h"
#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/QueryManager/SQLQueryManager.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/Statement/StatementState2.h"
#include "ODBC/Statement/StatementState3.h"
#include "ODBC/Statement/StatementState4.h"
#include "ODBC/Statement/StatementState5.h"
#include "ODBC/Statement/StatementState8.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/MessageKey.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SupportMessageKeys.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
// Null outside tests. DoExecuteCatalogFunction loads it once, right after the data engine exists
// and before its cancel check, so a test can act in exactly that gap. It is atomic because the
// test may set it from a thread other than the one running the catalog function.
std::atomic<void (*)()> StatementState::s_catalogEngineMadeHookForTesting{nullptr};

using namespace Support;

namespace
{
/// The driver's describe mode (property 30, unsigned 32-bit; 1 when the driver has none).
std::uint32_t DescribeMode()
{
    // A missing driver and a missing property both give 1, the mode in which SQLDescribeColW
    // reports the precision of approximate numeric columns as their size.
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    Support::AttributeData* value = driver ? driver->GetProperty(DSI::DSI_DRIVER_DESCRIBE_MODE) : nullptr;
    return value ? value->GetUInt32Value() : 1;
}

/// The IRD's number of columns; 0 while it describes no columns.
SQLSMALLINT IrdColumnCount(ImplRowDescriptor& in_ird)
{
    // Both callers hold the IRD's critical section, so the populated check and the count are read
    // from the same description.
    SQLSMALLINT count = 0;
    if (!in_ird.IsPopulated())
        return 0;
    try
    {
        in_ird.GetHeaderField(SQL_DESC_COUNT, &count, nullptr);
    }
    catch (const NoDataException&)
    {
        count = 0; // populated with no columns
    }
    return count;
}

bool IsTimeOrTimestamp(short in_type)
{
    // Accepts the ODBC 2 codes (10 and 11) as well as the ODBC 3 codes (92 and 93). For these
    // types the number of fractional second digits is kept in SQL_DESC_PRECISION, not in
    // SQL_DESC_SCALE, and the callers choose the field by this answer.
    return SQL_TIME == in_type || SQL_TIMESTAMP == in_type || SQL_TYPE_TIME == in_type || SQL_TYPE_TIMESTAMP == in_type;
}

bool IsIntervalWithSeconds(short in_type)
{
    // Only interval types that end in seconds have a fractional seconds precision. Others, such as
    // SQL_INTERVAL_DAY, must answer false so that SQLBindParameter stores no decimal digits for
    // them.
    return SQL_INTERVAL_SECOND == in_type || SQL_INTERVAL_DAY_TO_SECOND == in_type ||
           SQL_INTERVAL_HOUR_TO_SECOND == in_type || SQL_INTERVAL_MINUTE_TO_SECOND == in_type;
}
} // namespace

// The state keeps a reference to its statement and not a copy, so the statement must outlive it.
StatementState::StatementState(Statement& in_statement, bool in_hasCursor)
    : m_statement(in_statement), m_hasCursor(in_hasCursor)
{
}

StatementState::~StatementState() = default;

// Throws on both paths and so never returns to the caller. in_traced only decides whether the
// throw goes through OVRIN_THROW; state, code and message key are the same either way.
void StatementState::Refuse(Support::DiagState in_state, const Support::ovrin_wstring& in_key, bool in_traced)
{
    if (in_traced)
        OVRIN_THROW(Support::ErrorException(in_state, ODBC_ERROR, in_key));
    throw Support::ErrorException(in_state, ODBC_ERROR, in_key);
}

bool StatementState::IsNeedDataState() const
{
    return false;
}

// Binds through the ARD, or unbinds the column when in_target is null. The checks ahead of the try
// block leave an existing binding alone, while a failure inside it removes the binding.
void StatementState::SQLBindCol(unsigned short in_column, short in_cType, void* in_target, long in_bufferLength,
                                long* in_indicator)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLBindCol");
    // Column 0 is the bookmark column in ODBC. It is refused before the descriptor is touched.
    if (0 == in_column)
        throw Support::ErrorException(Support::DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR,
                                      Msg::ODBC::BookmarkColumnNotSupported);
    DSI::IConnection* dsiConnection = m_statement.GetDSIStatement()->GetParentConnection();
    // The C type matters only for a real binding. An unbind call may pass any type, so a null
    // target skips the check.
    if (in_target && !dsiConnection->GetTypeConversionInfo()->IsSupportedCType(in_cType))
        OVRIN_THROW(
            Support::ErrorException(Support::DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::SqlCTypeNotSupported));
    AppDescriptor* ard = m_statement.GetARD();
    OVRIN_ASSERT_MSG(ard, "desc");
    try
    {
        const Support::AutoPtr<Support::AttributeData> maximum =
            m_statement.GetParentConnection()->GetInfo(SQL_MAX_COLUMNS_IN_SELECT);
        // A maximum of 0 means no limit or an unknown one and must let every column through. With
        // a maximum of 100, column 100 binds and column 101 is refused with 07009.
        if (maximum && 0 != maximum->GetUInt16Value() && maximum->GetUInt16Value() < in_column)
            OVRIN_THROW(
                Support::ErrorException(Support::DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::InvalidDescIndex));
        // ODBC has one pointer argument for both the length and the indicator, so the same address
        // is passed twice. A null target drops the record, which is how a single column is
        // unbound.
        if (in_target)
            ard->SqlBindCol(in_column, in_cType, in_bufferLength, in_target, in_indicator, in_indicator);
        else
            ard->DropRecord(in_column);
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", Support::ErrorException::LogCurrentException(
                                             m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME,
                                             "SQLBindCol", __LINE__));
        // A failed bind also discards the binding the column had before. Otherwise a record with
        // only some of its fields set could be used by a later fetch.
        ard->DropRecord(in_column);
        throw;
    }
}

// Lets the driver adjust the arguments, checks the types, then fills the APD with the
// application's side (C type, buffers) and the IPD with the SQL side (type, size, direction). The
// driver's second hook sees the finished records, and a failure while they are filled drops a
// record that this call added.
void StatementState::SQLBindParameter(unsigned short in_parameter, short in_ioType, short in_cType, short in_sqlType,
                                      unsigned long in_columnSize, short in_decimalDigits, void* in_value,
                                      long in_bufferLength, long* in_indicator)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLBindParameter");
    DSI::ODBCSemantics* semantics = Driver::GetDriverUnchecked()->GetSemantics();
    OVRIN_ASSERT_MSG(semantics, "!m_odbcSemantics.IsNull()");
    DSI::IStatement* dsiStatement = m_statement.GetDSIStatement();
    // The driver may change any argument; its values are the ones bound.
    unsigned short parameter = in_parameter;
    short ioType = in_ioType;
    short cType = in_cType;
    short sqlType = in_sqlType;
    unsigned long columnSize = in_columnSize;
    short decimalDigits = in_decimalDigits;
    void* value = in_value;
    long bufferLength = in_bufferLength;
    long* indicator = in_indicator;
    // Runs before the type checks, so they judge the values the driver left and not those the
    // application passed. From here on only the local copies may be used; reading an in_ argument
    // again would bypass the driver's change.
    semantics->SqlBindParameterPreHook(dsiStatement, parameter, ioType, cType, sqlType, columnSize, decimalDigits,
                                       value, bufferLength, indicator);

    DSI::IConnection* dsiConnection = dsiStatement->GetParentConnection();
    Support::TypeConversionInfo& conversions = *dsiConnection->GetTypeConversionInfo();
    // The two types are checked one by one before the conversion between them, so the application
    // learns which one is at fault: HY003 for the C type, HY004 for the SQL type, 07006 for the
    // pair. All these checks come before the descriptors are locked or changed.
    if (!conversions.IsSupportedCType(cType))
        OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_APP_BUFFER_TYPE, ODBC_ERROR,
                                            Msg::ODBC::SqlCTypeNotSupported));
    if (!conversions.IsSupportedSQLType(sqlType))
        OVRIN_THROW(
            Support::ErrorException(Support::DIAG_INVALID_SQL_DATA_TYPE, ODBC_ERROR, Msg::ODBC::SqlTypeNotSupported));
    if (!conversions.CanConvertCToSql(cType, sqlType))
        throw Support::ErrorException(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, ODBC_ERROR,
                                      Msg::ODBC::DataConvNotSupported);
    // An output parameter with a positive buffer length promises room for data, which a null
    // pointer contradicts. SQL_C_CHAR with a null value and length 20 is refused, while the same
    // call with length 0 passes.
    if (SQL_PARAM_OUTPUT == ioType && !value && (SQL_C_CHAR == cType || SQL_C_BINARY == cType) && bufferLength > 0)
        OVRIN_THROW(
            Support::ErrorException(Support::DIAG_INVALID_NULL_PTR, ODBC_ERROR, Msg::ODBC::InvalidArgumentValue));

    AppDescriptor& apd = *m_statement.GetAPD();
    ImplParamDescriptor& ipd = *m_statement.GetIPD();
    // The APD is locked before the IPD. Code that needs both must take them in this order, or two
    // threads could each wait for the other. Both locks are declared outside the try block, so the
    // clean-up in the catch block still runs under them.
    Support::CriticalSectionLock apdLock(apd.GetCriticalSection());
    Support::CriticalSectionLock ipdLock(ipd.GetCriticalSection());
    // The counts before any change are what the catch block compares with to tell a new record
    // from an existing one.
    SQLSMALLINT apdCount = 0;
    SQLSMALLINT ipdCount = 0;
    apd.GetHeaderField(SQL_DESC_COUNT, &apdCount, nullptr);
    ipd.GetHeaderField(SQL_DESC_COUNT, &ipdCount, nullptr);
    try
    {
        // Integer fields are handed over by address, pointer fields as themselves.
        std::int16_t cTypeField = cType;
        SQLLEN bufferLengthField = bufferLength;
        std::int16_t sqlTypeField = sqlType;
        std::int16_t ioTypeField = ioType;
        // The length and the indicator share one address here too, as the ODBC call has a single
        // argument for both.
        apd.SetField(parameter, SQL_DESC_OCTET_LENGTH_PTR, indicator, SQL_IS_POINTER);
        apd.SetField(parameter, SQL_DESC_INDICATOR_PTR, indicator, SQL_IS_POINTER);
        apd.SetField(parameter, SQL_DESC_CONCISE_TYPE, &cTypeField, SQL_IS_SMALLINT);
        apd.SetField(parameter, SQL_DESC_OCTET_LENGTH, &bufferLengthField, SQL_IS_INTEGER);
        // The SQL type goes in before length, precision and scale, because setting a type in an
        // ODBC descriptor can reset the fields that depend on it. Values written earlier could be
        // lost.
        ipd.SetField(parameter, SQL_DESC_CONCISE_TYPE, &sqlTypeField, SQL_IS_SMALLINT);
        ipd.SetField(parameter, SQL_DESC_PARAMETER_TYPE, &ioTypeField, SQL_IS_SMALLINT);
        Support::SqlDataTypeUtilities& types = *dsiConnection->GetSqlDataTypeUtilities();
        SQLULEN length = columnSize;
        // ODBC's column size means different things by type, so it is prepared both as a length
        // and as a 16-bit precision, and the branches below pick one. VARCHAR with size 50 stores
        // length 50; DECIMAL with size 10 and 2 digits stores precision 10 and scale 2.
        std::int16_t precision = static_cast<std::int16_t>(columnSize);
        std::int16_t digits = decimalDigits;
        if (types.IsCharacterOrBinaryType(sqlType))
        {
            ipd.SetField(parameter, SQL_DESC_LENGTH, &length, SQL_IS_UINTEGER);
        }
        else if (types.IsExactNumericType(sqlType))
        {
            ipd.SetField(parameter, SQL_DESC_PRECISION, &precision, SQL_IS_SMALLINT);
            ipd.SetField(parameter, SQL_DESC_SCALE, &digits, SQL_IS_SMALLINT);
        }
        else if (types.IsIntegerType(sqlType))
        {
            // An input parameter takes the signedness its C type imposes on the SQL type, if any.
            if (SQL_PARAM_INPUT == ioType)
            {
                // ChangeSignedness compares the metadata of the two records, so this has to come
                // after both concise types are set.
                AppDescriptorRecord* apdRecord = apd.GetRecord(parameter);
                ImplParamDescriptorRecord* ipdRecord = ipd.GetRecord(parameter);
                OVRIN_ASSERT_MSG(apdRecord && ipdRecord, "m_records[in_recNumber]");
                bool isUnsigned = false;
                // A false answer means the C type imposes nothing, and the IPD's unsigned field
                // then stays as it was. On true, isUnsigned holds the signedness to store.
                if (dsiConnection->GetSqlCDataTypeUtilities()->ChangeSignedness(apdRecord->GetMetadata(),
                                                                                ipdRecord->GetMetadata(), isUnsigned))
                {
                    std::int16_t flag = isUnsigned ? SQL_TRUE : SQL_FALSE;
                    ipd.SetField(parameter, SQL_DESC_UNSIGNED, &flag, SQL_IS_SMALLINT);
                }
            }
        }
        else if (types.IsApproximateNumericType(sqlType))
        {
            // Approximate types have a precision but no scale, so the decimal digits are ignored
            // here.
            ipd.SetField(parameter, SQL_DESC_PRECISION, &precision, SQL_IS_SMALLINT);
        }
        else if (IsTimeOrTimestamp(sqlType) || IsIntervalWithSeconds(sqlType))
        {
            // For these types the precision field takes the decimal digits and not the column
            // size: a timestamp bound with size 23 and 3 digits stores precision 3.
            ipd.SetField(parameter, SQL_DESC_PRECISION, &digits, SQL_IS_SMALLINT);
        }
        // The data pointer is set last on purpose. In ODBC, changing another field of an
        // application record may clear its data pointer and so unbind it, which would undo the
        // binding if this came earlier.
        apd.SetField(parameter, SQL_DESC_DATA_PTR, value, SQL_IS_POINTER);
        AppDescriptorRecord* apdRecord = apd.GetRecord(parameter);
        ImplParamDescriptorRecord* ipdRecord = ipd.GetRecord(parameter);
        OVRIN_ASSERT_MSG(apdRecord && ipdRecord, "m_records[in_recNumber]");
        // The driver gets the direction as the IPD now holds it, and only whether the value
        // pointer is null, not the pointer. An exception from the hook is handled like any other
        // failure here and can drop the new record.
        semantics->SqlBindParameterPostHook(dsiStatement, parameter, ipdRecord->GetParameterType(), cType, sqlType,
                                            columnSize, decimalDigits, nullptr == value, bufferLength,
                                            &ipdRecord->GetMetadata(), &apdRecord->GetMetadata());
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", Support::ErrorException::LogCurrentException(
                                             m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, CLASS_NAME,
                                             "SQLBindParameter", __LINE__));
        // A record is dropped only if this call changed the descriptor's count. With two
        // parameters bound, a failed bind of parameter 3 raised the count from 2 to 3, so record 3
        // goes. A failed rebind of parameter 2 leaves the count at 2, and the record stays. Each
        // descriptor is judged by itself, since the failure may come before the IPD has grown.
        SQLSMALLINT count = 0;
        apd.GetHeaderField(SQL_DESC_COUNT, &count, nullptr);
        if (count != apdCount)
            apd.DropRecord(parameter);
        ipd.GetHeaderField(SQL_DESC_COUNT, &count, nullptr);
        if (count != ipdCount)
            ipd.DropRecord(parameter);
        throw;
    }
}

StatementState* StatementState::SQLCancel()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLCancel");
    // Outside a cancelable function there is nothing to stop, and the call succeeds without
    // effect. The data source is told first. The query manager may be absent, because
    // DoExecuteCatalogFunction drops the old one before it runs; the OnCancel call is then the
    // only signal sent.
    if (m_statement.IsInCancelableFunction())
    {
        m_statement.GetDSIStatement()->OnCancel();
        if (QueryManager* manager = m_statement.GetQueryManager())
            manager->CancelOperation(true);
    }
    return nullptr;
}

StatementState* StatementState::SQLCloseCursor()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLCloseCursor");
    // This base version has no cursor to close and refuses with 24000. SQLFreeStmt with SQL_CLOSE
    // is the lenient way to ask for the same thing.
    OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_CURSOR_STATE, ODBC_ERROR, Msg::ODBC::InvalidCursorState));
}

void StatementState::SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength,
                                     short* out_nameLength, short* out_dataType, unsigned long* out_columnSize,
                                     short* out_decimalDigits, short* out_nullable)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLDescribeColW");
    ImplRowDescriptor& ird = *m_statement.GetIRD();
    // Held until the end, so that name, type, size and nullability all belong to the same result
    // description.
    Support::CriticalSectionLock lock(ird.GetCriticalSection());
    // Checked up front so that a bad column number gives 07009 before any output is written.
    if (!ird.HasRecord(in_column))
        OVRIN_THROW(
            Support::ErrorException(Support::DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::InvalidDescIndex));
    DiagManager* diagnostics = &m_statement.GetDiagManager();
    // A caller may ask for the length alone by passing a null name, for example to size its buffer
    // before a second call.
    if (out_name || out_nameLength)
    {
        int length = 0;
        ird.GetField(diagnostics, in_column, SQL_DESC_NAME, out_name, in_bufferLength, &length, true);
        if (out_nameLength)
            *out_nameLength = OvrinWStringHelper::ToReportedSmallLength(length);
    }
    // Read even when the caller did not ask for the type, because the size and the decimal digits
    // below depend on it.
    SQLSMALLINT type = 0;
    ird.GetField(diagnostics, in_column, SQL_DESC_CONCISE_TYPE, &type, 0, nullptr, true);
    if (out_dataType)
        *out_dataType = type;
    if (out_columnSize)
    {
        Support::SqlDataTypeUtilities& types =
            *m_statement.GetDSIStatement()->GetParentConnection()->GetSqlDataTypeUtilities();
        // Only describe mode 1 reports the precision of approximate types as their size. In other
        // modes they take the length field like the rest.
        if (types.IsApproximateNumericType(type) && 1 == DescribeMode())
        {
            // An undetermined precision arrives as SQL_NO_TOTAL, which is -4. It has to become 0,
            // ODBC's answer for an unknown column size, as the cast to unsigned would turn it into
            // a huge number.
            SQLSMALLINT precision = 0;
            ird.GetField(diagnostics, in_column, SQL_DESC_PRECISION, &precision, 0, nullptr, true);
            *out_columnSize = SQL_NO_TOTAL == precision ? 0 : static_cast<unsigned long>(precision);
        }
        else
        {
            SQLULEN length = 0;
            ird.GetField(diagnostics, in_column, SQL_DESC_LENGTH, &length, 0, nullptr, true);
            *out_columnSize = length;
        }
    }
    if (out_decimalDigits)
    {
        SQLSMALLINT digits = 0;
        // A timestamp with 3 fractional digits reports 3 from the precision field, while
        // DECIMAL(10,2) reports 2 from the scale field. Asking a time type for its scale would
        // miss its fractional digits.
        ird.GetField(diagnostics, in_column, IsTimeOrTimestamp(type) ? SQL_DESC_PRECISION : SQL_DESC_SCALE, &digits, 0,
                     nullptr, true);
        *out_decimalDigits = digits;
    }
    if (out_nullable)
    {
        SQLSMALLINT nullable = 0;
        ird.GetField(diagnostics, in_column, SQL_DESC_NULLABLE, &nullable, 0, nullptr, true);
        *out_nullable = nullable;
    }
}

// The base answer is a function sequence error (HY010), whatever the arguments, and no output is
// written.
void StatementState::SQLDescribeParam(unsigned short, short*, unsigned long*, short*, short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLDescribeParam");
    OVRIN_THROW(Support::ErrorException(Support::DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr));
}

StateResult StatementState::SQLExtendedFetch(unsigned short, long, unsigned long*, unsigned short*)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLExtendedFetch");
    OVRIN_THROW(Support::ErrorException(Support::DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr));
}

StatementState* StatementState::SQLFreeStmt(unsigned short in_option)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLFreeStmt");
    switch (in_option)
    {
    // Unlike SQLCloseCursor, closing with no open cursor is not an error in ODBC, so this succeeds
    // and does nothing.
    case SQL_CLOSE:
        return nullptr;
    case SQL_DROP:
        OVRIN_ASSERT_MSG(false, "%s",
                         "SQLFreeStmt(SQL_DROP) should have been mapped to SQLFreeHandle by DM or CInterface");
        // Keeps this case from running on into SQL_UNBIND should the assertion not stop the
        // program.
        return nullptr;
    case SQL_UNBIND:
    {
        // Setting the ARD's count to 0 removes all column bindings at once, where SQLBindCol with
        // a null target removes one.
        SQLSMALLINT zero = 0;
        m_statement.GetARD()->SetHeaderField(SQL_DESC_COUNT, &zero);
        return nullptr;
    }
    case SQL_RESET_PARAMS:
    {
        SQLSMALLINT zero = 0;
        // Only the application's side of the parameters is released; the IPD is not touched here.
        m_statement.GetAPD()->SetHeaderField(SQL_DESC_COUNT, &zero);
        return nullptr;
    }
    default:
        throw Support::ErrorException(Support::DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR,
                                      Msg::ODBC::InvalidFreeStmtOptionIdent);
    }
}

void StatementState::SQLGetCursorNameW(wchar_t* out_name, short in_bufferLength, short* out_nameLength)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLGetCursorNameW");
    OvrinWStringHelper::ExtractWStringForODBCReturnValue(m_statement.GetCursorName(), true, out_name,
                                                         static_cast<SQLSMALLINT>(in_bufferLength), out_nameLength,
                                                         &m_statement.GetDiagManager(), nullptr);
}

void StatementState::SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLGetStmtAttrW");
    m_statement.GetAttributes()->GetAttribute(in_attribute, out_value, in_bufferLength, out_stringLength);
}

void StatementState::SQLNumParams(short* out_count)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLNumParams");
    // A null output pointer is accepted, and the call succeeds without doing anything.
    if (!out_count)
        return;
    QueryManager* manager = m_statement.GetQueryManager();
    // With no query manager there is no statement text to count markers in, so the answer is 0 and
    // not an error.
    const std::uint16_t count = manager ? manager->GetNumParams() : 0;
    // A count beyond the SQLSMALLINT is an error naming it, never a wrapped negative number; the statement keeps
    // every marker and executes with all of them.
    if (count > static_cast<std::uint16_t>(std::numeric_limits<short>::max()))
        OVRIN_THROW(Support::ErrorException(
            Support::DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::NumParamsBeyondSmallInt,
            std::vector<Support::ovrin_wstring>{Support::ovrin_wstring(std::to_string(count))}, -1, -1));
    *out_count = static_cast<short>(count);
}

void StatementState::SQLNumResultCols(short* out_count)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLNumResultCols");
    if (!out_count)
        return;
    ImplRowDescriptor& ird = *m_statement.GetIRD();
    Support::CriticalSectionLock lock(ird.GetCriticalSection());
    *out_count = IrdColumnCount(ird);
}

// Supplying parameter data makes sense only while a statement waits for it, so the base version
// refuses with HY010, as SQLPutData does.
StateResult StatementState::SQLParamData(void**)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLParamData");
    throw Support::ErrorException(Support::DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

StateResult StatementState::SQLPrepareW(wchar_t* in_text, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLPrepareW");
    if (!in_text)
        OVRIN_THROW(
            Support::ErrorException(Support::DIAG_INVALID_NULL_PTR, ODBC_ERROR, Msg::ODBC::InvalidArgumentValue));
    // Only a length of exactly 0 is refused here. Negative values, such as SQL_NTS (-3) for
    // null-terminated text, go on to InternalPrepare.
    if (0 == in_length)
        OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR,
                                            Msg::Support::InvalidStrOrBuffLen));
    // Comes before the old query manager is dropped, so if the transaction cannot begin, the
    // statement keeps what it had.
    if (!m_statement.GetParentConnection()->BeginTransaction(m_statement))
        return {nullptr, SQL_ERROR};
    // The old manager goes before the new text is prepared, so the two never exist side by side.
    // If InternalPrepare throws, the statement is left with no manager instead of one for the
    // earlier text.
    m_statement.ReplaceQueryManager(nullptr);
    m_statement.ReplaceQueryManager(InternalPrepare(in_text, in_length, false));
    // Reached only after a successful prepare. DoExecuteCatalogFunction clears the flag again.
    m_statement.SetPreparedBySQLPrepare(true);
    return {nullptr, SQL_SUCCESS};
}

StateResult StatementState::SQLPutData(void*, long)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLPutData");
    throw Support::ErrorException(Support::DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

void StatementState::SQLRowCount(long* out_count)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLRowCount");
    if (!out_count)
        return;
    QueryManager* manager = m_statement.GetQueryManager();
    // A missing manager or a missing result is reported as an internal error, because a row count
    // should be asked for only in states that have both.
    if (!manager)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidQueryMgr));
    DSI::IResult* result = manager->GetCurrentResult();
    if (!result)
        OVRIN_THROW(ODBCInternalException(Msg::ODBC::InvalidExecResults));
    std::uint64_t count = 0;
    // A false return means the data source does not know the count, which ODBC expresses as -1.
    // This is an ordinary outcome and posts no warning.
    if (!result->GetRowCount(count))
    {
        *out_count = -1;
        return;
    }
    // The limit depends on the platform, as long has 32 bits on Windows and 64 on most Unix
    // systems. A count of 3000000000 is returned as it is with a 64-bit long but exceeds the
    // 32-bit maximum of 2147483647.
    if (count <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
    {
        *out_count = static_cast<long>(count);
        return;
    }
    OVRIN_TRACE(1, "Rowcount returned from DSII (%llu) was truncated. Returning ROW_COUNT_UNKNOWN instead.",
                static_cast<unsigned long long>(count));
    // The call still succeeds. The warning holds the real count, so the application can tell this
    // -1 from a count that the data source does not know.
    m_statement.GetDiagManager().PostWarning(Support::DIAG_GENERAL_WARNING, ODBC_ERROR,
                                             Msg::ODBC::SQLRowcountTruncation,
                                             std::vector<Support::ovrin_wstring>{Support::ovrin_wstring(
                                                 std::to_string(static_cast<unsigned long long>(count)))},
                                             -1, -1);
    *out_count = -1;
}

void StatementState::SQLSetCursorNameW(wchar_t* in_name, short in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLSetCursorNameW");
    Support::ovrin_wstring name;
    Support::Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        reinterpret_cast<const unsigned char*>(in_name), in_length, false, name, false);
    // The name is set through the connection and not on the statement directly, because ODBC
    // requires cursor names to be unique within a connection.
    m_statement.GetParentConnection()->SetCursorNameForStatement(name, m_statement);
}

void StatementState::SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLSetStmtAttrW");
    // Values stored here steer later calls: DoExecuteCatalogFunction reads the metadata ID,
    // bookmark and cursor type attributes from the same object.
    m_statement.GetAttributes()->SetAttribute(in_attribute, in_value, in_length);
}

// Reads one field of one column from the IRD, into the character buffer or the numeric output
// depending on the field's type, and lets the driver adjust a numeric result at the end.
StateResult StatementState::DoColAttributeAllFields(unsigned short in_column, unsigned short in_field,
                                                    void* out_character, short in_bufferLength, short* out_stringLength,
                                                    long* out_numeric)
{
    ImplRowDescriptor& ird = *m_statement.GetIRD();
    Support::CriticalSectionLock lock(ird.GetCriticalSection());
    // These identifiers exist as descriptor fields but are not column attributes, so they are
    // refused with HY091 before any lookup.
    if (SQL_DESC_ARRAY_STATUS_PTR == in_field || SQL_DESC_DATETIME_INTERVAL_PRECISION == in_field ||
        SQL_DESC_ROWS_PROCESSED_PTR == in_field || SQL_DESC_ALLOC_TYPE == in_field ||
        SQL_DESC_DATETIME_INTERVAL_CODE == in_field)
        OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR,
                                            Msg::ODBC::InvalidColAttrFieldIdent));
    DiagManager* diagnostics = &m_statement.GetDiagManager();
    Support::SqlDataTypeUtilities& types =
        *m_statement.GetDSIStatement()->GetParentConnection()->GetSqlDataTypeUtilities();
    try
    {
        // A working copy that may be redirected below. in_field keeps the field the application
        // asked for, which the driver's hook needs.
        short field = static_cast<short>(in_field);
        // Two numeric fields are answered from another one depending on the column's type: the
        // octet length of an exact numeric column gives its display size, and the length of an
        // approximate one gives its precision. The type is looked up only for these two fields.
        if (out_numeric && (SQL_DESC_OCTET_LENGTH == field || SQL_DESC_LENGTH == field))
        {
            SQLSMALLINT type = 0;
            ird.GetField(diagnostics, in_column, SQL_DESC_CONCISE_TYPE, &type, 0, nullptr, false);
            if (SQL_DESC_OCTET_LENGTH == field && types.IsExactNumericType(type))
                field = SQL_DESC_DISPLAY_SIZE;
            else if (SQL_DESC_LENGTH == field && types.IsApproximateNumericType(type))
                field = SQL_DESC_PRECISION;
        }
        const DescFieldType fieldType = DescriptorHelper::GetFieldType(field, types);
        // Relies on the declaration order of DescFieldType. A type placed outside this range is
        // refused, and one added inside it without its own case is handled by the default branch
        // as a SQLLEN.
        if (fieldType < DESC_FIELD_TYPE_WSTRING || fieldType > DESC_FIELD_TYPE_ULEN)
            OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR,
                                                Msg::ODBC::InvalidDescFieldIdent));
        // Only the string branch changes this, so every other field reports a string length of 8,
        // the same value that DoColAttributeOnlyCount gives.
        int length = 8;
        switch (fieldType)
        {
        case DESC_FIELD_TYPE_WSTRING:
            ird.GetField(diagnostics, in_column, field, out_character, in_bufferLength, &length, false);
            break;
        case DESC_FIELD_TYPE_INT16:
        {
            // Each field is read into a variable of its own width and then widened. Reading two
            // bytes straight into the long output would leave its other bytes unset. The signed
            // type matters too: -1 stays -1.
            std::int16_t value = 0;
            ird.GetField(diagnostics, in_column, field, &value, 0, nullptr, false);
            if (out_numeric)
                *out_numeric = value;
            break;
        }
        case DESC_FIELD_TYPE_UINT16:
        {
            // The unsigned variable keeps large values positive: 65535 is reported as 65535, where
            // a signed 16-bit read would give -1.
            std::uint16_t value = 0;
            ird.GetField(diagnostics, in_column, field, &value, 0, nullptr, false);
            if (out_numeric)
                *out_numeric = value;
            break;
        }
        case DESC_FIELD_TYPE_INT32:
        {
            std::int32_t value = 0;
            ird.GetField(diagnostics, in_column, field, &value, 0, nullptr, false);
            if (out_numeric)
                *out_numeric = value;
            break;
        }
        case DESC_FIELD_TYPE_UINT32:
        {
            std::uint32_t value = 0;
            ird.GetField(diagnostics, in_column, field, &value, 0, nullptr, false);
            if (out_numeric)
                *out_numeric = value;
            break;
        }
        default: // SQLLEN and SQLULEN: written directly
            if (out_numeric)
                ird.GetField(diagnostics, in_column, field, out_numeric, 0, nullptr, false);
            break;
        }
        if (out_stringLength)
        {
            // The output is a short, so a longer length is capped and logged: 40000 is reported as
            // 32767 and not as a negative number.
            if (length > 32767)
            {
                OVRIN_ODBC_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING(m_statement.GetLog(), Internal::LOG_NAMESPACE,
                                                                     CLASS_NAME, "SQLColAttributeW",
                                                                     "Output string length truncated from %ld to %d",
                                                                     static_cast<long>(length), 32767));
                length = 32767;
            }
            *out_stringLength = static_cast<short>(length);
        }
        if (out_numeric && DESC_FIELD_TYPE_WSTRING != fieldType)
        {
            DSI::ODBCSemantics* semantics = Driver::GetDriverUnchecked()->GetSemantics();
            OVRIN_ASSERT_MSG(semantics, "!m_odbcSemantics.IsNull()");
            // The hook gets the field as requested, not the one it was redirected to, and the
            // address of the output, so the value the driver leaves there is the one the
            // application sees. String fields do not reach it.
            semantics->SQLColAttributeNumericPostHook(m_statement.GetDSIStatement(), ird.GetColumn(in_column), in_field,
                                                      out_numeric);
        }
    }
    catch (const NoDataException&)
    {
        // A column without a record shows up as a no-data exception from the IRD. It is turned
        // into 07009 because a bad column number is an error for this call, not an end of data.
        OVRIN_THROW(
            Support::ErrorException(Support::DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::InvalidDescIndex));
    }
    return {nullptr, SQL_SUCCESS};
}

// Runs in a fixed order: settle which function is meant, validate, drop the old query manager,
// create the engine, fetch the result, then describe it in the IRD and install a new manager.
// Refused arguments therefore cost the statement nothing, while a later failure leaves it without
// a manager.
void StatementState::DoExecuteCatalogFunction(CatalogFunctionId in_function,
                                              const std::vector<Support::Variant>& in_arguments)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "DoExecuteCatalogFunction");
    StatementAttributes& attributes = *m_statement.GetAttributes();
    const auto attribute = [&attributes](int in_attribute) -> std::uint64_t
    {
        // An attribute that has no value counts as 0, so the metadata ID setting is off by
        // default.
        Support::AttributeData* value = attributes.GetAttribute(in_attribute);
        return value ? value->GetUIntNativeValue() : 0;
    };
    const bool metadataId = SQL_TRUE == attribute(SQL_ATTR_METADATA_ID);
    CatalogFunctionId function = in_function;
    // SQLTables has special argument patterns that list catalogs, schemas or table types instead
    // of tables. With the metadata ID attribute on, the arguments are identifiers and not
    // patterns, so the special forms do not apply.
    if (CATALOG_FUNCTION_TABLES == function && !metadataId)
    {
        const auto is = [&in_arguments](std::size_t in_index, const wchar_t* in_text)
        {
            // A null argument matches nothing here, not even the empty string, and a missing one
            // does not match either.
            return in_index < in_arguments.size() &&
                   Support::Variant::TYPE_NULL != in_arguments[in_index].GetValueType() &&
                   in_arguments[in_index].GetWStringValue() == Support::ovrin_wstring(in_text);
        };
        // The arguments "%", "", "" list the catalogs; "", "%", "" list the schemas; three empty
        // strings followed by "%" list the table types. If the schema in the first form is null
        // instead of empty, the call stays an ordinary table search.
        if (is(0, L"%") && is(1, L"") && is(2, L""))
            function = CATALOG_FUNCTION_CATALOGS_ONLY;
        else if (is(0, L"") && is(1, L"%") && is(2, L""))
            function = CATALOG_FUNCTION_SCHEMAS_ONLY;
        else if (is(0, L"") && is(1, L"") && is(2, L"") && is(3, L"%"))
            function = CATALOG_FUNCTION_TABLE_TYPES_ONLY;
    }
    Connection& connection = *m_statement.GetParentConnection();
    DSI::IStatement& dsiStatement = *m_statement.GetDSIStatement();
    // Both checks use the refined function, since a schema list may have other rules than a table
    // search. They run before the old query manager is dropped, so a refused call leaves the
    // statement as it was.
    CatalogFunctionUtilities::ValidateParametersForCatalogFunction(connection, dsiStatement, function, in_arguments,
                                                                   metadataId);
    CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(
        connection, dsiStatement, function, in_arguments, metadataId, attribute(SQL_ATTR_USE_BOOKMARKS),
        attribute(SQL_ATTR_CURSOR_TYPE));
    const DSI::DSIMetadataTableID table =
        CatalogFunctionInfo::GetInstance().GetDSIMetadataTableIdForCatalogFunctionId(function);
    m_statement.ReplaceQueryManager(nullptr);
    DSI::IDataEngine* engine = m_statement.GetOrCreateDataEngine();
    // Declared outside the try block so that the result is still there for the IRD and the new
    // query manager after it.
    Support::AutoPtr<DSI::IResult> result;
    try
    {
        // Loaded once into a local, so a hook cleared by another thread cannot become null between
        // the test and the call.
        if (void (*hook)() = s_catalogEngineMadeHookForTesting.load())
            hook();
        const auto infoText = [&connection](std::uint16_t in_infoType)
        {
            // The text is copied out because the attribute data is released when the lambda
            // returns. A missing value becomes an empty string.
            const Support::AutoPtr<Support::AttributeData> value = connection.GetInfo(in_infoType);
            return value && value->GetWStringValue() ? *value->GetWStringValue() : Support::ovrin_wstring();
        };
        const Support::ovrin_wstring escape = infoText(SQL_SEARCH_PATTERN_ESCAPE);
        const Support::ovrin_wstring quote = infoText(SQL_IDENTIFIER_QUOTE_CHAR);
        // A cancel that arrived while the engine was being made ends the function here, before the
        // data source is asked for anything.
        m_statement.CheckAndThrowCanceledOperation();
        try
        {
            if (CATALOG_FUNCTION_SCHEMAS_ONLY == function && !in_arguments.empty())
            {
                // The catalog of a schema list is the filter the driver gives for a null catalog.
                std::vector<Support::Variant> arguments(in_arguments);
                // Works on a copy because in_arguments is constant. A schema list has the
                // arguments "", "%", "", so without this change the data source would get an empty
                // catalog as its filter. The emptiness test above makes index 0 valid.
                arguments[0] = Support::Variant(
                    CatalogFunctionUtilities::GetFilterForNullCatalog(table, connection, dsiStatement, false));
                result = engine->MakeNewMetadataResult(table, arguments, escape, quote, metadataId);
            }
            else
            {
                result = engine->MakeNewMetadataResult(table, in_arguments, escape, quote, metadataId);
            }
        }
        catch (...)
        {
            // A function that SQLCancel ended while it ran (the data store's answer to the cancel) ends with HY008.
            m_statement.CheckAndThrowCanceledOperation();
            // Reached only when no cancel is pending, so the data source's own error goes on
            // unchanged.
            throw;
        }
    }
    catch (...)
    {
        // However the function ends without a result (a cancel before or while it ran, a time-out, an error), the
        // engine goes with it: whatever the data source admitted for the engine (the connection, which the
        // connection's other statements wait for) is given back now, not at the statement's next execution or free.
        m_statement.ReplaceQueryManager(nullptr);
        throw;
    }
    // The columns are read while the result is still held here, before it is handed to the query
    // manager. A null result passes a null column list.
    m_statement.GetIRD()->PopulateRecords(result ? result->GetSelectColumns() : nullptr);
    m_statement.ReplaceQueryManager(new CatalogQueryManager(result, m_statement));
    // This result did not come from a prepared text, so the mark left by an earlier SQLPrepareW
    // has to go.
    m_statement.SetPreparedBySQLPrepare(false);
}

// Answers the one column attribute that needs no column number, the column count. Any other field
// is refused with HY091.
StateResult StatementState::DoColAttributeOnlyCount(unsigned short in_field, short* out_stringLength, long* out_numeric)
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "SQLColAttribute");
    if (SQL_DESC_COUNT != in_field)
        OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR,
                                            Msg::ODBC::InvalidDescFieldIdent));
    if (out_stringLength)
        *out_stringLength = 8;
    if (out_numeric)
    {
        // IrdColumnCount expects its caller to hold this lock. It gives 0 for a statement without
        // a result, so the call succeeds there too.
        ImplRowDescriptor& ird = *m_statement.GetIRD();
        Support::CriticalSectionLock lock(ird.GetCriticalSection());
        *out_numeric = IrdColumnCount(ird);
    }
    return {nullptr, SQL_SUCCESS};
}

// Call this only from within a catch block. The exception is not passed along, so the helper
// depends on one being handled at that moment.
void StatementState::PostCurrentException(const char* in_function, bool in_badAllocAsHY001)
{
    Internal::PostCurrentException(m_statement.GetDiagManager(), m_statement.GetLog(), CLASS_NAME, in_function,
                                   in_badAllocAsHY001);
}

StatementState* StatementState::AfterRefusedText()
{
    OVRIN_ODBC_ENTRANCE(m_statement.GetLog(), CLASS_NAME, "AfterRefusedText");
    // The caller receives a newly allocated state and has to take ownership of it.
    return new StatementState1(m_statement);
}

bool StatementState::IsCursorAbandonmentAllowed()
{
    const DSI::DSIConnPropertyValue allowed =
        m_statement.GetDSIStatement()->GetParentConnection()->GetProperty(DSI::DSI_CONN_ALLOW_CURSOR_ABANDONMENT);
    // Abandonment has to be enabled explicitly: a missing property counts as no, and so does any
    // value other than 1.
    return allowed && 1 == allowed->GetUInt32Value();
}
} // namespace ODBC
} // namespace Ovrin
