#!/usr/bin/env python3
"""An independent reader of tax table records: takes the raw records of a TAXTABLE.DAT
from `zantrel-db dump` and decodes them with the record layout alone (Tax ID at 0, Name
at 9, which gross at 40, type at 41, then the body of the type). For each table named on
the command line it prints one line:

    TAX ID|type|unused bytes|what the body says

where "unused bytes" is "zero" when every byte the type does not use (68..343 for type
10, 244..343 for type 12) is zero, else the offset of the first that is not.

usage: tax_table_reader.py ZANTREL_DB FILE TAX_ID...
"""
import struct
import subprocess
import sys

UNUSED_FROM = {10: 68, 12: 244}


def records(tool, path):
    dump = subprocess.run([tool, "dump", path], check=True, capture_output=True, text=True).stdout
    for line in dump.splitlines():
        if line.startswith("rec "):
            yield bytes.fromhex(line[4:].strip())


def text(record, offset, size):
    return record[offset:offset + size].split(b"\0", 1)[0].decode("latin-1")


def describe(record):
    tax_type = struct.unpack_from("<H", record, 41)[0]
    start = UNUSED_FROM.get(tax_type, len(record))
    nonzero = [i for i in range(start, len(record)) if record[i] != 0]
    unused = "zero" if not nonzero else str(nonzero[0])
    if tax_type == 10:
        percent, limit = struct.unpack_from("<dd", record, 43)
        flags = "".join(str(b) for b in record[59:68])
        body = f"gross {percent:.2f}% limit {limit:.2f} flags {flags}"
    elif tax_type == 12:
        status = record[43]
        floors = struct.unpack_from("<7d", record, 52)
        body = f"status {status} floors " + ",".join(f"{f:.2f}" for f in floors)
    else:
        body = "?"
    return f"{text(record, 0, 9)}|{tax_type}|{unused}|which {record[40]} {body}"


def main(argv):
    tool, path, wanted = argv[1], argv[2], argv[3:]
    found = {text(r, 0, 9): r for r in records(tool, path)}
    for tax_id in wanted:
        print(describe(found[tax_id]) if tax_id in found else f"{tax_id}|missing")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
