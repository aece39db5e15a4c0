// SQLColAttributeTask: SQLColAttribute and SQLColAttributeW as tasks of the statement.
#pragma once

#include "ODBC/CInterface/AnsiOutputConversion.h"
#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"
#include "Support/AutoArrayPtr.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <limits>

namespace Ovrin
{
namespace ODBC
{
/// W: the wide export. A numeric attribute passes through untouched in both widths (its character arguments are
/// never looked at). For a string attribute the ANSI body asks through ConvertAnsiOutput (the text asked for whole
/// when the application's buffer cannot take it), copies the text into the application's bytes (at most
/// BufferLength - 1 and a NUL), reports the ANSI byte length of the whole text, and adds 01004 when cut; a negative
/// BufferLength adds HY090 without asking the statement. A posted wide task asks a string attribute into its own
/// fields, which GetResults hands over at collection.
template <bool W> class SQLColAttributeTask : public StatementTask<SQLColAttributeTask<W>>
{
    using Base = StatementTask<SQLColAttributeTask<W>>;

public:
    struct TaskParameters
    {
        SQLUSMALLINT ColumnNumber;
        SQLUSMALLINT FieldIdentifier;
        SQLPOINTER CharacterAttributePtr;
        SQLSMALLINT BufferLength;
        SQLSMALLINT* StringLengthPtr;
        SQLLEN* NumericAttributePtr;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLCOLATTRIBUTE;
    static constexpr const char* CLASS_NAME = "SQLColAttributeTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLColAttributeTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = W;

    SQLColAttributeTask(Statement& in_statement, const TaskParameters& in_parameters)
        : Base(in_statement), m_parameters(in_parameters), m_stringLength(0), m_numericAttribute(0),
          m_isStringField(IsString(in_parameters))
    {
        if constexpr (W)
        {
            if (!m_isStringField)
                return;
            if (in_parameters.CharacterAttributePtr && 0 < in_parameters.BufferLength)
            {
                m_attribute = Support::AutoArrayPtr<unsigned char>(in_parameters.BufferLength);
                m_parameters.CharacterAttributePtr = m_attribute.Get();
            }
            m_parameters.StringLengthPtr = &m_stringLength;
            m_parameters.NumericAttributePtr = &m_numericAttribute;
        }
    }

    static SQLRETURN DoSynchronously(Statement& in_statement, const TaskParameters& in_parameters)
    {
        if (W || !IsString(in_parameters))
            return CallWide(in_statement, in_parameters, in_parameters.CharacterAttributePtr,
                            in_parameters.BufferLength);
        if (in_parameters.BufferLength < 0)
        {
            PostInvalidLengthError(in_statement.GetDiagManager());
            return SQL_ERROR;
        }
        return ConvertAnsiOutput(
            in_statement.GetDiagManager(), in_parameters.CharacterAttributePtr, in_parameters.BufferLength,
            in_parameters.StringLengthPtr, std::numeric_limits<SQLSMALLINT>::max(), AnsiUnit::BYTES,
            [&](void* out_character, std::int64_t in_capacity, SQLSMALLINT* out_length)
            {
                TaskParameters parameters = in_parameters;
                parameters.StringLengthPtr = out_length;
                return CallWide(in_statement, parameters, out_character, static_cast<SQLSMALLINT>(in_capacity));
            });
    }

    SQLRETURN RunBody() { return DoSynchronously(this->GetHandle(), m_parameters); }

    /// A numeric attribute was written where the application asked. A string attribute: the collecting call's
    /// pointers receive the task's own outputs, and a cut the posted call could not see gives 01004.
    SQLRETURN GetResults(TaskParameters& io_parameters)
    {
        SQLRETURN result = this->GetODBCResult();
        if (!m_isStringField)
            return result;
        if (SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result && SQL_NEED_DATA != result)
            return result;
        if (io_parameters.StringLengthPtr)
            *io_parameters.StringLengthPtr = m_stringLength;
        if (io_parameters.NumericAttributePtr)
            *io_parameters.NumericAttributePtr = m_numericAttribute;
        if (m_attribute.Get()) // the task asked into a buffer of its own
        {
            // The task's own text is at most its buffer less a terminator, in whole code units.
            const int unit =
                static_cast<int>(CInterfaceUtilities::CodeUnitSize(Support::ovrin_wstring::s_driverManagerEncoding));
            const int held =
                std::clamp<int>(m_stringLength, 0, std::max(0, (m_parameters.BufferLength / unit - 1) * unit));
            HandOverOwnedText(m_attribute, held, io_parameters.CharacterAttributePtr, io_parameters.BufferLength,
                              m_parameters.BufferLength, true, this->GetHandle().GetDiagManager(), result);
        }
        return result;
    }

private:
    static bool IsString(const TaskParameters& in_parameters)
    {
        return DescriptorHelper::IsStringField(static_cast<short>(in_parameters.FieldIdentifier));
    }

    static SQLRETURN CallWide(Statement& in_statement, const TaskParameters& in_parameters, void* out_character,
                              SQLSMALLINT in_capacity)
    {
        return in_statement.SQLColAttributeW(in_parameters.ColumnNumber, in_parameters.FieldIdentifier, out_character,
                                             in_capacity, in_parameters.StringLengthPtr,
                                             in_parameters.NumericAttributePtr);
    }

    TaskParameters m_parameters;
    Support::AutoArrayPtr<unsigned char> m_attribute; // the wide class's own text buffer (string attributes)
    SQLSMALLINT m_stringLength;
    SQLLEN m_numericAttribute;
    bool m_isStringField;
};
} // namespace ODBC
} // namespace Ovrin
