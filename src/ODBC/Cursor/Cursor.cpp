// Cursor: bound-column validation, per-row conversion and SQLGetData.
#include "ODBC/Cursor/Cursor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Cursor/ConvertedTextParts.h"
#include "ODBC/Cursor/FixedWidthCellConverter.h"
#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/DataWarningOrError.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"
#include "TypedDataWrapper/TypedDataWrapperMessageKeys.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* CURSOR_CLASS = "Cursor";

bool SameIdentity(const UUID& in_a, const UUID& in_b)
{
    return 0 == std::memcmp(in_a.bytes, in_b.bytes, sizeof(in_a.bytes));
}

/// A pointer moved by a byte offset; null stays null.
std::int64_t* AtOffset(std::int64_t* in_pointer, std::int64_t in_offset)
{
    return in_pointer ? reinterpret_cast<std::int64_t*>(reinterpret_cast<unsigned char*>(in_pointer) + in_offset)
                      : nullptr;
}

/// Bytes of the widest code unit of a C character type: a converted length within that of the buffer length may
/// be a cut text.
constexpr std::int64_t WIDEST_CODE_UNIT = 4;

/// Whether a fixed-width conversion into character data may have cut the value (the exact test follows).
bool MayHaveCutText(std::int16_t in_cType, const SqlCData& in_cData, std::int64_t in_bufferLength)
{
    return (SQL_C_CHAR == in_cType || SQL_C_WCHAR == in_cType || SQL_C_DEFAULT == in_cType) && !in_cData.IsNull() &&
           in_cData.GetLength() + WIDEST_CODE_UNIT > in_bufferLength;
}

/// Clears a strategy's compute-length flag for one call and restores it, also when the call throws.
class ComputeLengthOff
{
public:
    explicit ComputeLengthOff(OutputDataMultipartStrategy& io_strategy)
        : m_strategy(io_strategy), m_saved(io_strategy.GetComputeLength())
    {
        m_strategy.SetComputeLength(false);
    }
    ~ComputeLengthOff() { m_strategy.SetComputeLength(m_saved); }
    ComputeLengthOff(const ComputeLengthOff&) = delete;
    ComputeLengthOff& operator=(const ComputeLengthOff&) = delete;

private:
    OutputDataMultipartStrategy& m_strategy;
    bool m_saved;
};
} // namespace

Cursor::RecordCache::RecordCache() : record(nullptr), cData(nullptr), bound(false), changeCounter(0), changed(false) {}

Cursor::RecordCache::RecordCache(RecordCache&&) noexcept = default;

Cursor::RecordCache::~RecordCache() = default;

Cursor::GetDataCache::GetDataCache() : valid(false), cType(0), ardSynchronised(false), changeCounter(0), bufferLength(0)
{
}

Cursor::GetDataCache::GetDataCache(GetDataCache&&) noexcept = default;

Cursor::GetDataCache::~GetDataCache() = default;

Cursor::Cursor(DSI::IStatement& in_statement, DSI::IResult* in_result, DiagManager* in_diagMgr,
               bool in_bookmarksRequested, bool in_restrictedRetrieval)
    : m_statement(in_statement), m_result(in_result), m_diagMgr(in_diagMgr), m_columnCount(0), m_highestBoundRecord(0),
      m_location(BEFORE_RESULT_SET), m_bookmarksRequested(in_bookmarksRequested),
      m_restrictedRetrieval(in_restrictedRetrieval), m_connection(in_statement.GetParentConnection()),
      m_typeInfo(nullptr), m_cDataPool(nullptr), m_semantics(Internal::GetDriverSemantics()), m_ardChangeCount(0),
      m_lastGetDataColumn(0), m_getDataContinuable(true), m_getDataDoneOnRow(false),
      m_boundColumnsValidatedForFetch(false), m_needToUpdateConvertersForBoundColumns(true)
{
    OVRIN_ASSERT_MSG(in_result, "in_result");
    OVRIN_ASSERT_MSG(m_result, "m_result");
    OVRIN_ASSERT_MSG(m_diagMgr, "m_diagMgr");
    OVRIN_ASSERT(m_connection);
    m_typeInfo = m_connection->GetTypeConversionInfo();
    m_cDataPool = m_connection->GetSqlCDataPool();
    if (DSI::IColumns* columns = m_result->GetSelectColumns())
        m_columnCount = columns->GetColumnCount();
    m_columns.reserve(m_columnCount);
    for (std::uint16_t i = 1; i <= m_columnCount; ++i)
    {
        const SqlTypeMetadata* metadata = m_result->GetSelectColumns()->GetColumn(i - 1)->GetMetadata();
        m_columns.push_back(
            {metadata, metadata->GetSqlType(), metadata->IsAnyCharacterType() || metadata->IsBinaryType()});
    }
    m_recordCaches.resize(m_columnCount + 1u);
    m_getDataCaches.resize(m_columnCount);
    if (0 == m_columnCount)
        LogWarning("Cursor", "Treating the result set as a row count because no columns have been returned.");
}

