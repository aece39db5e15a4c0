// ExecutedSQLInfo: the kind of statement a result comes from, as the ODBC dynamic function code and text.
#pragma once

#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <utility>

namespace Ovrin
{
namespace DSI
{
class ExecutedSQLInfo
{
public:
    /// null text: the NULL string.
    ExecutedSQLInfo(std::int16_t in_code, const wchar_t* in_text) : m_code(in_code), m_text(in_text) {}
    ExecutedSQLInfo(std::int16_t in_code, Support::ovrin_wstring in_text) : m_code(in_code), m_text(std::move(in_text))
    {
    }

    /// SQL_DIAG_DYNAMIC_FUNCTION_CODE.
    std::int16_t GetCode() const { return m_code; }

    /// SQL_DIAG_DYNAMIC_FUNCTION.
    const Support::ovrin_wstring& GetText() const { return m_text; }

    // The constants of ExecutedSQLInfo.def, made when the library loads and never destroyed.
#define EXECUTED_SQL_INFO(NAME, CODE, TEXT) static const ExecutedSQLInfo& NAME;
#include "DSI/Client/ExecutedSQLInfo.def"

private:
    std::int16_t m_code;
    Support::ovrin_wstring m_text;
};
} // namespace DSI
} // namespace Ovrin
