// IntervalFieldEngine: the unit-by-unit mapping of interval fields.
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldEngine.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"

#include <algorithm>
#include <cstring>

namespace Ovrin
{
namespace Support
{
std::uint64_t IntervalFieldMapping::Leading(const IntervalKindTraits& in_target) const
{
    // The slot depends on the kind, so this must be the same target kind that the mapping was made
    // for.
    return target.slots[Impl::LeadingSlot(in_target)];
}

IntervalFieldMapping MapIntervalFields(const IntervalKindTraits& in_source, const IntervalKindTraits& in_target,
                                       const IntervalSlotValues& in_fields, bool in_fractionNonZero,
                                       const IntervalFieldPolicy& in_policy)
{
    OVRIN_ASSERT(IsYearMonthIntervalKind(in_source) == IsYearMonthIntervalKind(in_target));
    const unsigned int sourceFirst = Impl::LeadingSlot(in_source);
    const unsigned int sourceLast = sourceFirst + in_source.followingFields;
    const unsigned int targetFirst = Impl::LeadingSlot(in_target);
    const unsigned int targetLast = targetFirst + in_target.followingFields;
    // Units are looked up through the target kind even for source slots; this works because both
    // kinds belong to one family and so share the slot numbering.
    const auto unit = [&](unsigned int in_slot) { return Impl::SlotUnit(in_target, in_slot); };

    IntervalFieldMapping mapping;
    std::uint64_t* const out = mapping.target.slots;
    // A higher slot number means a finer unit, so this branch covers a target that leads with the
    // same unit or a finer one.
    if (targetFirst >= sourceFirst)
    {
        mapping.carried = targetFirst > sourceFirst;
        // 1 day 2:30 into MINUTE gives 1 * 1440 + 2 * 60 + 30 = 1590. The bound stops at the
        // source's own last field when that is coarser than the target's leading one, as for DAY
        // into HOUR.
        for (unsigned int s = sourceFirst; s <= std::min(targetFirst, sourceLast); ++s)
            out[targetFirst] += in_fields.slots[s] * (unit(s) / unit(targetFirst));
    }
    else
    {
        // 50 hours into DAY TO HOUR become 2 days and 2 hours; into DAY alone they become 2 days,
        // and the 2 hours left in rest set lostPart.
        std::uint64_t rest = in_fields.slots[sourceFirst] * unit(sourceFirst);
        for (unsigned int t = targetFirst; t <= std::min(sourceFirst, targetLast); ++t)
        {
            out[t] = rest / unit(t);
            rest %= unit(t);
        }
        mapping.lostPart = 0 != rest;
    }
    // Starts after both leading slots, since the branches above have already used up the source
    // fields to that point; an earlier start would count them twice.
    for (unsigned int s = std::max(sourceFirst, targetFirst) + 1; s <= std::min(sourceLast, targetLast); ++s)
        out[s] += in_fields.slots[s];
    // The source's leading field is skipped even when it is finer than the target's last, because
    // its remainder was judged above.
    for (unsigned int s = std::max(sourceFirst, targetLast) + 1; s <= sourceLast; ++s)
    {
        if (FinerFieldRule::LOST == in_policy.finer)
        {
            mapping.lostPart = mapping.lostPart || 0 != in_fields.slots[s];
            continue;
        }
        const std::uint64_t ratio = unit(targetLast) / unit(s);
        // Each field is divided on its own and remainders are not pooled: for HOUR TO SECOND into
        // HOUR, 59 minutes and 60 seconds add 0 hours and set lostPart.
        out[targetLast] += in_fields.slots[s] / ratio;
        mapping.lostPart = mapping.lostPart || 0 != in_fields.slots[s] % ratio;
    }
    mapping.lostPart = mapping.lostPart || (in_fractionNonZero && !in_target.hasSeconds);
    if (in_policy.normalise)
    {
        // Runs from the finest field up so that a carry can travel on: 0 23:59:60 becomes 1
        // 00:00:00. The opposite order would leave a minute of 60. The leading field has nothing
        // coarser to carry into and is left unbounded.
        for (unsigned int t = targetLast; t > targetFirst; --t)
        {
            const std::uint64_t ratio = unit(t - 1) / unit(t);
            out[t - 1] += out[t] / ratio;
            out[t] %= ratio;
        }
    }
    return mapping;
}
void StoreSqlIntervalValue(const IntervalKindTraits& in_kind, const IntervalSlotValues& in_fields,
                           std::uint32_t in_fraction, bool in_isNegative, void* out_target)
{
    const unsigned int first = Impl::LeadingSlot(in_kind);
    const unsigned int count = 1u + in_kind.followingFields;
    // At most five words, then the sign byte and three bytes of padding.
    std::uint32_t image[6] = {};
    // A field beyond 32 bits loses its high bits here without notice, so the range of the leading
    // field has to be checked before this call.
    for (unsigned int i = 0; i < count; ++i)
        image[i] = static_cast<std::uint32_t>(in_fields.slots[first + i]);
    const unsigned int words = count + (in_kind.hasSeconds ? 1u : 0u);
    if (in_kind.hasSeconds)
        image[count] = in_fraction;
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(image);
    // The sign follows the last word in use: byte 20 for DAY TO SECOND (four fields and the
    // fraction), byte 4 for a single field without seconds.
    bytes[4 * words] = in_isNegative ? 1 : 0;
    // Copies 24 bytes for DAY TO SECOND and 8 for a lone field such as DAY; out_target must have
    // that much room.
    std::memcpy(out_target, image, 4 * words + 4);
}
} // namespace Support
} // namespace Ovrin
