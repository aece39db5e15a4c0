// CatalogTask: the one task template of the catalog functions: the string arguments copied into owned wide strings
// when the call arrives, the argument list built from those copies, and the catalog call on the statement's
// connection.
#pragma once

#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/CInterface/StatementText.h"
#include "ODBC/Catalog/CatalogFunctionId.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Environment/EnvironmentAttributes.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Task/ODBCTask.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
/// One element of a catalog call's argument list.
struct CatalogSlot
{
    enum Kind
    {
        CATALOG,            // string `index` through AddCatalogParameter, pattern characters of a filter kept
        CATALOG_BY_VERSION, // the same, a null catalog's filter escaped unless the application declared ODBC 2
        TEXT,               // string `index` as it was passed (null stays null, empty stays empty)
        SCALAR              // scalar `index` of the parameters, as its 16-bit Variant
    };
    Kind kind;
    std::size_t index;
};

/// A string argument of the application: its name in ODBC's reference, its pointer and its 16-bit length (SQL_NTS
/// allowed).
template <typename Char> struct CatalogString
{
    const char* name;
    const Char* text;
    SQLSMALLINT length;
};

/// The list names every string once and every scalar once, each kind in argument order.
template <std::size_t N>
consteval bool CoversArgumentsInOrder(const std::array<CatalogSlot, N>& in_list, std::size_t in_strings,
                                      std::size_t in_scalars)
{
    std::size_t strings = 0;
    std::size_t scalars = 0;
    for (const CatalogSlot& slot : in_list)
    {
        std::size_t& next = CatalogSlot::SCALAR == slot.kind ? scalars : strings;
        if (slot.index != next++)
            return false;
    }
    return in_strings == strings && in_scalars == scalars;
}

