// ODBCSemantics: the hooks through which a driver bends the ODBC layer's behaviour, with their defaults.
#pragma once

#include "DSI/Client/DSIMetadataTableID.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "Support/VariantMap.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class AttributeData;
class SqlCData;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support
namespace DSI
{
class IColumn;
class IConnection;
class IQueryExecutor;
class IStatement;

/// Where a value converted part by part comes from (FetchAndConvertExtraDataToComputeConvertedLength).
enum FetchAndConvertContext
{
    FETCH_AND_CONVERT_RESULT_SET = 0,      // a cell of a result set, converted into a bound column
    FETCH_AND_CONVERT_OUTPUT_PARAMETER = 1 // the value of an output parameter
};

/// The hooks whose arguments are the statement and connection interfaces of the layers above; IDriver makes one per
/// ODBC driver object.
class ODBCSemantics
{
public:
    virtual ~ODBCSemantics();

    /// True: a statement property may change while the statement has an open cursor.
    virtual bool CanBeChangedWhileCursorOpened(IStatement& in_statement, DSIStmtPropertyKey in_key,
                                               const Support::AttributeData* in_value);

    /// Does nothing.
    virtual void OnSqlDescribeParamReturnsZeroSize(IStatement& in_statement);

    /// 0: no row limit.
    virtual unsigned long GetRowLimit(IStatement& in_statement);

    /// Fails an assertion: it is called only for a driver that replaces GetRowLimit and must then be replaced too.
    virtual void OnRowLimitReached(IStatement& in_statement);

    /// 0 (the default folding) for the connection settings' names.
    virtual int GetCaseInsensitiveBehaviourForConnSettings(IConnection& in_connection);

    /// False: no transactions are faked on a connection without them.
    virtual bool AllowFakeTransactions(IConnection& in_connection);

    /// The catalog a NULL catalog argument of the catalog function stands for: a copy of the statement's connection
    /// property DSI_CONN_CURRENT_CATALOG.
    virtual Support::ovrin_wstring GetFilterForNullCatalog(DSIMetadataTableID in_tableId, IStatement& in_statement);

    /// True: the implementation parameter descriptor is filled automatically.
    virtual bool EnableAutoIPDByDefault(IConnection& in_connection);

    /// True: a forward-only cursor accepts SQL_FETCH_NEXT only.
    virtual bool StrictFowardOnlyCursorOrientation(IConnection& in_connection);

    /// Sets both to false: empty user and password texts of SQLConnect stay empty.
    virtual void SQLConnectEmptyStringAsNull(bool& out_userAsNull, bool& out_passwordAsNull);

    /// Leaves the value alone: a driver may turn the stored form of a sensitive data-source entry into the usable
    /// one. in_settings is the section the entry was read with.
    virtual void GetSensitiveKeyValue(IConnection& in_connection, const Support::ovrin_wstring& in_key,
                                      Support::ovrin_wstring& io_value, const Support::VariantMap& in_settings);

    /// Does nothing: told how a connect begins (0 browse connect, 1 SQLConnect, 2 SQLDriverConnect).
    virtual void NotifyConnectionMethod(IConnection& in_connection, int in_method);

    /// Does nothing: a driver may change any argument of SQLBindParameter before the ODBC layer checks and stores it.
    virtual void SqlBindParameterPreHook(IStatement* in_statement, unsigned short& io_parameter, short& io_ioType,
                                         short& io_cType, short& io_sqlType, unsigned long& io_columnSize,
                                         short& io_decimalDigits, void*& io_value, long& io_bufferLength,
                                         long*& io_indicator);

    /// Does nothing: told of a parameter once SQLBindParameter has stored it in the descriptors (in_parameterType is
    /// the IPD record's, in_sqlMetadata and in_cMetadata the IPD's and the APD's descriptions of it).
    virtual void SqlBindParameterPostHook(IStatement* in_statement, unsigned short in_parameter, short in_parameterType,
                                          short in_cType, short in_sqlType, unsigned long in_columnSize,
                                          short in_decimalDigits, bool in_valueIsNull, long in_bufferLength,
                                          Support::SqlTypeMetadata* in_sqlMetadata,
                                          Support::SqlCTypeMetadata* in_cMetadata);

    /// Does nothing: a driver may change the numeric answer of SQLColAttribute for the column and the field the
    /// application asked for.
    virtual void SQLColAttributeNumericPostHook(IStatement* in_statement, IColumn* in_column, unsigned short in_field,
                                                long* io_value);

    /// Does nothing: a driver may rewrite what SQLDescribeParam has written through the pointers that are not null
    /// (in_ipdType is the parameter's IPD description).
    virtual void SQLDescribeParamPostHook(IStatement& in_statement, unsigned short in_parameter, short* io_dataType,
                                          unsigned long* io_size, short* io_decimalDigits, short* io_nullable,
                                          const Support::SqlTypeMetadata& in_ipdType);

    /// Does nothing: SQLGetData calls it once the target's C data describes the application's buffer (its data
    /// pointer and buffer length), before the column's value is converted into it. A driver may change the target's
    /// buffer, lengths, precision or scale, not its C type. in_column counts from 1.
    virtual void SqlGetDataPreHook(IStatement& in_statement, unsigned short in_column,
                                   const Support::SqlTypeMetadata* in_columnType, Support::SqlCData* io_target);

    /// True for a result set's cell and an output parameter's value, false for any other context: a character or
    /// binary value that does not fit its buffer and whose source cannot tell its remaining length is read on
    /// (within the driver's extra budget) to report its whole length; false reports SQL_NO_TOTAL.
    virtual bool FetchAndConvertExtraDataToComputeConvertedLength(FetchAndConvertContext in_context,
                                                                  const Support::SqlTypeMetadata& in_type);

    /// False: the ODBC layer writes the application's parameter status array (in_statuses, may be null; in_count
    /// entries, as many as the operation array in_operations) itself. True: the driver takes care of it.
    virtual bool HandleParameterSetStatuses(IQueryExecutor& in_executor, std::uint16_t* in_statuses,
                                            std::uint16_t* in_operations, std::uint64_t in_count);
};
} // namespace DSI
} // namespace Ovrin
