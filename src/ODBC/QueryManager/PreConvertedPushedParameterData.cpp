// PreConvertedPushedParameterData: appending, reading and skipping serialised values.
#include "ODBC/QueryManager/PreConvertedPushedParameterData.h"

#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "Support/Assertions.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstring>
#include <iterator>
#include <limits>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Tells the types whose values differ in length from one to the next; the constructor makes their
// queues variable-length.
bool IsCharacterOrBinary(const TypeMetadata& in_metadata)
{
    return in_metadata.IsAnyCharacterType() || in_metadata.IsBinaryType();
}

std::uint32_t ReadLength(const std::vector<std::uint8_t>& in_data, std::uint64_t in_index)
{
    std::uint32_t length = 0;
    // Copied bytewise because the length follows a one-byte marker and values of varying size, so
    // its position need not be aligned for a 32-bit read.
    std::memcpy(&length, &in_data[in_index], sizeof(length));
    return length;
}
} // namespace

PreConvertedPushedParameterData::Context::Context() = default;

PreConvertedPushedParameterData::Context::Context(Context&&) noexcept = default;

PreConvertedPushedParameterData::Context::~Context() = default;

PreConvertedPushedParameterData::PreConvertedPushedParameterData(IQueryStatement& in_statement,
                                                                 unsigned short in_numParams)
    : m_convertedParamData(in_numParams)
{
    const ImplParamDescriptor& ipd = *in_statement.GetIPD();
    const AppDescriptor& apd = *in_statement.GetAPD();
    for (std::uint32_t p = 1; p <= in_numParams; ++p)
    {
        const ImplParamDescriptorRecord& ipdRecord = *ipd.GetRecord(p);
        const short parameterType = ipdRecord.GetParameterType();
        // Parameters that take no input have no data-at-execution value to keep, so their slot
        // stays empty and IsPreConvertedPushedParam answers false for them.
        if (SQL_PARAM_INPUT != parameterType && SQL_PARAM_INPUT_OUTPUT != parameterType)
            continue;
        // Checked before the APD record is dereferenced in the next condition.
        OVRIN_ASSERT_MSG(apd.DynamicHasRecord(p), "m_records[in_recNumber]");
        const SqlTypeMetadata& sqlType = ipdRecord.GetMetadata();
        if (!in_statement.ShouldQELHandlePushedParamsFor(sqlType, *apd.GetRecord(p)))
            continue;
        Context& context = m_convertedParamData[p - 1].emplace();
        // 0 puts a length before each non-NULL value. For other types Length stays empty until
        // AddConvertedValue takes it from the first non-NULL value.
        if (IsCharacterOrBinary(sqlType))
            context.Length = 0;
    }
}

PreConvertedPushedParameterData::PreConvertedPushedParameterData(PreConvertedPushedParameterData&&) noexcept = default;

PreConvertedPushedParameterData&
PreConvertedPushedParameterData::operator=(PreConvertedPushedParameterData&&) noexcept = default;

PreConvertedPushedParameterData::~PreConvertedPushedParameterData() = default;

bool PreConvertedPushedParameterData::IsPreConvertedPushedParam(unsigned short in_param) const
{
    // These checks end the process instead of throwing because SkipNextConvertedValue also comes
    // through here. Parameter 0 must be refused before the subtraction that forms the slot index.
    OVRIN_ABORT_ASSERT(in_param);
    OVRIN_ABORT_ASSERT(in_param <= m_convertedParamData.size());
    return m_convertedParamData[in_param - 1].has_value();
}

const PreConvertedPushedParameterData::Context&
PreConvertedPushedParameterData::GetContext(unsigned short in_param) const
{
    OVRIN_ASSERT(IsPreConvertedPushedParam(in_param));
    return *m_convertedParamData[in_param - 1];
}

std::size_t PreConvertedPushedParameterData::GetWarningCount(unsigned short in_param) const
{
    if (!m_warnings)
        return 0;
    // The keys sort by parameter, then by position, so the warnings of one parameter are
    // neighbours; the two bounds span every possible position of that parameter.
    const auto first = m_warnings->lower_bound({in_param, 0});
    const auto end = m_warnings->upper_bound({in_param, std::numeric_limits<std::uint64_t>::max()});
    return static_cast<std::size_t>(std::distance(first, end));
}

PreConvertedPushedParameterData::Context& PreConvertedPushedParameterData::ContextOf(unsigned short in_param)
{
    OVRIN_ASSERT(IsPreConvertedPushedParam(in_param));
    return *m_convertedParamData[in_param - 1];
}

void PreConvertedPushedParameterData::AddConvertedValue(unsigned short in_param, SqlData* in_data)
{
    AddConvertedValue(in_param, in_data, nullptr);
}

