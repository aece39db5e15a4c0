// The support error table, expanded from SupportErrors.def, and its lookup.
#include "Support/Exceptions/SupportError.h"

#include "Support/Assertions.h"
#include "Support/SupportMessageKeys.h"

namespace Ovrin
{
namespace Support
{
namespace
{
struct SupportErrorRecord
{
    std::uint32_t m_errType;
    std::uint32_t m_diagState;
    const wchar_t* m_msgKey;
};

namespace Keys = Ovrin::Msg::Support;

// The same rows make the enum in SupportError.h, so adding or moving one changes both in step.
constexpr SupportErrorRecord SUPPORT_ERROR_TABLE[] = {
#define SUPPORT_ERROR_ROW(TYPE, DIAG_STATE, MESSAGE_KEY) {TYPE, DIAG_STATE, Keys::MESSAGE_KEY.name},
#include "Support/Exceptions/SupportErrors.def"
};

static_assert(sizeof(SUPPORT_ERROR_TABLE) / sizeof(SUPPORT_ERROR_TABLE[0]) == SI_ERR_COUNT, "one record per type");

// Proves at compile time that row i holds type i, which lets the constructor index the table
// directly instead of searching it.
constexpr bool RecordIndexIsType()
{
    for (std::uint32_t i = 0; i < SI_ERR_COUNT; ++i)
    {
        if (SUPPORT_ERROR_TABLE[i].m_errType != i)
            return false;
    }
    return true;
}
static_assert(RecordIndexIsType(), "the record index equals the error type");
} // namespace

// The table holds no position, so row and column stay -1.
SupportError::SupportError(SupportErrorType in_errType) : m_diagState(DIAG_INVALID), m_rowNumber(-1), m_colNumber(-1)
{
    // Both bounds are checked before the table is read: with SI_ERR_MAX at 78, a cast value of 79
    // stops at the second check.
    OVRIN_ASSERT(in_errType >= SI_ERR_MIN);
    OVRIN_ASSERT(in_errType <= SI_ERR_MAX);
    const SupportErrorRecord& rec = SUPPORT_ERROR_TABLE[in_errType];
    OVRIN_ASSERT(rec.m_errType == static_cast<std::uint32_t>(in_errType));
    m_diagState = static_cast<DiagState>(rec.m_diagState);
    m_msgKey = ovrin_wstring(rec.m_msgKey);
    // Rejects a row whose own state is DIAG_INVALID, which the compile-time checks do not cover.
    OVRIN_ASSERT(DIAG_INVALID != m_diagState);
}
} // namespace Support
} // namespace Ovrin
