// Descriptor: the frame of the five descriptor functions, header access and the common copy steps.
#include "ODBC/Descriptor/Descriptor.h"

#include "DSI/IConnection.h"
#include "ODBC/DescriptorRecords/DescFieldStrings.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/Exceptions/InvalidTypeException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <sqlext.h>

#include <cstdint>
#include <functional>
#include <new>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* CLASS_NAME = "Descriptor";

/// Enters one lock, or two in address order (a shared lock once); leaves them in reverse.
class OrderedLocks
{
public:
    OrderedLocks(CriticalSection& in_first, CriticalSection* in_second) : m_low(&in_first), m_high(in_second)
    {
        if (m_high && std::less<CriticalSection*>()(m_high, m_low))
            std::swap(m_low, m_high);
        m_low->Enter();
        if (m_high)
            m_high->Enter();
    }
    ~OrderedLocks()
    {
        if (m_high)
            m_high->Leave();
        m_low->Leave();
    }
    OrderedLocks(const OrderedLocks&) = delete;
    OrderedLocks& operator=(const OrderedLocks&) = delete;

private:
    CriticalSection* m_low;
    CriticalSection* m_high;
};
} // namespace

Descriptor::Descriptor(IMessageSource* in_messageSource, ILogger* in_logger, CriticalSection& in_lock,
                       Connection* in_parentConnection)
    : m_diagManager(*in_messageSource, ovrin_wstring::Empty(), ovrin_wstring::Empty()), m_logger(in_logger),
      m_lock(in_lock), m_parentConnection(in_parentConnection)
{
}

Descriptor::~Descriptor() = default;

void Descriptor::ThrowUnknownField()
{
    throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, Msg::ODBC::InvalidDescFieldIdent);
}

void Descriptor::ThrowNoBookmarkRecord()
{
    throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::BookmarkColumnNotSupported);
}

void Descriptor::OnHandleSet() {}

bool Descriptor::IsExplicit() const
{
    return false;
}

void Descriptor::RegisterListener(IDescriptorListener*)
{
    throw ODBCInternalException(Msg::ODBC::CannotAssocNonExpDescWithDeleteListener);
}

void Descriptor::UnregisterListener(IDescriptorListener*)
{
    throw ODBCInternalException(Msg::ODBC::CannotAssocNonExpDescWithDeleteListener);
}

void Descriptor::DropRecord(unsigned short)
{
    throw ODBCInternalException(Msg::ODBC::CannotDropRecOfImplRowDesc);
}

void Descriptor::GetHeaderField(short in_fieldId, void* out_value, int* out_length) const
{
    if (!IsSupportedHeaderField(in_fieldId))
        throw ODBCInternalException(Msg::ODBC::DescFieldNotSupported);
    GetField(nullptr, 0, in_fieldId, out_value, 0, out_length, false);
}

void Descriptor::SetHeaderField(short in_fieldId, void* in_value)
{
    if (!IsSupportedHeaderField(in_fieldId))
        throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, Msg::ODBC::InvalidDescFieldIdent);
    SetField(0, in_fieldId, in_value, 0);
}

void Descriptor::GetNonStringField(unsigned short in_recNumber, short in_fieldId, void* out_value) const
{
    CriticalSectionLock lock(m_lock);
    if (!out_value)
        throw ODBCInternalException(Msg::ODBC::InvalidOutputBuff);
    if (DescriptorHelper::IsStringField(in_fieldId))
        throw ODBCInternalException(Msg::ODBC::CannotGetStrDescFieldInNonStrMethod);
    GetField(nullptr, in_recNumber, in_fieldId, out_value, 0, nullptr, false);
}

void Descriptor::CopyCommonHeaderFields(const Descriptor* in_source)
{
    std::uint16_t count = 0;
    in_source->GetHeaderField(SQL_DESC_COUNT, &count, nullptr);
    std::uint16_t* statusPtr = nullptr;
    in_source->GetHeaderField(SQL_DESC_ARRAY_STATUS_PTR, &statusPtr, nullptr);
    m_header.m_count = count;
    m_header.m_arrayStatusPtr = statusPtr;
}

