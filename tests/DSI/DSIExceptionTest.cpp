// The data-store interface's exception classes: their states, components and the types that catch them.
#include "DSI/Exceptions/BadColumnException.h"
#include "DSI/Exceptions/BadDefaultParamException.h"
#include "DSI/Exceptions/BadStateException.h"
#include "DSI/Exceptions/InvalidCatalogException.h"
#include "DSI/Exceptions/NoDataInputParamException.h"
#include "DSI/Exceptions/OperationCanceledException.h"
#include "DSI/Exceptions/ReadFromOutputParamException.h"
#include "DSI/Exceptions/WriteToDefaultParamException.h"
#include "DSI/Exceptions/WriteToInputParamException.h"
#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace
{
// A custom state wins; otherwise the state key is turned into its code through a temporary
// SQLState. Both branches yield a const char*, and the returned std::string copies the characters
// before the temporaries die at the end of the return statement.
std::string StateOf(const ErrorException& in_exception)
{
    return in_exception.HasCustomState() ? in_exception.GetCustomState().c_str()
                                         : SQLState(in_exception.GetStateKey()).c_str();
}

TEST(DSIExceptions, GiveTheirStateComponentAndRowColumn)
{
    const ovrin_wstring key(L"K");
    struct Case
    {
        const char* what;
        // Each body throws its concrete type itself, so the handler below sees the exception as a
        // caller of the interface would.
        std::function<void()> raise;
        const char* sqlState;
        int component;
        // -1 is what an exception reports when it was raised without a row; the column follows the
        // same rule.
        long row;
        int column;
    };
    // The lambdas hold key by reference, so the table must not outlive it. Types such as
    // InvalidCatalogException are given no state, yet "3D000" is expected, so the type itself
    // supplies it. The row -9 must come back as -9, not as a large positive number.
    const Case cases[] = {
        {"key", [&] { throw DSIException(key); }, "HY000", DSI_ERROR, -1, -1},
        {"state and parameters", [&] { throw DSIException(DIAG_INVALID_AUTH_SPEC, key, {ovrin_wstring(L"p")}, 3, 4); },
         "28000", DSI_ERROR, 3, 4},
        {"pre-formatted", [&] { throw DSIException(true, ovrin_wstring(L"text"), 77); }, "HY000", 0, -1, -1},
        {"diagnostic of another component", [&] { throw DSIException(LocalizableDiagnostic(ODBC_ERROR, key), 1, 2); },
         "HY000", ODBC_ERROR, 1, 2},
        {"bad column", [&] { throw BadColumnException(LocalizableDiagnostic(DSI_ERROR, key)); }, "HY000", DSI_ERROR, -1,
         -1},
        {"bad default parameter", [&] { throw BadDefaultParamException(key, 5, 6); }, "HY000", DSI_ERROR, 5, 6},
        {"bad state", [&] { throw BadStateException(ODBC_ERROR, key, 7, 8); }, "HY000", ODBC_ERROR, 7, 8},
        {"no input data", [&] { throw NoDataInputParamException(ODBC_ERROR, key); }, "HY000", ODBC_ERROR, -1, -1},
        {"read from output, negative row widened", [&] { throw ReadFromOutputParamException(ODBC_ERROR, key, -9, 2); },
         "HY000", ODBC_ERROR, -9, 2},
        {"invalid catalog", [&] { throw InvalidCatalogException(SUPPORT_ERROR, key, {}); }, "3D000", SUPPORT_ERROR, -1,
         -1},
        {"canceled", [&] { throw OperationCanceledException(DSI_ERROR, key); }, "HY008", DSI_ERROR, -1, -1},
    };
    for (const Case& c : cases)
    {
        // All cases share the same expectations, so this label is what tells which one failed.
        SCOPED_TRACE(c.what);
        try
        {
            c.raise();
            // A non-fatal failure, so the remaining cases still run when one body returns
            // normally.
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const ErrorException& e)
        {
            // One operand is a std::string, so the texts are compared, not the pointers.
            EXPECT_EQ(c.sqlState, StateOf(e));
            EXPECT_EQ(c.component, e.GetComponentId());
            EXPECT_EQ(c.row, e.GetRowNumber());
            EXPECT_EQ(c.column, e.GetColumnNumber());
        }
    }
}

TEST(DSIExceptions, AreCaughtByTheirFamilies)
{
    const ovrin_wstring key(L"K");
    // Handlers are tried in order, so the DSIException one must stand before its base
    // ErrorException, which would otherwise take every case. The result is false for another
    // ErrorException and also for a body that returns normally.
    const auto caughtAsDSI = [](const std::function<void()>& in_raise)
    {
        try
        {
            in_raise();
        }
        catch (const DSIException&)
        {
            return true;
        }
        catch (const ErrorException&)
        {
        }
        return false;
    };
    // The same probe for the CallbackException family, with the same need for the derived handler
    // to come first.
    const auto caughtAsCallback = [](const std::function<void()>& in_raise)
    {
        try
        {
            in_raise();
        }
        catch (const CallbackException&)
        {
            return true;
        }
        catch (const ErrorException&)
        {
        }
        return false;
    };
    EXPECT_TRUE(caughtAsDSI([&] { throw BadColumnException(LocalizableDiagnostic(DSI_ERROR, key)); }));
    EXPECT_TRUE(caughtAsDSI([&] { throw BadDefaultParamException(key); }));
    EXPECT_FALSE(caughtAsDSI([&] { throw CallbackException(ODBC_ERROR, key); }));
    // The component passed is DSI_ERROR, yet the DSIException handler must not match: the C++ type
    // decides the family, not the component id.
    EXPECT_FALSE(caughtAsDSI([&] { throw InvalidCatalogException(DSI_ERROR, key, {}); }));
    EXPECT_FALSE(caughtAsDSI([&] { throw OperationCanceledException(ODBC_ERROR, key); }));
    // Every lambda has its own type, so the element type is spelled out as std::function to let
    // them share one list.
    for (const std::function<void()>& raise :
         std::vector<std::function<void()>>{[&] { throw BadStateException(ODBC_ERROR, key); },
                                            [&] { throw NoDataInputParamException(ODBC_ERROR, key); },
                                            [&] { throw ReadFromOutputParamException(ODBC_ERROR, key, 1, 1); },
                                            [&] { throw WriteToDefaultParamException(ODBC_ERROR, key, 1, 1); },
                                            [&] { throw WriteToInputParamException(ODBC_ERROR, key, 1, 1); }})
    {
        EXPECT_TRUE(caughtAsCallback(raise));
    }
}
} // namespace
