// DescriptorRecord: type fields, SQL_DESC_TYPE and the consistency check.
#include "ODBC/DescriptorRecords/DescriptorRecord.h"

#include "DSI/IConnection.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/BadPrecisionException.h"
#include "Support/Exceptions/BadScaleException.h"
#include "Support/Exceptions/BadTypeMetadataException.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/TypeMetadata.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Keeps a record's verbose type, its subcode and the concise type in step, and remembers whether
// the combination has been checked. A concise type is split into type and subcode, while SetType
// goes the other way and ends in the derived class's SetConciseType. CheckConsistency sets the
// flag on success, and it holds until OnConsistencyPotentiallyViolated clears it. Type errors
// found here go through one helper, so they share one diagnostic state.
[[noreturn]] void ThrowInconsistent(const ovrin_wstring& in_key)
{
    throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, ODBC_ERROR, in_key);
}
} // namespace

// The connection and both utilities are kept as plain pointers, so they must outlive the record.
DescriptorRecord::DescriptorRecord(DSI::IConnection& in_connection, short in_type, short in_intervalCode)
    : m_type(in_type), m_intervalCode(in_intervalCode), m_connection(&in_connection),
      m_sqlTypeUtilities(in_connection.GetSqlDataTypeUtilities()),
      m_cTypeUtilities(in_connection.GetSqlCDataTypeUtilities()), m_isConsistent(false)
{
}

DescriptorRecord::~DescriptorRecord() = default;

// Asks the derived class first, then the shared utilities. A custom type of either the C or the
// SQL side is enough, whichever kind of record this is.
bool DescriptorRecord::IsLegalConciseType(short in_conciseType)
{
    return IsLegalGeneralType(in_conciseType) || m_sqlTypeUtilities->IsDatetimeType(in_conciseType) ||
           m_sqlTypeUtilities->IsIntervalType(in_conciseType) ||
           m_cTypeUtilities->IsSupportedCustomType(in_conciseType) ||
           m_sqlTypeUtilities->IsSupportedCustomType(in_conciseType);
}

// Sets both fields together so they can't disagree: 93 gives SQL_DATETIME with subcode 3, 105
// gives SQL_INTERVAL with 5, and 4 gives 4 with 0.
void DescriptorRecord::SetTypeAndIntervalCode(short in_conciseType)
{
    m_type = DescriptorHelper::GetDescTypeFromConciseType(in_conciseType);
    m_intervalCode = DescriptorHelper::GetIntervalCodeFromConciseType(in_conciseType);
}

bool DescriptorRecord::SetType(short in_type, short /* in_conciseType */)
{
    switch (in_type)
    {
    case SQL_INTERVAL:
        if (!DescriptorHelper::IsIntervalCode(m_intervalCode))
            ThrowInconsistent(Msg::ODBC::InvalidIntervalCode);
        // A stored subcode of 3 gives concise type 103. The subcode must be in place before this
        // call, because it alone selects the interval.
        return SetConciseType(static_cast<short>(100 + m_intervalCode));
    case SQL_DATETIME:
        if (!DescriptorHelper::IsDatetimeCode(m_intervalCode))
            ThrowInconsistent(Msg::ODBC::InvalidDatetimeCodeIdent);
        return SetConciseType(static_cast<short>(90 + m_intervalCode));
    default:
        if (!IsLegalGeneralType(in_type))
            ThrowInconsistent(Msg::ODBC::IllegalDescType);
        // Assigned only after the legality check, so a rejected type leaves the old one in place.
        m_type = in_type;
        return SetConciseType(in_type);
    }
}

void DescriptorRecord::CheckConsistency(short in_conciseType, TypeMetadata* in_metadata)
{
    if (m_isConsistent)
        return;
    // SQL_DATETIME and SQL_INTERVAL also pass when the concise type belongs to the same family:
    // type 9 with concise type 92 is accepted on that ground.
    const bool legalType = IsLegalGeneralType(m_type) || m_cTypeUtilities->IsSupportedCustomType(m_type) ||
                           m_sqlTypeUtilities->IsSupportedCustomType(m_type) ||
                           (SQL_DATETIME == m_type && m_sqlTypeUtilities->IsDatetimeType(in_conciseType)) ||
                           (SQL_INTERVAL == m_type && m_sqlTypeUtilities->IsIntervalType(in_conciseType));
    if (!legalType)
        ThrowInconsistent(Msg::ODBC::IllegalDescType);
    if (!IsLegalConciseType(in_conciseType))
        ThrowInconsistent(Msg::ODBC::IllegalDescConciseType);
    if (SQL_INTERVAL == m_type && !DescriptorHelper::IsIntervalCode(m_intervalCode))
        ThrowInconsistent(Msg::ODBC::InvalidIntervalCode);
    if (SQL_DATETIME == m_type && !DescriptorHelper::IsDatetimeCode(m_intervalCode))
        ThrowInconsistent(Msg::ODBC::InvalidDatetimeCodeIdent);
    // The metadata is optional; without it only the type codes are checked.
    if (in_metadata)
    {
        try
        {
            in_metadata->CheckValidity();
        }
        catch (const BadScaleException& e)
        {
            // Scale and precision faults get their own diagnostic state, and other bad metadata is
            // reported as inconsistent. The message comes from the caught exception in each case.
            throw ErrorException(DIAG_INVALID_PRECISION_OR_SCALE, e.GetLocalizableDiagnostic());
        }
        catch (const BadPrecisionException& e)
        {
            throw ErrorException(DIAG_INVALID_PRECISION_OR_SCALE, e.GetLocalizableDiagnostic());
        }
        catch (const BadTypeMetadataException& e)
        {
            throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, e.GetLocalizableDiagnostic());
        }
    }
    // Reached only when no check threw, so a failed record is checked in full again next time.
    m_isConsistent = true;
}
} // namespace ODBC
} // namespace Ovrin