void Descriptor::CopyCommonRecordFields(const Descriptor* in_source, unsigned short in_sourceRecord,
                                        unsigned short in_targetRecord)
{
    auto copy = [&](short in_fieldId, auto in_zero, int in_widthCode)
    {
        decltype(in_zero) value = in_zero;
        in_source->GetNonStringField(in_sourceRecord, in_fieldId, &value);
        SetField(in_targetRecord, in_fieldId, &value, in_widthCode);
    };
    copy(SQL_DESC_CONCISE_TYPE, std::int16_t(0), SQL_IS_SMALLINT);
    copy(SQL_DESC_DATETIME_INTERVAL_CODE, std::int16_t(0), SQL_IS_SMALLINT);
    copy(SQL_DESC_DATETIME_INTERVAL_PRECISION, std::int32_t(0), SQL_IS_INTEGER);
    copy(SQL_DESC_PRECISION, std::int16_t(0), SQL_IS_SMALLINT);
    copy(SQL_DESC_SCALE, std::int16_t(0), SQL_IS_SMALLINT);
    copy(SQL_DESC_LENGTH, std::uint64_t(0), SQL_IS_UINTEGER);
    copy(SQL_DESC_OCTET_LENGTH, std::int64_t(0), SQL_IS_UINTEGER);
}

void Descriptor::SetDescField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength)
{
    RejectReadOnlyField(in_fieldId);
    OVRIN_ASSERT(m_parentConnection);
    const DescFieldType kind = DescriptorHelper::GetFieldType(
        in_fieldId, *Internal::GetDSIConnectionOf(*m_parentConnection)->GetSqlDataTypeUtilities());
    const std::uintptr_t bits = reinterpret_cast<std::uintptr_t>(in_value);
    switch (kind)
    {
    case DESC_FIELD_TYPE_POINTER:
    case DESC_FIELD_TYPE_WSTRING:
        return SetField(in_recNumber, in_fieldId, in_value, in_bufferLength);
    case DESC_FIELD_TYPE_INT16:
    {
        std::int16_t value = static_cast<std::int16_t>(bits & 0xFFFFu);
        return SetField(in_recNumber, in_fieldId, &value, in_bufferLength);
    }
    case DESC_FIELD_TYPE_UINT16:
    {
        std::uint16_t value = static_cast<std::uint16_t>(bits & 0xFFFFu);
        return SetField(in_recNumber, in_fieldId, &value, in_bufferLength);
    }
    case DESC_FIELD_TYPE_INT32:
    case DESC_FIELD_TYPE_UINT32:
    {
        std::uint32_t value = static_cast<std::uint32_t>(bits & 0xFFFFFFFFu);
        return SetField(in_recNumber, in_fieldId, &value, in_bufferLength);
    }
    case DESC_FIELD_TYPE_LEN:
    case DESC_FIELD_TYPE_ULEN:
    {
        std::uint64_t value = static_cast<std::uint64_t>(bits);
        return SetField(in_recNumber, in_fieldId, &value, in_bufferLength);
    }
    default:
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldType);
    }
}

void Descriptor::PostAndLog(const ErrorException& in_error, const char* in_function)
{
    try
    {
        m_diagManager.PostError(in_error);
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    OVRIN_ERROR_TRACE();
    OVRIN_ODBC_SAFE_LOG("ERROR_LOG", ErrorException::LogCurrentException(m_logger, __FILE__, Internal::LOG_NAMESPACE,
                                                                         CLASS_NAME, in_function, __LINE__));
}

template <typename Body>
SQLRETURN Descriptor::RunFrame(const char* in_function, unsigned in_flags, short in_recNumber, short in_fieldId,
                               CriticalSection* in_secondLock, Body&& in_body)
{
    OVRIN_ODBC_ENTRANCE(m_logger, CLASS_NAME, in_function);
    m_diagManager.Clear();
    if (in_flags & FRAME_LOG_FIELD)
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_logger, Internal::LOG_NAMESPACE, CLASS_NAME, in_function,
                                                       "FieldIdentifier: %s (%d)", GetDescFieldName(in_fieldId),
                                                       static_cast<int>(in_fieldId)));
    }
    try
    {
        OrderedLocks lock(m_lock, in_secondLock);
        if (in_recNumber < 0)
            throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::InvalidDescIndex);
        in_body();
        return m_diagManager.HasWarning() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    catch (const NoDataException& e)
    {
        if (in_flags & FRAME_NO_DATA)
            return SQL_NO_DATA;
        PostAndLog(e, in_function);
    }
    catch (const InvalidTypeException& e)
    {
        if (in_flags & FRAME_TYPE_ERRORS)
        {
            OVRIN_ASSERT(!e.HasPreformattedMessage());
            OVRIN_ASSERT(!e.HasMessageParams());
            ovrin_wstring key;
            e.GetMessageKeyOrText(key);
            PostAndLog(ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, e.GetComponentId(), key), in_function);
        }
        else
        {
            PostAndLog(e, in_function);
        }
    }
    catch (const ErrorException& e)
    {
        PostAndLog(e, in_function);
    }
    catch (const std::bad_alloc&)
    {
        PostAndLog(Internal::MemoryAllocationError(), in_function);
    }
    catch (...)
    {
        PostAndLog(Internal::GeneralErrorOfCurrentException(), in_function);
    }
    return SQL_ERROR;
}