void PreConvertedPushedParameterData::AddConvertedValue(unsigned short in_param, SqlData* in_data,
                                                        std::unique_ptr<ConversionResult> in_warning)
{
    Context& ctxt = ContextOf(in_param);
    // The position of the marker identifies the value: its warning is stored under it, and
    // GetNextConvertedValue finds it again because its ReadIndex then stands at the same byte.
    const std::uint64_t start = ctxt.Data.size();
    if (in_warning)
    {
        if (!m_warnings)
            m_warnings = std::make_unique<
                std::map<std::pair<unsigned short, std::uint64_t>, std::unique_ptr<ConversionResult>>>();
        (*m_warnings)[{in_param, start}] = std::move(in_warning);
    }
    // A default or NULL entry is the marker alone, one byte, and leaves Length as it is, so a
    // queue may begin with NULLs before its fixed length is known.
    if (!in_data)
    {
        ctxt.Data.push_back(Context::DEFAULT_VALUE);
    }
    else if (in_data->IsNull())
    {
        ctxt.Data.push_back(Context::NULL_VALUE);
    }
    else
    {
        const std::uint32_t length = in_data->GetLength();
        // The first non-NULL value settles the length of the queue. If it has 4 bytes, Length
        // becomes 4 and each such value takes 5 bytes: the marker and the data.
        if (!ctxt.Length.has_value())
            ctxt.Length = length;
        OVRIN_ASSERT(!*ctxt.Length || (in_data->GetLength() == *ctxt.Length));
        ctxt.Data.push_back(Context::NON_NULL_VALUE);
        // A variable-length value carries its own length: "ab" in a one-byte encoding takes 1 + 4
        // + 2 = 7 bytes. ReadNextValue and SkipNextConvertedValue depend on this order of marker,
        // length and data.
        if (!*ctxt.Length)
        {
            const std::uint8_t* lengthBytes = reinterpret_cast<const std::uint8_t*>(&length);
            ctxt.Data.insert(ctxt.Data.end(), lengthBytes, lengthBytes + sizeof(length));
        }
        const std::uint8_t* bytes = in_data->GetBuffer();
        if (length)
            ctxt.Data.insert(ctxt.Data.end(), bytes, bytes + length);
    }
    // Set for default and NULL entries too, so that a later append finds their marker and is
    // refused instead of growing an older value.
    ctxt.LastAddedValueIndex = start;
}

void PreConvertedPushedParameterData::AppendDataToPreviouslyAddedConvertedValue(unsigned short in_param,
                                                                                SqlData& in_piece)
{
    Context& ctxt = ContextOf(in_param);
    OVRIN_ASSERT(ctxt.Length.has_value());
    OVRIN_ASSERT(!*ctxt.Length);
    // Makes sure that the marker and its 4 length bytes are present before they are read.
    OVRIN_ASSERT(ctxt.LastAddedValueIndex + sizeof(std::uint32_t) < ctxt.Data.size());
    OVRIN_ASSERT(Context::NON_NULL_VALUE == ctxt.Data[ctxt.LastAddedValueIndex]);
    const std::uint64_t lengthIndex = ctxt.LastAddedValueIndex + 1;
    const std::uint32_t stored = ReadLength(ctxt.Data, lengthIndex);
    // The value must end exactly where the buffer ends; otherwise the new bytes would land behind
    // something else and the length would cover the wrong data.
    OVRIN_ASSERT(lengthIndex + sizeof(std::uint32_t) + stored == ctxt.Data.size());
    const std::uint32_t added = in_piece.GetLength();
    // Keeps the sum within the 32-bit length field.
    OVRIN_ASSERT(added <= UINT32_MAX - stored);
    if (added)
        ctxt.Data.insert(ctxt.Data.end(), in_piece.GetBuffer(), in_piece.GetBuffer() + added);
    // Written over the old length in place, after the bytes are in. A value of 3 bytes that gets 2
    // more now says 5, and its entry grows from 8 to 10 bytes. An index is used because the
    // insertion may have moved the buffer.
    const std::uint32_t total = stored + added;
    std::memcpy(&ctxt.Data[lengthIndex], &total, sizeof(total));
}

bool PreConvertedPushedParameterData::GetNextConvertedValue(unsigned short in_param, SqlData& in_data,
                                                            std::unique_ptr<ConversionResult>* out_warning)
{
    Context& ctxt = ContextOf(in_param);
    // Remembered before the read moves ReadIndex on, since the warning is stored under the
    // position of the marker. If the read throws, the warning stays in the map for the next
    // attempt.
    const std::uint64_t start = ctxt.ReadIndex;
    const bool hasValue = ReadNextValue(ctxt, in_data);
    // The warning leaves with its value, once the value is read.
    std::unique_ptr<ConversionResult> taken = TakeWarning(in_param, start);
    // A caller that passes no out_warning still uses the warning up: it is destroyed with taken.
    if (out_warning)
        *out_warning = std::move(taken);
    return hasValue;
}

