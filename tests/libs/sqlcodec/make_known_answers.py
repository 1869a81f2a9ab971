#!/usr/bin/env python3
"""Computes the page codec's known answers independently of the C++ code.

MD5 and RC4 come from Python's standard library and a few lines here; AES-128-CBC comes from
the `openssl enc` command. The printed values are pinned in PageCipherTest.cpp; run this again
only to check them, never to change them.
"""
import hashlib
import subprocess

PADDING = bytes.fromhex("28BF4E5E4E758A416400 4E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A".replace(" ", ""))


def md5(data):
    return hashlib.md5(data).digest()


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def file_key(password):
    password = password[:32]
    user_pad = password + PADDING[: 32 - len(password)]
    d = md5(PADDING)
    for _ in range(50):
        d = md5(d)
    owner = user_pad
    for i in range(20):
        owner = rc4(bytes(b ^ i for b in d), owner)
    d = md5(user_pad + owner)
    for _ in range(50):
        d = md5(d)
    return d


def page_key(key, page):
    return md5(key + page.to_bytes(4, "little") + bytes.fromhex("73416C54"))


def page_iv(page):
    z = page + 1
    seed = b""
    for _ in range(4):
        z = 40692 * (z % 52774) - 3791 * (z // 52774)
        if z < 0:
            z += 2147483399
        seed += z.to_bytes(4, "little")
    return md5(seed)


def aes_cbc(key, iv, data):
    return subprocess.run(
        ["openssl", "enc", "-aes-128-cbc", "-nopad", "-K", key.hex(), "-iv", iv.hex()],
        input=data, capture_output=True, check=True).stdout


def plain_page(size):
    # Page 1 of a database: the file header, the page size, then a fixed byte pattern.
    head = b"SQLite format 3\0" + (size if size < 65536 else 1).to_bytes(2, "big") + bytes([1, 1, 0, 0x40, 0x20, 0x20])
    body = bytes((i * 7 + 3) % 256 for i in range(size - len(head)))
    return head + body


def page_one_plain_header(key, data):
    k, iv = page_key(key, 1), page_iv(1)
    first = aes_cbc(k, iv, data[:16])
    rest = aes_cbc(k, iv, data[16:])
    return first[:8] + rest[:8] + data[16:24] + rest[8:]


if __name__ == "__main__":
    for password in [b"", b"known answer", b"0123456789abcdefghijklmnopqrstuvwxyz"]:
        print("file key", password, file_key(password).hex())
    key = file_key(b"known answer")
    for page in [1, 2, 1000, 2147483647]:
        print("page", page, "key", page_key(key, page).hex(), "iv", page_iv(page).hex())
    data = plain_page(512)
    whole = aes_cbc(page_key(key, 1), page_iv(1), data)
    print("page 1 whole  sha256", hashlib.sha256(whole).hexdigest())
    print("page 1 header sha256", hashlib.sha256(page_one_plain_header(key, data)).hexdigest())
    third = aes_cbc(page_key(key, 3), page_iv(3), data)
    print("page 3 sha256", hashlib.sha256(third).hexdigest())
