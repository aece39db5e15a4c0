// VUDProcedureCall: the analysis of a procedure call's text: the called name, the arguments, the directions and types
// read from the procedure catalog, and the call rewritten to pass only what the procedure takes in.
#pragma once

#include "DSI/IParameterSource.h"
#include "Support/SqlPlainString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The parts of a called name as written in the call (double quotes kept).
struct VUDCallName
{
    std::string catalog;
    std::string schema;
    std::string procedure;
};

/// One row of the procedure lookup: the argument modes, all argument types and the input argument types as the
/// catalog writes them (empty for NULL).
struct VUDProcedureRow
{
    std::string modes;
    std::string allTypes;
    std::string inputTypes;
};

/// A plain value filled while an executor is constructed; every text is UTF-8 and is taken from the statement as the
/// application wrote it (only unquoted names are folded, and only for the lookup). Failures are ErrorExceptions
/// of component 101: "VUDPrepareError" (HY000) with the reason, or the number-conversion error for a type that is
/// no 32-bit number.
class VUDProcedureCall
{
public:
    /// in_rule: how the session reads the call's plain literals (as the escape rewrite read them).
    VUDProcedureCall(bool in_returnValueForm, Support::PlainStringRule in_rule)
        : m_returnValueForm(in_returnValueForm), m_rule(in_rule)
    {
    }

    /// Finds "call" (in any letter case) and reads the name after it into out_name; out_arguments gets the text
    /// after the name's "(" (the text after "call", blanks and comments removed, when there is none). False, with
    /// nothing assigned, when the text holds no "call".
    static bool ParseProcedureCall(const std::string& in_text, VUDCallName& out_name, std::string& out_arguments);

    /// Removes the leading blanks and comments (block comments nest) of the text in place (only from a text of three
    /// characters or more) and returns a copy of what is left.
    static std::string RemoveLeadingComments(std::string& io_text);

    /// The name without its enclosing double quotes; unchanged when it is not enclosed in them.
    static std::string RemoveDoubleQuotes(const std::string& in_name);

    /// The name as the catalog stores it: a quoted name as written inside its quotes, an unquoted one folded to
    /// lower case (ASCII letters only, as the server folds identifiers).
    static std::string CatalogName(const std::string& in_name);

    /// Reads the argument values and the positions of the parameter markers; an empty argument (blanks and comments
    /// only, before a comma or after the last one) throws. An argument
    /// runs to the next comma or closing parenthesis outside literals (a plain one ends where the session's rule
    /// ends it; E'...' strings and dollar quotes as the service reads them), quoted names, comments and nested
    /// parentheses; one that starts with the next marker is that marker (a cast after it dropped), any other is a
    /// value, kept as written without the blanks at its end.
    void ParseParamValues(const std::string& in_argumentText);

    /// The directions of "{i,o,b}"-style modes; "b" and "o" are also counted as output parameters.
    void SplitParamTypes(const std::string& in_modes, char in_delimiter);

    /// Appends every piece as an argument type OID (32-bit, strict).
    void SplitParamDataTypes(const std::string& in_types, char in_delimiter, bool in_stripBraces);

    /// Applies the procedure's one catalog row: with output arguments the directions and types are read, the call
    /// is checked and io_text replaced by the rewritten call; otherwise only the input types are read.
    void ApplyProcedureRow(const VUDProcedureRow& in_row, const std::string& in_arguments, const VUDCallName& in_name,
                           std::string& io_text);

    /// The several-rows error of an ambiguous name.
    [[noreturn]] static void ThrowOverloaded();

    /// The call passing the input and input/output arguments only, markers renumbered from 1.
    std::string BuildProcedureCallQuery(const VUDCallName& in_name) const;

    /// The type of every parameter marker the execution sends, in order: markers of output arguments are not
    /// sent; 0 (the server infers it) where the catalog gave no type.
    std::vector<std::uint32_t> SentMarkerTypes() const;

    const std::vector<std::uint32_t>& GetArgumentTypes() const { return m_argumentTypes; }
    const std::vector<DSI::DSIParameterType>& GetDirections() const { return m_directions; }
    const std::vector<std::uint16_t>& GetPositions() const { return m_positions; }
    const std::vector<std::string>& GetValues() const { return m_values; }
    std::uint16_t GetOutputCount() const { return m_outputCount; }

private:
    /// The checks of a procedure with output arguments.
    void Check() const;

    std::vector<std::uint32_t> m_argumentTypes;
    std::vector<DSI::DSIParameterType> m_directions;
    std::vector<std::uint16_t> m_positions;
    std::vector<std::string> m_values;
    std::uint16_t m_outputCount = 0;
    bool m_returnValueForm;
    Support::PlainStringRule m_rule;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
