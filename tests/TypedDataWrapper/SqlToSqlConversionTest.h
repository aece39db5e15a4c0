// A fixture for the SQL-to-SQL conversions: a SQL value of any type converted through the converter factory (or a
// converter made directly) into a SQL value holder that owns its buffer, or into one that grants fewer bytes than
// asked, and the outcome in a form that tables compare in one line.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"
#include "TypedDataWrapper/SqlVarLengthOwnedType.h"

#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace OvrinTest
{
/// A SQL description as the tests write it (the fields of SqlTarget; unset ones keep the type's defaults).
typedef SqlTarget SqlType;

/// The description of a type code: unsigned integers as such, wide text in UTF-16LE.
inline SqlType TypeOf(Ovrin::Support::TDWType in_type)
{
    using namespace Ovrin::Support;
    SqlType type{SqlTypeCode(in_type)};
    type.isUnsigned = IsUnsignedIntegerSqlType(in_type);
    if (IsWideCharacterSqlType(in_type))
        type.encoding = ENC_UTF_16LE;
    return type;
}

/// An owned character or binary holder whose SetLength grants at most a fixed number of bytes, which no holder of
/// the typed data model does: it reaches the branches where a converter gets less room than it asked for.
class CappedSqlData final : public Ovrin::Support::SqlVarLengthOwnedType
{
public:
    CappedSqlData(const Ovrin::Support::SqlTypeMetadata& in_metadata, unsigned int in_cap)
        : SqlVarLengthOwnedType(in_metadata), m_cap(in_cap)
    {
    }

    void SetLength(unsigned int in_length) override { SqlVarLengthOwnedType::SetLength(std::min(in_length, m_cap)); }

private:
    unsigned int m_cap;
};

class SqlToSqlConversionTest : public CToSqlConversionTest
{
protected:
    /// A holder of the type holding the bytes (a fixed-size value's bytes must be its whole image), or NULL.
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlData> MakeSource(const Ovrin::Support::SqlTypeMetadata& in_type,
                                                                const std::string& in_bytes, bool in_isNull = false)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(in_type);
        if (in_type.IsAnyCharacterType() || in_type.IsBinaryType())
            source->SetLength(static_cast<unsigned int>(in_bytes.size()));
        else
            EXPECT_EQ(source->GetLength(), in_bytes.size()) << "the image of a fixed-size value";
        if (!in_bytes.empty())
            std::memcpy(source->GetBuffer(), in_bytes.data(),
                        std::min<std::size_t>(in_bytes.size(), source->GetLength()));
        source->SetNull(in_isNull);
        return source;
    }

    /// Converts through the factory into a fresh owned holder of the target type (a character or binary one holding
    /// one byte already).
    SqlOutcome Convert(const SqlType& in_source, const std::string& in_bytes, const SqlType& in_target)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(in_source);
        AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(in_target);
        AutoPtr<SqlData> source = MakeSource(*sourceType, in_bytes);
        AutoPtr<SqlData> target = MakeTarget(*targetType, 1);
        AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
        return Run(*converter, *source, *target);
    }

    /// As Convert, into a holder that grants at most in_cap bytes.
    SqlOutcome ConvertCapped(const SqlType& in_source, const std::string& in_bytes, const SqlType& in_target,
                             unsigned int in_cap)
    {
        using namespace Ovrin::Support;
        AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(in_source);
        AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(in_target);
        AutoPtr<SqlData> source = MakeSource(*sourceType, in_bytes);
        CappedSqlData target(*targetType, in_cap);
        AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, target, &m_listener);
        return Run(*converter, *source, target);
    }

    /// Runs a converter once and describes the target (its bytes up to its length unless it is NULL).
    static SqlOutcome Run(Ovrin::Support::ISqlToSqlConverter& in_converter, Ovrin::Support::SqlData& in_source,
                          Ovrin::Support::SqlData& io_target)
    {
        Ovrin::Support::AutoPtr<Ovrin::Support::ConversionResult> result(in_converter.Convert(in_source, io_target));
        return Describe(result.Get(), io_target);
    }
};
} // namespace OvrinTest
