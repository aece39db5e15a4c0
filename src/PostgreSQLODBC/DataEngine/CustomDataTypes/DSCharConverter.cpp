// DSCharConverter: bounded copies between holder text and application buffers, counted in the buffer's code units.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"
#include "Support/CachedDowncast.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ConversionResult;
using Support::SqlCData;
using Support::SqlData;

void DSNarrowText::Deliver(const Support::SqlTypeMetadata& in_type, const char* in_text, long in_length,
                           void* io_target, long& io_length, Support::IConversionListener& in_listener) const
{
    // Only a cut asks the text's kind: a text that fits before the terminator is copied whole whatever its kind, a
    // GUID's in upper case.
    const std::int64_t capacity = Support::NonNegativeCapacity(io_length);
    const DSTextKind fitting = SQL_GUID == in_type.GetSqlType() ? DSTextKind::GUID : DSTextKind::OTHER;
    // The strict comparison leaves room for the terminator: with a capacity of 6 a text of 5 bytes
    // fits, while with a capacity of 5 it counts as cut and its real kind is looked up.
    const DSTextCopyFunctor copy{Support::CharToCharIdentEncCvtFunctor<1>(capacity),
                                 in_length < capacity ? fitting : TextKindOf(in_type)};
    copy(in_text, in_length, io_target, io_length, in_listener);
}

ConversionResult* DSNarrowText::Read(SqlCData& in_source, DSCharBaseDataType& io_holder) const
{
    io_holder.AttachParameterText(static_cast<const char*>(in_source.GetBufferAtOffset()),
                                  static_cast<std::uint32_t>(in_source.GetDataLength()));
    // Nothing has been parsed yet. A text that is no literal of the holder's type shows up when
    // GetBuffer is called, not in this result.
    return nullptr;
}

DSWideText::DSWideText(Support::EncodingType in_encoding)
    : m_stringConverter(Support::Platform::GetInstance()->GetWStringConverter()), m_encoding(in_encoding),
      m_codeUnitSize(Support::EncodingInfo::GetNumBytesInCodeUnit(in_encoding))
{
}

void DSWideText::Deliver(const Support::SqlTypeMetadata& in_type, const char* in_text, long in_length, void* io_target,
                         long& io_length, Support::IConversionListener& in_listener)
{
    // The functor is kept between calls and rebuilt only when the source encoding differs from the
    // last one; the target encoding is fixed for the life of this object.
    if (!m_transcoding || m_transcoding->transcode.sourceEncoding != in_type.GetEncoding())
    {
        m_transcoding.emplace(
            DSTextTranscodingFunctor{Support::CharToFromWCharCvtFunctor(in_type.GetEncoding(), m_encoding),
                                     m_codeUnitSize, TextKindOf(in_type)});
    }
    // Two types can share an encoding, so a kept functor may still carry the kind of the previous
    // value's type. The kind is therefore set on every call.
    m_transcoding->kind = TextKindOf(in_type);
    (*m_transcoding)(in_text, in_length, io_target, io_length, in_listener);
}

ConversionResult* DSWideText::Read(SqlCData& in_source, DSCharBaseDataType& io_holder) const
{
    const std::int64_t bytes = in_source.GetDataLength();
    // Ten bytes of a 2-byte encoding give a count of 5 and an allocation of 6, the extra byte
    // being for the terminator. The count becomes the holder's text length, so it leaves the
    // terminator out.
    const std::int64_t count = bytes / m_codeUnitSize;
    char* text = new char[static_cast<std::size_t>(count + 1)];
    if (!m_stringConverter->ConvertToASCIIString(in_source.GetBufferAtOffset(), static_cast<int>(bytes), m_encoding,
                                                 text, static_cast<int>(count + 1)))
    {
        // The array belongs to this method until the holder adopts it, so a failed conversion has
        // to free it here. The holder's earlier text stays attached.
        delete[] text;
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    }
    // From here the holder frees the array with delete[]. The capacity includes the terminator's
    // byte, so a later rebuild can reuse the block if it is large enough.
    io_holder.AdoptParameterText(text, static_cast<std::uint32_t>(count), static_cast<std::size_t>(count + 1));
    return nullptr;
}

template <typename Text> DSTextConverter<Text>::~DSTextConverter() = default;

template <typename Text> ConversionResult* DSTextConverter<Text>::Convert(SqlData& in_source, SqlCData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    io_target.SetNull(false);
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(in_source, m_sourceHolder);
    // This must come before the text and its length are read: a rebuild may replace the buffer and
    // change both.
    holder.RefreshCharBuffer();
    // Passed by reference: it goes in as the buffer's size and comes back as the text's length.
    // For "hello" and a 4-byte narrow buffer it goes in as 4 and comes back as 5.
    long length = static_cast<long>(m_bufferLength);
    Support::SingleRowConversionListener listener;
    m_text.Deliver(*in_source.GetMetadata(), holder.GetCharBuffer(), static_cast<long>(holder.GetCharBufferLength()),
                   io_target.GetBufferAtOffset(), length, listener);
    // The length is set before the listener's result is taken, so a truncated value reports its
    // length too.
    io_target.SetLength(length);
    return listener.TakeResult();
}

template <typename Text> ConversionResult* DSTextConverter<Text>::Convert(SqlCData& in_source, SqlData& io_target)
{
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(io_target, m_targetHolder);
    if (in_source.IsNull())
    {
        // Only the null mark changes: the holder keeps its earlier text and flags, so readers have
        // to test for null first.
        holder.SetNull(true);
        return nullptr;
    }
    holder.SetNull(false);
    return m_text.Read(in_source, holder);
}

// The member definitions are in this source file and the header declares these instantiations
// extern, so another text policy needs a line in both places.
template class DSTextConverter<DSNarrowText>;
template class DSTextConverter<DSWideText>;
} // namespace PostgreSQLODBC
} // namespace Ovrin