Cursor::~Cursor()
{
    try
    {
        if (!m_resultClosed)
            m_result->CloseCursor();
    }
    catch (const ErrorException& e)
    {
        try
        {
            if (e.HasCustomState())
                m_diagMgr->PostWarning(e, e.GetCustomState());
            else
                m_diagMgr->PostWarning(e, e.GetStateKey());
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            ErrorException::LogCurrentException(m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, CURSOR_CLASS,
                                                "~Cursor", __LINE__);
            m_diagMgr->PostError(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::GenErr, -1, -1);
        }
        catch (...)
        {
        }
    }
    for (GetDataCache& cache : m_getDataCaches)
    {
        if (!cache.cData.IsNull())
            m_cDataPool->Release(std::move(cache.cData));
    }
}

void Cursor::Close()
{
    m_resultClosed = true;
    m_result->CloseCursor();
}

void Cursor::LogWarning(const char* in_function, const char* in_text) const
{
    OVRIN_ODBC_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING(m_statement.GetLog(), Internal::LOG_NAMESPACE, CURSOR_CLASS,
                                                         in_function, "%s", in_text));
}

SQLRETURN Cursor::FetchRowset(std::int16_t in_orientation, std::int64_t in_offset, std::uint64_t in_rowsetSize,
                              AppDescriptor& in_ard, std::uint16_t* out_rowStatus, std::uint64_t* out_rowsFetched)
{
    const SQLRETURN rc =
        DoFetchRowset(in_orientation, in_offset, in_rowsetSize, in_ard, out_rowStatus, out_rowsFetched);
    m_getDataDoneOnRow = false;
    m_lastGetDataColumn = 0;
    return rc;
}

void Cursor::CheckForIllegalConversion(std::int16_t in_sqlType, std::int16_t in_cType, std::uint16_t in_column)
{
    if (m_typeInfo->CanConvertSqlToC(in_sqlType, in_cType))
        return;
    std::vector<ovrin_wstring> names;
    names.push_back(0 < in_column && in_column <= m_columnCount
                        ? m_typeInfo->GetNameStringForTypeMetadata(m_columns[in_column - 1u].metadata)
                        : ovrin_wstring(std::to_string(in_sqlType)));
    AutoPtr<SqlCTypeMetadata> cMetadata =
        m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(in_cType);
    names.push_back(m_typeInfo->GetNameStringForTypeMetadata(cMetadata.Get()));
    OVRIN_THROW(ErrorException(DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, SUPPORT_ERROR,
                               Msg::Support::DataConvNotSupported, names, 0, in_column));
}

void Cursor::ForgetBindings()
{
    for (RecordCache& entry : m_recordCaches)
    {
        entry.record = nullptr;
        entry.cData = nullptr;
        entry.bound = false;
        entry.changed = false;
    }
}