std::unique_ptr<ConversionResult> PreConvertedPushedParameterData::TakeWarning(unsigned short in_param,
                                                                               std::uint64_t in_position)
{
    if (!m_warnings)
        return nullptr;
    const auto warning = m_warnings->find({in_param, in_position});
    if (m_warnings->end() == warning)
        return nullptr;
    // Moved out first, because erasing the entry destroys what it still owns.
    std::unique_ptr<ConversionResult> taken = std::move(warning->second);
    m_warnings->erase(warning);
    return taken;
}

bool PreConvertedPushedParameterData::ReadNextValue(Context& io_context, SqlData& in_data)
{
    Context& ctxt = io_context;
    // The position that the handler at the end restores, so that a failed read can be repeated
    // from the same marker.
    const std::uint64_t readIndex = ctxt.ReadIndex;
    try
    {
        OVRIN_ASSERT(ctxt.ReadIndex < ctxt.Data.size());
        const std::uint8_t marker = ctxt.Data[ctxt.ReadIndex++];
        switch (marker)
        {
        case Context::DEFAULT_VALUE:
            // in_data is left untouched here, so its contents mean nothing to the caller when the
            // result is false.
            return false;
        case Context::NULL_VALUE:
            in_data.SetNull(true);
            return true;
        case Context::NON_NULL_VALUE:
        {
            in_data.SetNull(false);
            OVRIN_ASSERT(ctxt.Length.has_value());
            std::uint32_t length = *ctxt.Length;
            // 0 means that the length stands in the buffer. Only then is in_data resized; for a
            // fixed length it must come with a buffer that is already large enough.
            if (!length)
            {
                OVRIN_ASSERT(ctxt.ReadIndex + sizeof(length) <= ctxt.Data.size());
                length = ReadLength(ctxt.Data, ctxt.ReadIndex);
                ctxt.ReadIndex += sizeof(length);
                in_data.SetLength(length);
            }
            OVRIN_ASSERT(ctxt.ReadIndex + length <= ctxt.Data.size());
            if (length)
            {
                OVRIN_ASSERT_MSG(in_data.GetBuffer(),
                                 "ovrin_memcpy(in_data.GetBuffer(), in_data.GetLength(), &ctxt.Data[ctxt.ReadIndex], "
                                 "length)");
                // The length of in_data is passed as the size of the destination, next to the
                // number of bytes to copy.
                ovrin_memcpy(in_data.GetBuffer(), in_data.GetLength(), &ctxt.Data[ctxt.ReadIndex], length);
            }
            ctxt.ReadIndex += length;
            return true;
        }
        default:
            OVRIN_THROW_INVALID_ENUM(marker);
        }
    }
    catch (...)
    {
        ctxt.ReadIndex = readIndex;
        OVRIN_RETHROW();
    }
}

void PreConvertedPushedParameterData::SkipNextConvertedValue(unsigned short in_param)
{
    // The slot is read directly instead of through ContextOf, whose check throws.
    OVRIN_ABORT_ASSERT(IsPreConvertedPushedParam(in_param));
    Context& ctxt = *m_convertedParamData[in_param - 1];
    OVRIN_ABORT_ASSERT(ctxt.ReadIndex < ctxt.Data.size());
    (void)TakeWarning(in_param, ctxt.ReadIndex);
    // The warning had to be taken before this step, while ReadIndex still named the marker.
    const std::uint8_t marker = ctxt.Data[ctxt.ReadIndex++];
    switch (marker)
    {
    case Context::DEFAULT_VALUE:
    case Context::NULL_VALUE:
        return;
    case Context::NON_NULL_VALUE:
    {
        OVRIN_ABORT_ASSERT(ctxt.Length.has_value());
        // The same steps as in ReadNextValue, without a destination. A variable-length value of 6
        // bytes whose marker is at 10 moves ReadIndex to 11, then 15, then 21, the marker of the
        // next value.
        std::uint32_t lengthToSkip = *ctxt.Length;
        if (!lengthToSkip)
        {
            OVRIN_ABORT_ASSERT(ctxt.ReadIndex + sizeof(lengthToSkip) <= ctxt.Data.size());
            lengthToSkip = ReadLength(ctxt.Data, ctxt.ReadIndex);
            ctxt.ReadIndex += sizeof(lengthToSkip);
        }
        OVRIN_ABORT_ASSERT(ctxt.ReadIndex + lengthToSkip <= ctxt.Data.size());
        ctxt.ReadIndex += lengthToSkip;
        return;
    }
    default:
        OVRIN_ABORT_INVALID_ENUM(marker);
    }
}
} // namespace ODBC
} // namespace Ovrin
