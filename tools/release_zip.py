#!/usr/bin/env python3
"""Writes the release zip, the same bytes for the same inputs whenever and wherever it runs:

    release_zip.py OUTPUT.zip SOURCE_DATE_EPOCH NAME=PATH...

The members come in the order given, each dated SOURCE_DATE_EPOCH (in UTC, to the two seconds
a zip can tell), with the same attributes (a plain file, rw-r--r--) and deflated at level 9.
Members named *.txt are UTF-8 text and get CRLF line endings, which Windows 7's Notepad needs,
and a UTF-8 byte-order mark, without which Notepad before Windows 10 (1903) takes the text for
the ANSI code page and garbles its accented names.
"""
import sys
import time
import zipfile



def member(name, epoch):
    # A zip holds local times from 1980 on, in steps of two seconds.
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    info = zipfile.ZipInfo(name, date_time=date_time)
    info.create_system = 3  # Unix, so that the attributes below mean what they say
    info.external_attr = 0o100644 << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


BOM = b"\xef\xbb\xbf"


def windows_text(data, name):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        sys.exit(f"release_zip: {name} is not UTF-8 text")
    if data.startswith(BOM):
        data = data[len(BOM):]
    return BOM + data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: release_zip.py OUTPUT.zip SOURCE_DATE_EPOCH NAME=PATH...")
    output, epoch = sys.argv[1], int(sys.argv[2])
    members = []
    for argument in sys.argv[3:]:
        name, separator, path = argument.partition("=")
        if not separator or not name or not path:
            sys.exit(f"release_zip: {argument!r} is not NAME=PATH")
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as error:
            sys.exit(f"release_zip: {name}: {error}")
        if name.lower().endswith(".txt"):
            data = windows_text(data, path)
        members.append((name, data))
    with zipfile.ZipFile(output, "w") as archive:
        for name, data in members:
            archive.writestr(member(name, epoch), data, compresslevel=9)


if __name__ == "__main__":
    main()