bool Cursor::CheckBoundColumns(AppDescriptor& in_ard)
{
    const bool identityChanged = !m_ardIdentity || !SameIdentity(*m_ardIdentity, in_ard.GetIdentity());
    if (!identityChanged && m_boundColumnsValidatedForFetch && in_ard.GetChangeCounter() == m_ardChangeCount)
    {
        // A rowset of several rows took the permissions away; a following rowset of one row gives them back.
        if (m_getDataPermissions.empty())
            GrantGetDataPermissions();
        return false;
    }
    m_boundColumnsValidatedForFetch = false;
    bool anyChanged = false;
    std::uint16_t highest = 0;
    for (std::uint16_t c = 1; c <= m_columnCount; ++c)
    {
        RecordCache& entry = m_recordCaches[c];
        if (identityChanged)
        {
            entry.changed = nullptr != entry.record;
            entry.record = nullptr;
            entry.cData = nullptr;
            entry.bound = false;
        }
        AppDescriptorRecord* record = in_ard.DynamicHasRecord(c) ? in_ard.GetRecord(c) : nullptr;
        if (record && record->GetDataPtr())
        {
            highest = c;
            const std::uint64_t counter = in_ard.GetRecordChangeCounter(c);
            if (!(entry.record == record && entry.bound && entry.changeCounter == counter))
            {
                CheckForIllegalConversion(m_columns[c - 1u].sqlType, record->GetConciseType(), c);
                entry.changed = true;
                entry.bound = true;
                entry.record = record;
                entry.cData = &record->GetCData();
                entry.changeCounter = counter;
            }
        }
        else if (entry.record)
        {
            entry.record = nullptr;
            entry.cData = nullptr;
            entry.bound = false;
            entry.changed = true;
        }
        if (entry.changed)
        {
            m_needToUpdateConvertersForBoundColumns = true;
            anyChanged = true;
        }
        if (!m_restrictedRetrieval)
            m_result->SetDataNeeded(static_cast<std::uint16_t>(c - 1u), true);
    }
    m_highestBoundRecord = highest;
    GrantGetDataPermissions();

    if (identityChanged)
    {
        m_ardIdentity = in_ard.GetIdentity();
        for (GetDataCache& cache : m_getDataCaches)
        {
            cache.valid = false;
            cache.ardSynchronised = false;
        }
    }
    m_ardChangeCount = in_ard.GetChangeCounter();
    m_boundColumnsValidatedForFetch = true;
    return anyChanged;
}

void Cursor::GrantGetDataPermissions()
{
    m_getDataPermissions.assign(m_columnCount + 1u, m_restrictedRetrieval ? 0 : 1);
    if (!m_restrictedRetrieval)
    {
        m_getDataPermissions[0] = m_bookmarksRequested ? 1 : 0;
    }
    else
    {
        m_getDataPermissions[0] = m_bookmarksRequested && 0 == m_highestBoundRecord ? 1 : 0;
        for (std::uint16_t c = static_cast<std::uint16_t>(m_highestBoundRecord + 1u); c <= m_columnCount; ++c)
            m_getDataPermissions[c] = 1;
        for (std::uint16_t c = 1; c <= m_columnCount; ++c)
        {
            m_result->SetDataNeeded(static_cast<std::uint16_t>(c - 1u),
                                    1 == m_getDataPermissions[c] || nullptr != m_recordCaches[c].record);
        }
    }
}

std::int16_t Cursor::DefaultCType(std::uint16_t in_column) const
{
    return TypeConversionInfo::GetSqlTypeForTDWType(
        m_typeInfo->GetCDefaultType(m_columns[in_column - 1u].metadata->GetTDWType()));
}

bool Cursor::UsesMultipart(std::uint16_t in_column, std::int16_t in_cType) const
{
    return m_columns[in_column - 1u].partsCapable &&
           (SQL_C_DEFAULT == in_cType || m_connection->GetSqlCDataTypeUtilities()->IsCharacterOrBinaryType(in_cType));
}

void Cursor::PointStrategy(OutputDataMultipartConverter& io_converter, SqlCData& in_cData, std::int16_t in_cType)
{
    const std::int16_t type = SQL_C_DEFAULT == in_cType ? DefaultCType(io_converter.GetColumn()) : in_cType;
    if (!io_converter.GetStrategy() || io_converter.GetStrategy()->GetCType() != type)
        io_converter.InitializeStrategy(type);
    io_converter.GetStrategy()->SetTarget(&in_cData);
}

