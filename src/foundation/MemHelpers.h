#pragma once

#include <QString>

// Fills ACount bytes at APtr with 0.
void MemZero(void* APtr, int ACount);

// A string of ACount copies of AChar (empty when ACount < 1).
QString MemStrOfChar(int ACount, QChar AChar);
