# The oracle of the URI path encoders: reads one hex-encoded byte string per line from standard input and writes, per
# line, urllib.parse.quote of those bytes with the strict safe set "-._~" and with the segment safe set
# "$&,-.:=@_~", separated by a tab.
import sys
from urllib.parse import quote

for line in sys.stdin:
    data = bytes.fromhex(line.strip())
    print(quote(data, safe="-._~") + "\t" + quote(data, safe="$&,-.:=@_~"))