void Cursor::CreateConverters()
{
    OVRIN_ASSERT_MSG(m_boundColumnsValidatedForFetch, "m_boundColumnsValidatedForFetch");
    OVRIN_ASSERT_MSG(m_needToUpdateConvertersForBoundColumns, "m_needToUpdateConvertersForBoundColumns");
    for (std::uint16_t c = 1; c <= m_columnCount; ++c)
    {
        RecordCache& entry = m_recordCaches[c];
        if (!entry.cData)
        {
            entry.multipart.reset();
            entry.fixedWidth.reset();
            continue;
        }
        const std::int16_t cType = entry.record->GetConciseType();
        if (UsesMultipart(c, cType))
        {
            if (!entry.multipart)
            {
                entry.multipart = OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
                    *m_connection, m_diagMgr, c, m_result, true);
                entry.fixedWidth.reset();
            }
            else if (!entry.changed)
            {
                continue;
            }
            PointStrategy(*entry.multipart, *entry.cData, cType);
        }
        else
        {
            if (!entry.fixedWidth)
            {
                entry.fixedWidth = std::make_unique<FixedWidthCellConverter>(*m_connection, m_result, m_diagMgr, c);
                entry.multipart.reset();
            }
            else if (!entry.changed)
            {
                continue;
            }
            entry.fixedWidth->Build(*entry.cData);
        }
        entry.changed = false;
    }
    m_needToUpdateConvertersForBoundColumns = false;
}

std::uint16_t Cursor::FetchRow(std::uint64_t in_rowInRowset)
{
    OVRIN_ASSERT_MSG(m_highestBoundRecord <= m_columnCount, "m_highestBoundRecord <= m_columnCount");
    bool hasError = false;
    bool hasWarning = false;
    // A converter posts its own warnings (01S07, 01S08 …) rather than answering with an outcome: any warning posted
    // while this row converts makes it a row with information, as a truncation does.
    const std::uint64_t warningsBefore = m_diagMgr->GetWarningPostCount();
    const long row = static_cast<long>(in_rowInRowset);
    for (std::uint16_t c = 1; c <= m_highestBoundRecord; ++c)
    {
        RecordCache& entry = m_recordCaches[c];
        AppDescriptorRecord* record = entry.record;
        if (!record)
            continue;
        try
        {
            std::int64_t* lengthPtr = AtOffset(record->GetOctetLengthPtr(), record->GetLengthAndIndicatorOffset());
            std::int64_t* indicatorPtr = AtOffset(record->GetIndicatorPtr(), record->GetLengthAndIndicatorOffset());
            // An indicator apart from the length is 0 for a value and SQL_NULL_DATA for NULL, and the length of a
            // NULL is 0: what the bulk path writes, whichever converter serves the column.
            const bool separateIndicator = indicatorPtr && indicatorPtr != lengthPtr;
            if (separateIndicator)
                *indicatorPtr = 0;
            ConverterOutput outcome = CONVERTER_OUTPUT_DONE;
            if (entry.multipart)
            {
                entry.multipart->StartNewValue();
                outcome = entry.multipart->Convert(*entry.cData, row, lengthPtr, indicatorPtr);
            }
            else
            {
                OVRIN_ASSERT(entry.fixedWidth);
                outcome = entry.fixedWidth->ConvertFixedWidthType(lengthPtr, indicatorPtr, row);
            }
            if (separateIndicator && lengthPtr && SQL_NULL_DATA == *indicatorPtr)
                *lengthPtr = 0;
            switch (outcome)
            {
            case CONVERTER_OUTPUT_DONE:
                break;
            case CONVERTER_OUTPUT_NULL_NO_INDICATOR:
                m_diagMgr->PostDataWarningOrError(DataWarningOrError(
                    true, DIAG_INDICATOR_VAR_NOT_SUPPLIED, Msg::TypedDataWrapper::NullIndPtrNotSupplied, row, c));
                hasError = true;
                break;
            case CONVERTER_OUTPUT_MORE_DATA:
                OnTruncation(in_rowInRowset, c);
                hasWarning = true;
                break;
            default:
                OVRIN_ASSERT_MSG(false, "Invalid enum value %lld", static_cast<long long>(outcome));
            }
        }
        catch (...)
        {
            ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
            error.SetColumnNumber(c, true);
            error.SetRowNumber(row, true);
            m_diagMgr->PostError(error);
            hasError = true;
        }
        record->SetRowAddressing(
            record->GetBindOffset(), entry.cData->GetOffset() + static_cast<std::int64_t>(record->GetDataStride()),
            record->GetLengthAndIndicatorOffset() + static_cast<std::int64_t>(record->GetLengthAndIndicatorStride()),
            record->GetLengthAndIndicatorStride(), record->GetDataStride());
    }
    if (hasError)
        return SQL_ROW_ERROR;
    return hasWarning || m_diagMgr->GetWarningPostCount() != warningsBefore ? SQL_ROW_SUCCESS_WITH_INFO
                                                                            : SQL_ROW_SUCCESS;
}

