// VUDReplacer: the driver's replacer for the support runtime's escape rewriter: ODBC escape clauses, scalar
// functions and parameter markers in the service's own SQL.
#pragma once

#include "Support/ODBCEscaper.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Serves one rewrite at a time on one thread; Reset before reusing it. Markers become ($1), ($2), ... while
/// parameter replacement is on; a statement with more markers than the protocol can carry (65535) is refused with
/// the error "VUDTooManyParameters". Anything else it does not know keeps the text as written.
class VUDReplacer : public Support::ODBCEscaper::IReplacer
{
public:
    /// How a row of the scalar-function table chooses between its two forms.
    enum FunctionRule
    {
        ALWAYS,        // the first form
        A1_EMPTY,      // the first form for an empty first argument, else the second
        A1_TIME_TEXT,  // the first form for a quoted literal or NULL as first argument, else the second
        A3_ONE,        // the first form for two arguments or a third that is 1, else the second
        TIMESTAMPDIFF, // the unit table of the difference
        TIMESTAMPADD,  // the unit of the sum in lower case
        CONVERT        // the type rules of the cast
    };

    /// One row of the scalar-function table (PostgreSQLODBC/DataEngine/VUDScalarFunctions.def).
    struct FunctionRow
    {
        const char* name;      // the ODBC name, upper case
        unsigned minArgs;      // fewest arguments accepted (0: no bound)
        unsigned maxArgs;      // most arguments accepted (0: no bound)
        FunctionRule rule;     // which form applies
        const char* form;      // the replacement (see the table's placeholders)
        const char* otherForm; // the replacement when the rule's condition is false
    };

    /// The table in the order its names are tested.
    static const FunctionRow* GetScalarFunctions(std::size_t& out_count);

    /// Count 0, no return-value form, parameter replacement on.
    VUDReplacer() = default;
    ~VUDReplacer() override;

    Support::ovrin_wstring operator()(Support::ODBCEscaper::ESC_TYPE in_type,
                                      std::vector<Support::ovrin_wstring>& io_args) override;

    /// The number of markers replaced so far.
    std::uint16_t GetNumParams() const { return m_numParams; }

    /// True when the last procedure call was the {?=call ...} form.
    bool GetOneOutputParamOnly() const { return m_oneOutputParamOnly; }

    /// Off: markers stay "?" and are not counted.
    void SetParameterReplacer(bool in_replace) { m_replaceParams = in_replace; }

    /// Back to the state of a new replacer.
    void Reset();

private:
    /// {fn name(...)} and the procedure calls.
    Support::ovrin_wstring RewriteFunction(std::vector<Support::ovrin_wstring>& io_args);

    std::uint16_t m_numParams = 0;
    bool m_oneOutputParamOnly = false;
    bool m_replaceParams = true;
};

/// Helpers of the rewrite, exposed for their tests.
namespace VUDReplacerText
{
/// Same length and equal ignoring case.
bool strequal(const Support::ovrin_wstring& in_a, const Support::ovrin_wstring& in_b);

/// "(" s ")::text".
Support::ovrin_wstring CastAsText(const Support::ovrin_wstring& in_text);

/// "CAST(EXTRACT(" part " FROM " s ") AS INTEGER)".
Support::ovrin_wstring CastPart(const Support::ovrin_wstring& in_text, const Support::ovrin_wstring& in_part);

/// A non-empty text that starts and ends with a single quote, or NULL in any case.
bool DoesRequireCastToTime(const Support::ovrin_wstring& in_text);

/// The name followed by the arguments [1..] in parentheses, joined by ", ".
Support::ovrin_wstring CallForm(const std::vector<Support::ovrin_wstring>& in_args);

/// The {interval ...} clause in the service's interval syntax; a clause without a unit word, or whose value lacks a
/// separator, comes back as "interval " followed by the clause as written.
Support::ovrin_wstring IntervalLiteral(const Support::ovrin_wstring& in_clause);
} // namespace VUDReplacerText
} // namespace PostgreSQLODBC
} // namespace Ovrin
