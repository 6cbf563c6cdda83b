#pragma once

// libmdb says what it finds odd in a damaged file in English, on the standard error stream.
// While a thread holds a SilenzioLibmdb (around its calls into libmdb, and nothing else) what
// that thread writes on the stream is dropped; every other line, the program's own, Qt's, another
// thread's, goes on as before. Nothing is done to the descriptor: a sanitizer's report or a crash
// message, written on it directly, always reaches the user.
class SilenzioLibmdb {
public:
    SilenzioLibmdb();
    ~SilenzioLibmdb();
    SilenzioLibmdb(const SilenzioLibmdb &) = delete;
    SilenzioLibmdb &operator=(const SilenzioLibmdb &) = delete;
};
