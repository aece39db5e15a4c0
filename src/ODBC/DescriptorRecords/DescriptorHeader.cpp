// DescriptorHeader: reading and writing the header fields.
#include "ODBC/DescriptorRecords/DescriptorHeader.h"

#include "ODBC/Internal/DescriptorValues.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

#include <cstring>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

DescriptorHeader::DescriptorHeader()
    : m_allocType(SQL_DESC_ALLOC_AUTO), m_arrayStatusPtr(nullptr), m_count(0), m_arraySize(1), m_bindOffsetPtr(nullptr),
      m_bindType(SQL_BIND_BY_COLUMN), m_rowsProcessedPtr(nullptr)
{
}

void DescriptorHeader::SetField(short in_fieldId, void* in_value)
{
    switch (in_fieldId)
    {
    case SQL_DESC_ARRAY_STATUS_PTR:
        m_arrayStatusPtr = static_cast<std::uint16_t*>(in_value);
        return;
    case SQL_DESC_BIND_OFFSET_PTR:
        m_bindOffsetPtr = static_cast<std::int64_t*>(in_value);
        return;
    case SQL_DESC_ROWS_PROCESSED_PTR:
        m_rowsProcessedPtr = static_cast<std::uint64_t*>(in_value);
        return;
    case SQL_DESC_COUNT:
    {
        std::int16_t count;
        std::memcpy(&count, in_value, sizeof(count));
        if (count < 0)
            throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, SUPPORT_ERROR, Msg::ODBC::IllegalArgument);
        m_count = count;
        return;
    }
    case SQL_DESC_ARRAY_SIZE:
        std::memcpy(&m_arraySize, in_value, sizeof(m_arraySize));
        return;
    case SQL_DESC_BIND_TYPE:
        std::memcpy(&m_bindType, in_value, sizeof(m_bindType));
        return;
    case SQL_DESC_ALLOC_TYPE:
        throw ODBCInternalException(Msg::ODBC::CannotSetDescAllocType);
    default:
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldIdent);
    }
}

void DescriptorHeader::GetField(short in_fieldId, void* out_value, int* out_length) const
{
    switch (in_fieldId)
    {
    case SQL_DESC_ALLOC_TYPE:
        return Internal::WriteDescValue(m_allocType, out_value, out_length);
    case SQL_DESC_ARRAY_STATUS_PTR:
        return Internal::WriteDescValue(m_arrayStatusPtr, out_value, out_length);
    case SQL_DESC_COUNT:
        return Internal::WriteDescValue(m_count, out_value, out_length);
    case SQL_DESC_ARRAY_SIZE:
        return Internal::WriteDescValue(m_arraySize, out_value, out_length);
    case SQL_DESC_BIND_OFFSET_PTR:
        return Internal::WriteDescValue(m_bindOffsetPtr, out_value, out_length);
    case SQL_DESC_BIND_TYPE:
        return Internal::WriteDescValue(m_bindType, out_value, out_length);
    case SQL_DESC_ROWS_PROCESSED_PTR:
        return Internal::WriteDescValue(m_rowsProcessedPtr, out_value, out_length);
    default:
        throw ODBCInternalException(Msg::ODBC::InvalidDescFieldIdent);
    }
}
} // namespace ODBC
} // namespace Ovrin
