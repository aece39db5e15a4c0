// SqlToCCellRunner: one cell of the SQL-to-C table run through the converter that the library's own table builds,
// so that tests of many cells call the library's compiled conversions instead of instantiating them again.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/TDWType.h"

#include <string>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class ISqlToCConverter;
class SqlCData;
class SqlCTypeMetadata;
class SqlData;
class SqlTypeMetadata;
} // namespace Support
} // namespace Ovrin

namespace OvrinTest
{
/// The SQL description of the source type (unsigned for the unsigned integers) and the C description of the target
/// type, each with its type's defaults; the converter is built from them by the cell's builder in the converter
/// factory's table, as a driver builds it for a column. One runner serves one thread.
class SqlToCCellRunner
{
public:
    /// A cell the table does not fill fails the test at the first Build.
    SqlToCCellRunner(Ovrin::Support::TDWType in_source, Ovrin::Support::TDWType in_target);
    ~SqlToCCellRunner();

    /// The C description: precision, scale, leading precision, octet length and encoding are read at Build.
    Ovrin::Support::SqlCTypeMetadata& Target();

    /// Builds the converter again from the two descriptions; in_flags is the builder's flags argument (may be null).
    void Build(Ovrin::Support::IConversionFlagsSource* in_flags = nullptr);

    /// Converts the in_length bytes of a source value into io_target (null: no buffer) of the C description's buffer
    /// length (built first when Build was not called): the result as DescribeResult writes it ("" for none) and, in
    /// out_length, the length the converter stored.
    std::string Run(const void* in_value, long in_length, void* io_target, long& out_length);

    SqlToCCellRunner(const SqlToCCellRunner&) = delete;
    SqlToCCellRunner& operator=(const SqlToCCellRunner&) = delete;

private:
    Ovrin::Support::TDWType m_sourceType;
    Ovrin::Support::TDWType m_targetType;
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata> m_source;
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlData> m_sourceData;
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlCData> m_target;
    Ovrin::Support::AutoPtr<Ovrin::Support::ISqlToCConverter> m_converter;
};
} // namespace OvrinTest
