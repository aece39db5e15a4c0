"""The field engine of the interval vector generators, in Python's integers: the fields of one interval re-expressed in
the fields of another kind of its family, unit by unit (the same field copied, a coarser target leading field filled
by splitting the source's leading field with divmod, a finer one carrying the coarser source fields into one sum),
with the policies of the conversions that use it written as rows of one table (POLICIES), as the C++ engine
(IntervalFieldEngine.h) does. The generators' case modules import it: gen_interval_field_vectors.py (C interval
parameters and SQL intervals into SQL intervals) checks it against the transcribed table of the 109 C-to-SQL pairs.

Add a conversion that maps interval fields as a further row of POLICIES (what becomes of a carry beyond 32 bits or the
leading precision, how the fraction is rescaled, whether the leading-precision result replaces an earlier one) and
its cases in a generator of its own.
"""

# The fields of each kind, leading first ("f" the fraction).
FIELDS = {"DAY": "d", "DAY_TO_HOUR": "d h", "DAY_TO_MINUTE": "d h m", "DAY_TO_SECOND": "d h m s f", "HOUR": "h",
          "HOUR_TO_MINUTE": "h m", "HOUR_TO_SECOND": "h m s f", "MINUTE": "m", "MINUTE_TO_SECOND": "m s f",
          "MONTH": "mo", "SECOND": "s f", "YEAR": "y", "YEAR_TO_MONTH": "y mo"}
YEAR_MONTH = ("MONTH", "YEAR", "YEAR_TO_MONTH")
# The target field of each letter.
TARGET_NAME = {"d": "day", "h": "hour", "m": "minute", "s": "second", "f": "fraction", "y": "year", "mo": "month"}
# The target fields of each kind by name, leading first.
TARGET_FIELDS = {k: [TARGET_NAME[x] for x in FIELDS[k].split()] for k in FIELDS}
# Each unit in the family's finest unit (seconds, months).
UNITS = {"d": 86400, "h": 3600, "m": 60, "s": 1, "y": 12, "mo": 1}
UINT32_MAX = 0xFFFFFFFF

# The conversions that map interval fields, one row each:
#   carry:    what a carried leading field beyond 32 bits or the leading precision becomes: "zero" (stored as 0 with
#             22015 invalid at once) or "kept" (left to the leading-precision test)
#   fraction: "exact" (only an exact rescaling passes, else 22015 invalid and 0) or "cut" (digits dropped with 01S07,
#             a fraction still too long for the target's digits 01S07 as well)
#   leading:  "last post" (the leading-precision result is posted after the others and the last one counts) or
#             "replaces" (it replaces any earlier result; a field beyond 32 bits is kept cut to 32 bits)
POLICIES = {
    "c": {"carry": "zero", "fraction": "exact", "leading": "last post"},  # C interval parameters
    "s": {"carry": "kept", "fraction": "cut", "leading": "replaces"},  # SQL intervals
}


def digits(value):
    """Decimal digits, zero counting as one."""
    return len(str(value))


def map_fields(source, target, fields):
    """The target's fields by name (the leading one possibly beyond 32 bits), whether the leading one is a carried
    sum, and whether a non-zero part of the source has no place in the target."""
    names = FIELDS[source].split()
    env = dict(zip(names, fields))
    source_units = [x for x in names if x != "f"]
    target_units = [x for x in FIELDS[target].split() if x != "f"]
    lead, last = target_units[0], target_units[-1]
    values = {TARGET_NAME[x]: 0 for x in FIELDS[target].split()}
    lost = False
    carried = UNITS[lead] < UNITS[source_units[0]]
    if UNITS[lead] <= UNITS[source_units[0]]:
        values[TARGET_NAME[lead]] = sum(env[x] * UNITS[x] // UNITS[lead] for x in source_units
                                        if UNITS[x] >= UNITS[lead])
    else:
        rest = env[source_units[0]] * UNITS[source_units[0]]
        for x in target_units:
            if UNITS[x] < UNITS[source_units[0]]:
                break
            values[TARGET_NAME[x]], rest = divmod(rest, UNITS[x])
        lost = rest != 0
    for x in source_units[1:]:
        if x in target_units and UNITS[x] < UNITS[lead]:
            values[TARGET_NAME[x]] += env[x]
        elif UNITS[x] < UNITS[last]:
            lost = lost or env[x] != 0
    if "f" in env and "fraction" not in values:
        lost = lost or env["f"] != 0
    return values, carried, lost


def exact_fraction(fraction, p, t):
    """The exact rescaling of a fraction from p to t digits: the value, or None for a failure."""
    if p < 0 or t < 0:
        return None
    if p == 0:
        return 0 if fraction == 0 else None
    if fraction != 0 and t == 0:
        return None
    if p == t:
        return fraction
    if t > p:
        if t - p >= 10:
            return None
        product = fraction * 10 ** (t - p)
        return None if product > UINT32_MAX else product
    divisor = 10 ** (p - t)
    return fraction // divisor if fraction % divisor == 0 else None


def show(target, values, negative, result):
    """The outcome as the vector files write it: the target's fields, " -" when negative, " ; " and the result."""
    text = " ".join(str(values[name]) for name in TARGET_FIELDS[target]) + (" -" if negative else "")
    return text + (" ; " + result if result else "")


def convert(road, source, target, fields, negative, p, t, lt):
    """One conversion under the policy of the road: source fields (the fraction last), the sign, the source's and the
    target's fraction digits and the target's leading precision."""
    policy = POLICIES[road]
    env = dict(zip(FIELDS[source].split(), fields))
    values, carried, lost = map_fields(source, target, fields)
    lead = TARGET_FIELDS[target][0]
    result = None
    if carried and policy["carry"] == "zero" and (values[lead] > UINT32_MAX or digits(values[lead]) > lt):
        result = "22015 invalid"
        values[lead] = 0
    if lost:
        result = "22015 invalid"
    fraction = None
    if "f" in env and "fraction" in values:
        if policy["fraction"] == "exact":
            values["fraction"] = exact_fraction(env["f"], p, t)
            if values["fraction"] is None:
                result = "22015 invalid"
                values["fraction"] = 0
        else:
            fraction = env["f"]
            if p > t:
                fraction, dropped = divmod(fraction, 10 ** (p - t))
                if dropped and not result:
                    result = "01S07 up" if negative else "01S07 down"
            else:
                fraction *= 10 ** (t - p)
            values["fraction"] = min(fraction, UINT32_MAX)
    leading = values[lead]
    if policy["leading"] == "last post":
        if digits(leading) > lt:
            result = "22015 small" if negative else "22015 large"
    elif digits(leading) > lt or leading > UINT32_MAX:
        result = "22015 small" if negative else "22015 large"
        values[lead] = leading & UINT32_MAX
    elif fraction is not None and not result and fraction >= 10 ** t:
        result = "01S07 up" if negative else "01S07 down"
    return show(target, values, negative, result)
