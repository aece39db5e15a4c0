#!/usr/bin/python3
"""Reference vectors of interval values converted to the C interval types of their family, from a model that works
in months or seconds with divmod.

Usage: gen_interval_vectors.py                  write the vectors (committed as vectors/interval_vectors.txt)
       gen_interval_vectors.py --check FILE     compare FILE with a fresh generation (exit status 1 when different)
       gen_interval_vectors.py --block N        print the expected lines of digest block N

The inputs come from a splitmix64 stream that the C++ test reproduces (IntervalVectorsTest.cpp), so only the
expected outputs are stored: every 50th line in full ("V index line") and a CRC-32 of every block of ten lines
("H block crc"; the lines joined by newlines). Each line:
  source target f0 f1 f2 f3 fraction negative p q lp > type sign s0 s1 s2 s3 s4 : posts
source and target index the kinds in type-code order; f0.. are the source's fields (leading first), p the source's
fractional-seconds precision, q the C type's, lp its leading precision; s0..s4 are the five 32-bit fields of
SQL_INTERVAL_STRUCT (year, month or day, hour, minute, second, fraction); posts are the results in order
("01S07 down", "22015 large", ...) joined by ",", or "-": one at most, the overflow rather than the cut.
"""
import sys
import zlib

SEED = 0x1A7E5A15C0FFEE01
COUNT = 20000
FULL_LINE_EVERY = 50
BLOCK = 10
MASK64 = (1 << 64) - 1
UINT32_MAX = (1 << 32) - 1

# name, leading slot, fields (the seconds counted, the fraction not), has seconds, SQL_IS_ code
KINDS = [("DAY", 0, 1, False, 3), ("DAY_TO_HOUR", 0, 2, False, 8), ("DAY_TO_MINUTE", 0, 3, False, 9),
         ("DAY_TO_SECOND", 0, 4, True, 10), ("HOUR", 1, 1, False, 4), ("HOUR_TO_MINUTE", 1, 2, False, 11),
         ("HOUR_TO_SECOND", 1, 3, True, 12), ("MINUTE", 2, 1, False, 5), ("MINUTE_TO_SECOND", 2, 2, True, 13),
         ("MONTH", 1, 1, False, 2), ("SECOND", 3, 1, True, 6), ("YEAR", 0, 1, False, 1),
         ("YEAR_TO_MONTH", 0, 2, False, 7)]
YEAR_MONTH = [9, 11, 12]
DAY_TIME = [0, 1, 2, 3, 4, 5, 6, 7, 8, 10]
YEAR_MONTH_UNITS = [12, 1]
DAY_TIME_UNITS = [86400, 3600, 60, 1]
LATER_FIELD_LIMITS = {"YEAR_MONTH": [None, 12], "DAY_TIME": [None, 24, 60, 60]}


class Rng:
    """splitmix64."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n


def clamp(precision):
    return min(max(precision, 0), 9)


def make_input(rng):
    """The same draws, in the same order, as the C++ test."""
    source = rng.below(13)
    ym = source in YEAR_MONTH
    target = (YEAR_MONTH if ym else DAY_TIME)[rng.below(3 if ym else 10)]
    _, slot, count, seconds, _ = KINDS[source]
    limits = LATER_FIELD_LIMITS["YEAR_MONTH" if ym else "DAY_TIME"]
    fields = [rng.below([10, 1000, 100000, 1000000000][rng.below(4)])]
    for i in range(1, count):
        fields.append(rng.below(limits[slot + i]))
    fields += [0] * (4 - len(fields))
    p = rng.below(10)
    fraction = rng.below(10 ** p) if seconds else 0
    negative = rng.below(2)
    q = rng.below(14) - 2
    lp = rng.below(14) - 2
    return source, target, fields, fraction, negative, p, q, lp


def convert(source, target, fields, fraction, negative, p, q, lp):
    _, s_slot, s_count, s_seconds, _ = KINDS[source]
    _, t_slot, t_count, t_seconds, t_code = KINDS[target]
    units = YEAR_MONTH_UNITS if source in YEAR_MONTH else DAY_TIME_UNITS
    total = sum(fields[i] * units[s_slot + i] for i in range(s_count))
    leading, rest = divmod(total, units[t_slot])
    slots = [0] * 5
    slots[t_slot] = min(leading, UINT32_MAX)
    for i in range(1, t_count):
        slots[t_slot + i], rest = divmod(rest, units[t_slot + i])
    cut = bool(rest or (s_seconds and not t_seconds and fraction))
    if s_seconds and t_seconds:
        sp, tp = clamp(p), clamp(q)
        if sp > tp:
            kept, dropped = divmod(fraction, 10 ** (sp - tp))
            cut = cut or bool(dropped)
            slots[4] = kept
        else:
            slots[4] = fraction * 10 ** (tp - sp)
    # One result a value: the overflow, else the cut.
    posts = []
    if len(str(leading)) > lp or leading > UINT32_MAX:
        posts.append("22015 small" if negative else "22015 large")
    elif cut:
        posts.append("01S07 up" if negative else "01S07 down")
    return "%d %d %s" % (t_code, negative, " ".join(str(v) for v in slots)), ",".join(posts) or "-"


def line(rng):
    source, target, fields, fraction, negative, p, q, lp = make_input(rng)
    result, posts = convert(source, target, fields, fraction, negative, p, q, lp)
    return "%d %d %s %d %d %d %d %d > %s : %s" % (source, target, " ".join(str(f) for f in fields), fraction,
                                                  negative, p, q, lp, result, posts)


def generate():
    rng = Rng(SEED)
    lines = [line(rng) for _ in range(COUNT)]
    out = ["# generated by gen_interval_vectors.py: edit it and run "
           "/usr/bin/python3 gen_interval_vectors.py > vectors/interval_vectors.txt"]
    for index, text in enumerate(lines):
        if index % FULL_LINE_EVERY == 0:
            out.append("V %d %s" % (index, text))
    for block in range(0, len(lines), BLOCK):
        out.append("H %d %08x" % (block // BLOCK, zlib.crc32("\n".join(lines[block:block + BLOCK]).encode())))
    return "\n".join(out) + "\n", lines


def main():
    text, lines = generate()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2]) as committed:
            if committed.read() != text:
                sys.stderr.write("%s differs from a fresh generation\n" % sys.argv[2])
                return 1
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--block":
        block = int(sys.argv[2])
        sys.stdout.write("\n".join(lines[block * BLOCK:(block + 1) * BLOCK]) + "\n")
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
