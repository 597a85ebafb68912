// The size text of the catalogs' rows: "<1KB" from 129 to 511 bytes, else the rounded
// number of kilobytes and "KB". A size below zero (a stored size word can underflow) shows
// as 0KB.
#pragma once

#include <cstdint>
#include <string>

std::u16string FormatSizeKB(std::int64_t bytes);
