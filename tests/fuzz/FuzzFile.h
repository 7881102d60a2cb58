#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Readers that open a path get the input as a file in memory-backed /dev/shm
// when there is one.
QString fuzzFile(const uint8_t* data, size_t size, const char* suffix);