SQLRETURN Descriptor::SQLGetDescFieldW(short in_recNumber, short in_fieldId, void* out_value, int in_bufferLength,
                                       int* out_stringLength)
{
    return RunFrame("SQLGetDescFieldW", FRAME_NO_DATA | FRAME_LOG_FIELD, in_recNumber, in_fieldId, nullptr,
                    [&]
                    {
                        const unsigned short record = static_cast<unsigned short>(in_recNumber);
                        if (SQL_DESC_BIND_TYPE != in_fieldId)
                            return GetField(&m_diagManager, record, in_fieldId, out_value, in_bufferLength,
                                            out_stringLength, false);
                        // Applications read the bind type as SQLUINTEGER.
                        std::uint64_t bindType = 0;
                        GetField(&m_diagManager, record, in_fieldId, &bindType, in_bufferLength, nullptr, false);
                        if (out_value)
                            *static_cast<std::uint32_t*>(out_value) = static_cast<std::uint32_t>(bindType);
                        if (out_stringLength)
                            *out_stringLength = static_cast<int>(sizeof(std::uint32_t));
                    });
}

SQLRETURN Descriptor::SQLSetDescFieldW(short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength)
{
    return RunFrame("SQLSetDescFieldW", FRAME_TYPE_ERRORS | FRAME_LOG_FIELD, in_recNumber, in_fieldId, nullptr,
                    [&]
                    {
                        const unsigned short record = static_cast<unsigned short>(in_recNumber);
                        if (SQL_DESC_BIND_TYPE != in_fieldId)
                            return SetDescField(record, in_fieldId, in_value, in_bufferLength);
                        // The bind type arrives as SQLUINTEGER inside the pointer-sized argument.
                        const std::uintptr_t bindType = reinterpret_cast<std::uintptr_t>(in_value) & 0xFFFFFFFFu;
                        SetDescField(record, in_fieldId, reinterpret_cast<void*>(bindType), 8);
                    });
}

SQLRETURN Descriptor::SQLGetDescRecW(short in_recNumber, wchar_t* out_name, short in_bufferLength,
                                     short* out_stringLength, short* out_type, short* out_subType, long* out_length,
                                     short* out_precision, short* out_scale, short* out_nullable)
{
    return RunFrame("SQLGetDescRecW", FRAME_NO_DATA, in_recNumber, 0, nullptr,
                    [&]
                    {
                        GetRecord(&m_diagManager, static_cast<unsigned short>(in_recNumber), out_name, in_bufferLength,
                                  out_stringLength, out_type, out_subType, out_length, out_precision, out_scale,
                                  out_nullable);
                    });
}

SQLRETURN Descriptor::SQLSetDescRec(short in_recNumber, short in_type, short in_subType, long in_length,
                                    short in_precision, short in_scale, void* in_data, long* in_stringLength,
                                    long* in_indicator)
{
    return RunFrame("SQLSetDescRec", FRAME_TYPE_ERRORS, in_recNumber, 0, nullptr,
                    [&]
                    {
                        SetRecord(static_cast<unsigned short>(in_recNumber), in_type, in_subType, in_length,
                                  in_precision, in_scale, in_data, in_stringLength, in_indicator);
                    });
}

SQLRETURN Descriptor::SQLCopyDesc(const Descriptor* in_source)
{
    OVRIN_ASSERT(in_source);
    return RunFrame("SQLCopyDesc", FRAME_TYPE_ERRORS, 0, 0, &in_source->GetCriticalSection(),
                    [&]
                    {
                        if (in_source != this)
                            CopyDesc(in_source);
                    });
}
} // namespace ODBC
} // namespace Ovrin
