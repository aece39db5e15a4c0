// PreConvertedPushedParameterData: the converted data-at-execution values that the ODBC layer keeps for the
// parameters it handles itself, one queue per parameter in parameter-set order, serialised into one byte buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ConversionResult;
class SqlData;
} // namespace Support

namespace ODBC
{
class IQueryStatement;

/// Used under the statement's lock by one execution. Only parameters with a context may be passed to the adding,
/// reading and skipping operations; their checks guard the store's own invariants.
class PreConvertedPushedParameterData
{
public:
    /// The serialised queue of one parameter.
    struct Context
    {
        /// The marker byte that opens every serialised value.
        enum Marker : std::uint8_t
        {
            NON_NULL_VALUE = 0, // followed by the bytes (with a 4-byte host-order length when Length is 0)
            NULL_VALUE = 1,     // an SQL NULL
            DEFAULT_VALUE = 2   // SQL_DEFAULT_PARAM: the parameter takes its default
        };

        Context();
        Context(Context&&) noexcept;
        ~Context();

        std::vector<std::uint8_t> Data;        // the serialised values
        std::uint64_t ReadIndex = 0;           // byte position of the next value to read
        std::uint64_t LastAddedValueIndex = 0; // byte position of the marker of the last value added
        std::optional<std::uint32_t> Length; // 0: variable length; n: every non-NULL value has n bytes; empty: unknown
    };

    /// A context for every input or input/output parameter 1 to n of the statement that the ODBC layer handles
    /// itself (Statement::ShouldQELHandlePushedParamsFor over the IPD and APD records); both records must exist (the
    /// assertion "m_records[in_recNumber]").
    PreConvertedPushedParameterData(IQueryStatement& in_statement, unsigned short in_numParams);
    PreConvertedPushedParameterData(PreConvertedPushedParameterData&&) noexcept;
    PreConvertedPushedParameterData& operator=(PreConvertedPushedParameterData&&) noexcept;
    ~PreConvertedPushedParameterData();

    /// Whether parameter p's values are kept here; p outside 1 to n ends the process.
    bool IsPreConvertedPushedParam(unsigned short in_param) const;

    /// Appends one value; null stands for the default value. A non-NULL value of a fixed-length parameter must have
    /// that parameter's length (the assertion exception otherwise). The warning its conversion gave, if any, is kept
    /// with it.
    void AddConvertedValue(unsigned short in_param, Support::SqlData* in_value);
    void AddConvertedValue(unsigned short in_param, Support::SqlData* in_value,
                           std::unique_ptr<Support::ConversionResult> in_warning);

    /// Appends the bytes of a further converted piece to the last value of a variable-length parameter, which must
    /// be a non-NULL value ending the buffer.
    void AppendDataToPreviouslyAddedConvertedValue(unsigned short in_param, Support::SqlData& in_piece);

    /// Reads the next value into io_value (its length set for a variable-length value): false for a default-value
    /// entry. The warning kept with the value goes to out_warning (given: null when there is none). On any failure
    /// the read position is restored and the exception rethrown.
    bool GetNextConvertedValue(unsigned short in_param, Support::SqlData& io_value,
                               std::unique_ptr<Support::ConversionResult>* out_warning = nullptr);

    /// Drops the next value and its warning; runs where exceptions cannot leave, so its checks end the process.
    void SkipNextConvertedValue(unsigned short in_param);

    /// The context of parameter p (which must have one).
    const Context& GetContext(unsigned short in_param) const;

    /// How many warnings are kept with parameter p's values.
    std::size_t GetWarningCount(unsigned short in_param) const;

private:
    Context& ContextOf(unsigned short in_param);

    /// GetNextConvertedValue without the warning.
    static bool ReadNextValue(Context& io_context, Support::SqlData& io_value);

    /// Takes the warning kept with parameter p's value whose marker is at in_position (null when there is none).
    std::unique_ptr<Support::ConversionResult> TakeWarning(unsigned short in_param, std::uint64_t in_position);

    std::vector<std::optional<Context>> m_convertedParamData; // slot p-1 for parameter p
    // By parameter and the position of a value's marker: the warning its conversion gave, for its execution. Made
    // with the first warning: the store is made at every execution, almost always without one.
    std::unique_ptr<std::map<std::pair<unsigned short, std::uint64_t>, std::unique_ptr<Support::ConversionResult>>>
        m_warnings;
};
} // namespace ODBC
} // namespace Ovrin