void Cursor::CheckForGetDataErrors(std::uint16_t in_column)
{
    CheckGetDataColumn(in_column);
}

void Cursor::RefuseGetDataColumn(std::uint16_t in_column)
{
    if (0 == in_column)
    {
        OVRIN_ASSERT_MSG(!m_bookmarksRequested,
                         "We don't support bookmarks yet. It should be impossible to enable the related statement "
                         "property");
        OVRIN_THROW(
            ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::BookmarkColumnNotSupported, -1, -1));
    }
    if (in_column > m_columnCount || in_column >= m_getDataPermissions.size() || 0 == m_getDataPermissions[in_column])
    {
        OVRIN_THROW(
            ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::InvalidColNumInResultSet, 0, in_column));
    }
    if (m_restrictedRetrieval && in_column < m_lastGetDataColumn)
    {
        m_getDataContinuable = false;
        OVRIN_THROW(ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::NotAllowedToGetSpecifiedColumn, 0,
                                   in_column));
    }
    // Only a failing check comes here: the last one is the position.
    OVRIN_THROW(ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_ERROR, Msg::ODBC::InvalidCursorPos, -1, -1));
}

SQLRETURN Cursor::GetData(AppDescriptor& in_ard, std::uint16_t in_column, std::int16_t in_targetType, void* in_target,
                          std::int64_t in_bufferLength, std::int64_t* out_strLenOrInd)
{
    CheckForGetDataErrors(in_column);
    GetDataCache& cache = m_getDataCaches[in_column - 1u];
    if (IsRepeatedFixedWidthRead(in_column, cache, in_targetType, in_bufferLength))
    {
        // The column's C data, its type and its converter stand as the last call left them: only the target and
        // the value are new.
        SqlCData& cData = *cache.cData;
        if (SQL_C_CHAR == in_targetType)
            cData.GetMetadata()->SetLength(static_cast<std::uint64_t>(in_bufferLength));
        cData.SetBuffer(in_target);
        cData.GetMetadata()->SetOctetLength(in_bufferLength);
        m_semantics->SqlGetDataPreHook(m_statement, in_column, m_columns[in_column - 1u].metadata, &cData);
        if (cache.textParts)
            cache.textParts->Clear();
        const ConverterOutput outcome = cache.fixedWidth->ConvertFixedWidthType(out_strLenOrInd, out_strLenOrInd, 1);
        if (CONVERTER_OUTPUT_DONE == outcome && MayHaveCutText(in_targetType, cData, in_bufferLength))
            KeepConvertedTextRest(in_column, cache, in_targetType, in_bufferLength);
        m_lastGetDataColumn = in_column;
        m_getDataContinuable = true;
        m_getDataDoneOnRow = true;
        return CONVERTER_OUTPUT_DONE == outcome ? SQL_SUCCESS : ReportGetDataOutcome(outcome, in_column);
    }
    std::int16_t cType = in_targetType;
    const bool changed =
        SQL_C_DEFAULT != in_targetType && SQL_ARD_TYPE != in_targetType
            ? ChooseGetDataCData(cache, in_targetType, in_bufferLength)
            : ChooseGetDataCDataFromArd(in_ard, in_column, in_targetType, in_bufferLength, cache, cType);

    SqlCData& cData = *cache.cData;
    cache.valid = true;
    cache.cType = cData.GetMetadata()->GetSqlCType();
    cache.bufferLength = in_bufferLength;
    cData.SetBuffer(in_target);
    cData.GetMetadata()->SetOctetLength(in_bufferLength);
    m_semantics->SqlGetDataPreHook(m_statement, in_column, m_columns[in_column - 1u].metadata, &cData);

    // The zero-length probe reads nothing: the next call starts again from the first byte. A fixed-length C type
    // ignores BufferLength, so 0 there is an ordinary read (its second call answers SQL_NO_DATA).
    bool oneShot = false;
    if (0 == in_bufferLength && !cache.multipart && !cData.GetMetadata()->IsFixedLength())
    {
        CheckForIllegalConversion(m_columns[in_column - 1u].sqlType, cType, in_column);
        if (out_strLenOrInd)
            *out_strLenOrInd = SQL_NO_TOTAL;
        oneShot = true;
    }

    ConverterOutput outcome = CONVERTER_OUTPUT_DONE;
    if (m_getDataDoneOnRow && m_lastGetDataColumn == in_column)
    {
        if (!ContinueGetDataValue(in_column, cType, changed, cache, out_strLenOrInd, outcome))
            return SQL_NO_DATA;
    }
    else
    {
        if (cache.textParts)
            cache.textParts->Clear();
        if (UsesMultipart(in_column, cType))
        {
            outcome = ConvertGetDataParts(in_column, cType, changed, oneShot, cache, out_strLenOrInd);
        }
        else
        {
            outcome = ConvertGetDataFixedWidth(in_column, cType, changed, cache, out_strLenOrInd);
            if (CONVERTER_OUTPUT_DONE == outcome && !oneShot && MayHaveCutText(cType, cData, in_bufferLength))
                KeepConvertedTextRest(in_column, cache, cType, in_bufferLength);
        }
    }

    if (!oneShot)
    {
        m_lastGetDataColumn = in_column;
        m_getDataContinuable = true;
        m_getDataDoneOnRow = true;
    }
    return CONVERTER_OUTPUT_DONE == outcome ? SQL_SUCCESS : ReportGetDataOutcome(outcome, in_column);
}

