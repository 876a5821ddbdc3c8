#!/usr/bin/env python3
"""Makes the encoded-insertion fixtures in this folder.

Run it here. uuencode comes from sharutils, base64 from coreutils, the zip from Python's zipfile;
xxencode, which none of them writes, is the uuencode output with each character's six-bit value
written in the xxencode alphabet. Every file gets CR LF line ends, as a mail text has them.
"""
import io
import os
import subprocess
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
XX = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"


def crlf(data: bytes) -> bytes:
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def write(name: str, data: bytes) -> None:
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def uuencode(path: str, name: str) -> bytes:
    os.chmod(path, 0o644)
    return subprocess.run(["uuencode", path, name], check=True, capture_output=True).stdout


def uu_to_xx(uu: bytes) -> bytes:
    out = []
    for line in uu.decode("ascii").split("\n"):
        if line.startswith("begin ") or line in ("end", ""):
            out.append(line)
        else:
            out.append("".join(XX[(ord(c) - 0x20) & 0x3F] for c in line))
    return "\n".join(out).encode("ascii")


def base64(data: bytes) -> bytes:
    return subprocess.run(["base64", "-w", "76"], input=data, check=True,
                          capture_output=True).stdout


# A small binary file that starts like an old Word document.
report = bytes.fromhex("d0cf11e0a1b11ae1") + bytes(8) + bytes((i * 73 + 5) % 256 for i in range(104))
write("report.doc", report)
report_path = os.path.join(HERE, "report.doc")
uu = uuencode(report_path, "report.doc")
letter = b"Hello,\n\nthe report is below.\n\n%s\nBye\n"
write("report_uu.txt", crlf(letter % uu))
write("report_xx.txt", crlf(letter % uu_to_xx(uu)))

# The second data line carries 37 bytes starting BA 40: its text begins with the letters "END".
end_data = bytes(range(1, 46)) + b"\xba\x40" + bytes(range(100, 135))
write("end_data.bin", end_data)
end_path = os.path.join(HERE, "end_data.bin")
end_uu = uuencode(end_path, "end_data.bin")
assert end_uu.split(b"\n")[2].startswith(b"END")
write("end_data_uu.txt", crlf(end_uu))

# A MIME message with a zip attachment.
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
    info = zipfile.ZipInfo("hello.txt", date_time=(2001, 2, 3, 4, 5, 6))
    z.writestr(info, "Hello from the zip file. " * 4)
write("a.zip", buf.getvalue())
mime = (b"From: ann@example.org\n"
        b"Subject: the file\n"
        b"MIME-Version: 1.0\n"
        b"Content-Type: multipart/mixed; boundary=\"XYZ\"\n"
        b"\n"
        b"--XYZ\n"
        b"Content-Type: text/plain\n"
        b"\n"
        b"See the file.\n"
        b"\n"
        b"--XYZ\n"
        b"Content-Type: application/zip; name=b.zip\n"
        b"Content-Transfer-Encoding: base64\n"
        b"Content-Disposition: attachment; filename=\"a.zip\"\n"
        b"\n"
        b"%s\n"
        b"--XYZ--\n") % base64(buf.getvalue())
write("mime_zip.txt", crlf(mime))

# Short English text in base64, and two padded or unpadded blocks parted by an empty line.
english = b"The quick brown fox jumps over the lazy dog. Pack my box with five dozen jugs."
write("english_b64.txt", crlf(b"Before\n\n%sAfter\n" % base64(english)))
first = b"First part: one line of plain words that is long enough."  # 56 bytes, padded
second = b"Second part: another line of plain words, long enough too."
write("two_b64_padded.txt", crlf(b"%s\n%s" % (base64(first), base64(second))))
first57 = b"First part: one line of plain words that is long enough.."  # 57 bytes, no pad
second57 = b"Second part: other plain words, all of them long enough.."
assert len(first57) == 57 and len(second57) == 57
write("two_b64_unpadded.txt", crlf(b"%s\n%s" % (base64(first57), base64(second57))))
