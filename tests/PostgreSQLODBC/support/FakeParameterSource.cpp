// The fake parameter sources.
#include "PostgreSQLODBC/support/FakeParameterSource.h"

namespace OvrinTest
{
using namespace Ovrin;

// Keeps one parameter's input in two separate forms, raw bytes for GetInputData and text behind a
// holder for GetInputSqlData; setting one leaves the other as it was.
FakeParameterSource::FakeParameterSource(std::int16_t in_sqlType, std::uint16_t in_number,
                                         Support::AutoPtr<Support::SqlTypeMetadata> in_metadata)
    : m_sqlType(in_sqlType), m_number(in_number), m_metadata(std::move(in_metadata))
{
}

FakeParameterSource::~FakeParameterSource() = default;

const Support::ovrin_wstring& FakeParameterSource::GetName()
{
    return Support::ovrin_wstring::Empty();
}

void FakeParameterSource::SetText(const std::string& in_text)
{
    m_text = in_text;
    m_holder.reset(new TextOnlyHolder(*m_metadata));
    // The holder gets the member's storage, not in_text's, which may end with the call.
    m_holder->AttachCharBuffer(m_text.data(), static_cast<std::uint32_t>(m_text.size()));
}

void* FakeParameterSource::GetInputData(std::uint32_t& out_length)
{
    // Null data leaves out_length untouched, while an empty string sets it to 0.
    if (!m_bytes)
        return nullptr;
    out_length = static_cast<std::uint32_t>(m_bytes->size());
    return m_bytes->data();
}
} // namespace OvrinTest