bool Cursor::ChooseGetDataCData(GetDataCache& io_cache, std::int16_t in_targetType, std::int64_t in_bufferLength)
{
    bool changed = false;
    if (!io_cache.cData.IsNull() && io_cache.valid && io_cache.cType == in_targetType && !io_cache.ardSynchronised)
    {
        // A converter keeps the buffer length it was built with: another BufferLength needs a new one.
        changed = io_cache.bufferLength != in_bufferLength;
    }
    else if (!io_cache.cData.IsNull())
    {
        io_cache.valid = false;
        io_cache.ardSynchronised = false;
        io_cache.cData->SetSqlCType(in_targetType);
        changed = true;
    }
    else
    {
        io_cache.cData = m_cDataPool->Get(in_targetType);
        changed = true;
    }
    if (SQL_C_CHAR == in_targetType)
        io_cache.cData->GetMetadata()->SetLength(static_cast<std::uint64_t>(in_bufferLength));
    return changed;
}

bool Cursor::ChooseGetDataCDataFromArd(AppDescriptor& in_ard, std::uint16_t in_column, std::int16_t in_targetType,
                                       std::int64_t in_bufferLength, GetDataCache& io_cache, std::int16_t& out_cType)
{
    bool changed = false;
    ConditionalCriticalSectionLock lock(in_ard.GetCriticalSection(), in_ard.IsExplicit());
    const AppDescriptorRecord* record = in_ard.DynamicHasRecord(in_column) ? in_ard.GetRecord(in_column) : nullptr;
    if (record)
        out_cType =
            SQL_C_DEFAULT == in_targetType ? static_cast<std::int16_t>(SQL_C_DEFAULT) : record->GetConciseType();
    else if (SQL_ARD_TYPE == in_targetType)
        OVRIN_THROW(ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::InvalidDescIndex, -1, -1));
    else
        out_cType = SQL_C_DEFAULT;
    if (io_cache.cData.IsNull())
    {
        io_cache.cData = m_cDataPool->Get(out_cType);
        changed = true;
    }
    else if (io_cache.cData->GetMetadata()->GetSqlCType() != out_cType)
    {
        io_cache.cData->SetSqlCType(out_cType);
        changed = true;
    }
    const bool identityChanged = !m_ardIdentity || !SameIdentity(*m_ardIdentity, in_ard.GetIdentity());
    const std::uint64_t recordCounter = in_ard.GetRecordChangeCounter(in_column);
    if (record)
    {
        if (identityChanged || !io_cache.ardSynchronised || io_cache.changeCounter != recordCounter)
        {
            const SqlCTypeMetadata& source = record->GetMetadata();
            SqlCTypeMetadata& target = *io_cache.cData->GetMetadata();
            target.SetLength(source.GetLength());
            target.SetIntervalPrecision(source.GetIntervalPrecision());
            target.SetPrecision(source.GetPrecision());
            target.SetScale(source.GetScale());
            io_cache.changeCounter = recordCounter;
            io_cache.ardSynchronised = true;
            changed = true;
        }
    }
    else if (io_cache.ardSynchronised)
    {
        io_cache.cData->SetSqlCType(out_cType);
        io_cache.changeCounter = recordCounter;
        io_cache.ardSynchronised = false;
        changed = true;
    }
    if (identityChanged)
    {
        for (GetDataCache& other : m_getDataCaches)
        {
            if (&other == &io_cache)
                continue;
            other.valid = false;
            other.ardSynchronised = false;
        }
        ForgetBindings();
        m_ardIdentity = in_ard.GetIdentity();
    }
    if (identityChanged || in_ard.GetChangeCounter() != m_ardChangeCount)
    {
        m_ardChangeCount = in_ard.GetChangeCounter();
        m_boundColumnsValidatedForFetch = false;
    }
    if (!changed && io_cache.bufferLength != in_bufferLength)
        changed = true;
    return changed;
}

