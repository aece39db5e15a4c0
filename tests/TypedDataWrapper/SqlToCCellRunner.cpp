// SqlToCCellRunner: one cell of the SQL-to-C table run through the library's own converter.
#include "SqlToCCellRunner.h"

#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace OvrinTest
{
namespace
{
using namespace Ovrin::Support;

/// The factories every runner shares: descriptions, value holders and the table of builders.
struct CellRunnerFactories
{
    SqlTypeMetadataFactory sqlTypes{ENC_UTF_8, ENC_UTF_16LE};
    SqlCTypeMetadataFactory cTypes;
    SqlDataFactory values;
    SqlConverterFactory converters;
};

CellRunnerFactories& Factories()
{
    static CellRunnerFactories factories;
    return factories;
}
} // namespace

SqlToCCellRunner::SqlToCCellRunner(TDWType in_source, TDWType in_target)
    : m_sourceType(in_source), m_targetType(in_target),
      m_source(
          Factories().sqlTypes.CreateNewSqlTypeMetadata(SqlTypeCode(in_source), IsUnsignedIntegerSqlType(in_source))),
      m_sourceData(Factories().values.CreateNewSqlData(*m_source)),
      m_target(new SqlCData(Factories().cTypes, TypeConversionInfo::GetSqlTypeForTDWType(in_target)))
{
    EXPECT_EQ(in_source, m_source->GetTDWType()) << "the description of the source type";
    // C TINYINT, SHORT and LONG have no ODBC code of their own.
    m_target->GetMetadata()->SetTDWType(in_target);
}

SqlToCCellRunner::~SqlToCCellRunner() = default;

SqlCTypeMetadata& SqlToCCellRunner::Target()
{
    return *m_target->GetMetadata();
}

void SqlToCCellRunner::Build(IConversionFlagsSource* in_flags)
{
    const SqlToCBuilderFunc builder = Factories().converters.GetSqlToCBuilder(m_sourceType, m_targetType);
    ASSERT_TRUE(builder) << "no converter for the cell " << m_sourceType << "/" << m_targetType;
    m_converter = builder(*m_source, *m_target->GetMetadata(), in_flags);
}

std::string SqlToCCellRunner::Run(const void* in_value, long in_length, void* io_target, long& out_length)
{
    if (!m_converter.Get())
        Build();
    out_length = -999;
    if (!m_converter.Get())
        return "no converter";
    m_sourceData->SetLength(static_cast<unsigned int>(in_length));
    std::memcpy(m_sourceData->GetBuffer(), in_value, static_cast<std::size_t>(in_length));
    m_target->SetBuffer(io_target);
    m_target->SetBufferValid(nullptr != io_target);
    m_target->SetLength(-999);
    const AutoPtr<ConversionResult> result(m_converter->Convert(*m_sourceData, *m_target));
    out_length = static_cast<long>(m_target->GetLength());
    return DescribeResult(result.Get());
}
} // namespace OvrinTest