/// ArgsT describes one catalog function: `Parameters<Char>` (the export's arguments after the statement handle, in
/// ODBC order), `Strings` and `Scalars` (its string and scalar arguments as arrays), `LIST` (the argument list in
/// call order), CATALOG_ID, FUNCTION_ID, CLASS_NAME and ASYNC_INDEX. W: the wide export (SQLWCHAR strings, lengths
/// in characters, text ending at the first NUL within the length); else 8-bit strings in the connection's
/// encoding for character data, lengths in bytes. A negative length other than SQL_NTS raises HY090
/// "InvalidStrOrBuffLen" from the constructor or DoSynchronously, so no task is posted. A null pointer is a null
/// string whatever its length. A string that is not well formed in its encoding is the call's refusal (22021 or 22018,
/// naming the argument, Statement::RefuseText) and nothing is sent.
template <typename ArgsT, bool W> class CatalogTask : public StatementTask<CatalogTask<ArgsT, W>>
{
public:
    using Char = std::conditional_t<W, SQLWCHAR, SQLCHAR>;
    using TaskParameters = typename ArgsT::template Parameters<Char>;
    using CachedParameters = std::array<Support::ovrin_wstring, ArgsT::STRING_COUNT>;
    static constexpr CatalogFunctionId CATALOG_ID = ArgsT::CATALOG_ID;
    static constexpr SQLUSMALLINT FUNCTION_ID = ArgsT::FUNCTION_ID;
    static constexpr const char* CLASS_NAME = ArgsT::CLASS_NAME;
    static constexpr TaskIndex ASYNC_INDEX = ArgsT::ASYNC_INDEX;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = false;
    static_assert(ArgsT::STRING_COUNT ==
                  std::tuple_size_v<decltype(ArgsT::Strings(std::declval<const TaskParameters&>()))>);
    static_assert(
        CoversArgumentsInOrder(ArgsT::LIST, ArgsT::STRING_COUNT,
                               std::tuple_size_v<decltype(ArgsT::Scalars(std::declval<const TaskParameters&>()))>));

    /// Copies the parameters and converts the strings; the application's buffers are not read afterwards. A string
    /// refused is refused when the task runs.
    CatalogTask(Statement& in_statement, const TaskParameters& in_parameters)
        : StatementTask<CatalogTask<ArgsT, W>>(in_statement), m_parameters(in_parameters)
    {
        m_fault = Cache(in_statement, in_parameters, m_cached);
    }

    static SQLRETURN DoSynchronously(Statement& in_statement, const TaskParameters& in_parameters)
    {
        CachedParameters cached;
        if (const TextFault fault = Cache(in_statement, in_parameters, cached))
            return in_statement.RefuseText(CLASS_NAME, fault.Refusal());
        return DoCatalogFunction(in_statement, in_parameters, cached);
    }

    /// Builds the argument list from the converted strings and the parameters' scalars and makes the catalog call;
    /// its result unchanged.
    static SQLRETURN DoCatalogFunction(Statement& in_statement, const TaskParameters& in_parameters,
                                       const CachedParameters& in_cached)
    {
        constexpr DSI::DSIMetadataTableID table = static_cast<DSI::DSIMetadataTableID>(ArgsT::CATALOG_ID);
        const auto scalars = ArgsT::Scalars(in_parameters);
        std::vector<Support::Variant> arguments;
        arguments.reserve(ArgsT::LIST.size());
        for (const CatalogSlot& slot : ArgsT::LIST)
        {
            switch (slot.kind)
            {
            case CatalogSlot::CATALOG:
                CInterfaceUtilities::AddCatalogParameter(table, in_statement, in_cached[slot.index], false, arguments);
                break;
            case CatalogSlot::CATALOG_BY_VERSION:
            {
                const Support::ovrin_wstring& catalog = in_cached[slot.index];
                const bool escape = catalog.IsNull() && !DeclaredOdbc2(in_statement);
                CInterfaceUtilities::AddCatalogParameter(table, in_statement, catalog, escape, arguments);
                break;
            }
            case CatalogSlot::TEXT:
                arguments.emplace_back(in_cached[slot.index]);
                break;
            case CatalogSlot::SCALAR:
                arguments.push_back(scalars[slot.index]);
                break;
            }
        }
        return in_statement.GetParentConnection()->ExecuteCatalogFunction(&in_statement, ArgsT::CATALOG_ID, arguments);
    }

    SQLRETURN RunBody()
    {
        if (m_fault)
            return this->GetHandle().RefuseText(CLASS_NAME, m_fault.Refusal());
        return DoCatalogFunction(this->GetHandle(), m_parameters, m_cached);
    }

private:
    /// Converts the strings in argument order up to the first that is not well formed: its fault, else none.
    static TextFault Cache(Statement& in_statement, const TaskParameters& in_parameters, CachedParameters& out_cached)
    {
        if constexpr (0 != ArgsT::STRING_COUNT)
        {
            Support::IODBCStringConverter* converter = Support::Platform::GetInstance()->GetODBCStringConverter();
            const auto strings = ArgsT::Strings(in_parameters);
            const Support::EncodingType encoding = in_statement.GetParentConnection()->GetSqlCCharEncoding();
            for (std::size_t i = 0; i < strings.size(); ++i)
            {
                TextFault fault;
                if constexpr (W)
                {
                    fault = FindWideTextFault(strings[i].text, strings[i].length, strings[i].name);
                    if (!fault)
                        converter->ConvertSQLWCHARCharsToWString(
                            reinterpret_cast<const unsigned char*>(strings[i].text), strings[i].length, false,
                            out_cached[i], false);
                }
                else
                {
                    fault =
                        ReadNarrowText(strings[i].text, strings[i].length, encoding, strings[i].name, out_cached[i]);
                }
                if (fault)
                    return fault;
            }
        }
        return TextFault();
    }

    /// The statement's environment declared SQL_OV_ODBC2.
    static bool DeclaredOdbc2(Statement& in_statement)
    {
        Environment* environment = in_statement.GetParentConnection()->GetParentEnvironment();
        OVRIN_ASSERT_MSG(environment, "%s", "environment");
        Support::AttributeData* version = environment->GetAttributes()->GetAttribute(SQL_ATTR_ODBC_VERSION);
        OVRIN_ASSERT_MSG(version, "%s", "attrData");
        return SQL_OV_ODBC2 == version->GetInt32Value();
    }

    TaskParameters m_parameters;
    CachedParameters m_cached; // owned copies, written before the task is posted
    TextFault m_fault;         // the strings' refusal, found before the task is posted
};
} // namespace ODBC
} // namespace Ovrin