bool Cursor::ContinueGetDataValue(std::uint16_t in_column, std::int16_t in_cType, bool in_changed,
                                  GetDataCache& io_cache, std::int64_t* out_strLenOrInd, ConverterOutput& out_outcome)
{
    if (io_cache.textParts && io_cache.textParts->HasMore())
    {
        const std::int16_t requested = SQL_C_DEFAULT == in_cType ? DefaultCType(in_column) : in_cType;
        if (requested != io_cache.textParts->GetCType())
        {
            OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR,
                                       Msg::ODBC::ChangeTypesInMultipartSQLGetDataNotSupported, 0, in_column));
        }
        SqlCData& cData = *io_cache.cData;
        out_outcome =
            io_cache.textParts->Deliver(cData.GetBuffer(), cData.GetMetadata()->GetOctetLength(), out_strLenOrInd);
        return true;
    }
    if (!io_cache.multipart || !io_cache.multipart->GetStrategy() || !io_cache.multipart->GetStrategy()->HasMore())
    {
        if (!m_getDataContinuable)
        {
            OVRIN_THROW(ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::NotAllowedToGetSpecifiedColumn,
                                       0, in_column));
        }
        LogWarning("GetData", "Tried to fetch past the end of a column?");
        return false;
    }
    const std::int16_t requested = SQL_C_DEFAULT == in_cType ? DefaultCType(in_column) : in_cType;
    if (requested != io_cache.multipart->GetStrategy()->GetCType())
    {
        OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR,
                                   Msg::ODBC::ChangeTypesInMultipartSQLGetDataNotSupported, 0, in_column));
    }
    SqlCData& cData = *io_cache.cData;
    if (in_changed)
        PointStrategy(*io_cache.multipart, cData, in_cType);
    ComputeLengthOff off(*io_cache.multipart->GetStrategy());
    out_outcome = io_cache.multipart->Convert(cData, 1, out_strLenOrInd, out_strLenOrInd);
    return true;
}

ConverterOutput Cursor::ConvertGetDataParts(std::uint16_t in_column, std::int16_t in_cType, bool in_changed,
                                            bool in_oneShot, GetDataCache& io_cache, std::int64_t* out_strLenOrInd)
{
    bool isNew = false;
    if (io_cache.multipart)
    {
        io_cache.multipart->StartNewValue();
    }
    else
    {
        io_cache.fixedWidth.reset();
        CheckForIllegalConversion(m_columns[in_column - 1u].sqlType, in_cType, in_column);
        io_cache.multipart = OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
            *m_connection, m_diagMgr, in_column, m_result, false);
        isNew = true;
    }
    ConverterOutput outcome = CONVERTER_OUTPUT_DONE;
    SqlCData& cData = *io_cache.cData;
    try
    {
        if (isNew || in_changed)
            PointStrategy(*io_cache.multipart, cData, in_cType);
        ComputeLengthOff off(*io_cache.multipart->GetStrategy());
        outcome = io_cache.multipart->Convert(cData, 1, out_strLenOrInd, out_strLenOrInd);
    }
    catch (...)
    {
        io_cache.multipart.reset();
        throw;
    }
    if (in_oneShot && isNew)
        io_cache.multipart.reset();
    return outcome;
}

ConverterOutput Cursor::ConvertGetDataFixedWidth(std::uint16_t in_column, std::int16_t in_cType, bool in_changed,
                                                 GetDataCache& io_cache, std::int64_t* out_strLenOrInd)
{
    SqlCData& cData = *io_cache.cData;
    if (!io_cache.fixedWidth)
    {
        io_cache.multipart.reset();
        CheckForIllegalConversion(m_columns[in_column - 1u].sqlType, in_cType, in_column);
        io_cache.fixedWidth = std::make_unique<FixedWidthCellConverter>(*m_connection, m_result, m_diagMgr, in_column);
        io_cache.fixedWidth->Build(cData);
    }
    else if (in_changed)
    {
        CheckForIllegalConversion(m_columns[in_column - 1u].sqlType, in_cType, in_column);
        io_cache.fixedWidth->Build(cData);
    }
    return io_cache.fixedWidth->ConvertFixedWidthType(out_strLenOrInd, out_strLenOrInd, 1);
}

void Cursor::KeepConvertedTextRest(std::uint16_t in_column, GetDataCache& io_cache, std::int16_t in_cType,
                                   std::int64_t in_bufferLength)
{
    const std::int16_t type = SQL_C_DEFAULT == in_cType ? DefaultCType(in_column) : in_cType;
    if ((SQL_C_CHAR != type && SQL_C_WCHAR != type) || !io_cache.fixedWidth)
        return;
    const SqlCData& cData = *io_cache.cData;
    const std::int64_t unit =
        SQL_C_CHAR == type ? 1 : EncodingInfo::GetNumBytesInCodeUnit(cData.GetMetadata()->GetEncoding());
    // Room for the whole code units that fit before the terminator; a conversion may stop short of it (a timestamp
    // cut before the point of its fraction): what it wrote ends at the first terminator.
    const std::int64_t room = std::max<std::int64_t>(in_bufferLength / unit - 1, 0) * unit;
    const std::int64_t whole = cData.GetLength();
    if (whole <= room || !cData.GetBuffer())
        return;
    const unsigned char* written = static_cast<const unsigned char*>(cData.GetBuffer());
    std::int64_t delivered = 0;
    while (delivered < room && std::any_of(written + delivered, written + delivered + unit,
                                           [](unsigned char in_byte) { return 0 != in_byte; }))
        delivered += unit;
    std::string text;
    if (!io_cache.fixedWidth->ConvertWholeText(*m_cDataPool, type, whole + unit, text) ||
        static_cast<std::int64_t>(text.size()) != whole ||
        0 != std::memcmp(text.data(), cData.GetBuffer(), static_cast<std::size_t>(delivered)))
        return;
    if (!io_cache.textParts)
        io_cache.textParts = std::make_unique<ConvertedTextParts>();
    io_cache.textParts->Start(std::move(text), static_cast<std::size_t>(delivered), type, unit);
}

SQLRETURN Cursor::ReportGetDataOutcome(ConverterOutput in_outcome, std::uint16_t in_column)
{
    switch (in_outcome)
    {
    case CONVERTER_OUTPUT_DONE:
        return SQL_SUCCESS;
    case CONVERTER_OUTPUT_MORE_DATA:
    {
        const DiagManager::CellCoordinate cell{1, in_column};
        m_diagMgr->PostTruncationWarnings(&cell, 1);
        return SQL_SUCCESS_WITH_INFO;
    }
    case CONVERTER_OUTPUT_NULL_NO_INDICATOR:
        m_diagMgr->PostDataWarningOrError(DataWarningOrError(
            true, DIAG_INDICATOR_VAR_NOT_SUPPLIED, Msg::TypedDataWrapper::NullIndPtrNotSupplied, 1, in_column));
        return SQL_ERROR;
    default:
        OVRIN_ASSERT_MSG(false, "Invalid enum value %lld", static_cast<long long>(in_outcome));
    }
    return SQL_ERROR;
}
} // namespace ODBC
} // namespace Ovrin
